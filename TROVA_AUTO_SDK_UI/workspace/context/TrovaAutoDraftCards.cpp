#include "TrovaAutoDraftCards.h"

#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoHostProtocol.h"

#include <algorithm>

namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;

namespace {

QString key(const char *name)
{
    return QLatin1String(name);
}

// A trigger is a participant of script type 4.
constexpr int TriggerScriptType = 4;

} // namespace

void TrovaAutoDraftCards::take(const QVariantMap &record)
{
    mRecord = record;
    mParticipants = record.value(key(SceneDraft::Participants)).toList();
    mPedestrians = record.value(key(SceneDraft::Pedestrians)).toList();
    mEgos = record.value(key(SceneDraft::Egos)).toList();
    mOutline.clear();
    mCards.clear();
    mParticipantAt.clear();
    mIndexed = false;
}

QVariantMap TrovaAutoDraftCards::outline() const
{
    index();
    return mOutline;
}

// One walk over the participants for the outline's triggers, the cards and
// the places by id: an import's hundreds of thousands are each read once.
void TrovaAutoDraftCards::index() const
{
    if (mIndexed)
        return;
    mIndexed = true;
    const QString kindKey = key(RouteItem::ParticipantKind);
    const QString idKey = key(RouteItem::RoutingId);
    const QString scriptType = key(RouteItem::ScriptType);
    QVariantList triggers;
    mParticipantAt.reserve(mParticipants.size());
    for (int i = 0; i < mParticipants.size(); ++i) {
        const QVariantMap participant = mParticipants.at(i).toMap();
        const qint64 id = participant.value(idKey).toLongLong();
        mCards[participant.value(kindKey).toString()].append({false, i, id});
        if (!mParticipantAt.contains(id))
            mParticipantAt.insert(id, i);
        if (participant.value(scriptType).toInt() == TriggerScriptType)
            triggers.append(TrovaAutoDraftRecord::routeForPage(participant));
    }
    QVector<Card> &pedestrians = mCards[QStringLiteral("pedestrian")];
    const QString pathKey = key(RouteItem::PathId);
    for (int i = 0; i < mPedestrians.size(); ++i)
        pedestrians.append({true, i, mPedestrians.at(i).toMap().value(pathKey).toLongLong()});
    // Routes and paths in order of creation: by id.
    std::stable_sort(pedestrians.begin(), pedestrians.end(), [](const Card &a, const Card &b) { return a.id < b.id; });
    QVariantList egos = mEgos;
    for (QVariant &ego : egos)
        ego = TrovaAutoDraftRecord::routeForPage(ego.toMap());
    mOutline = mRecord;
    if (mOutline.contains(key(SceneDraft::Participants)))
        mOutline.insert(key(SceneDraft::Participants), triggers);
    if (!egos.isEmpty())
        mOutline.insert(key(SceneDraft::Egos), egos);
}

const QVector<TrovaAutoDraftCards::Card> &TrovaAutoDraftCards::cardsOf(const QString &kind) const
{
    index();
    static const QVector<Card> none;
    const auto found = mCards.constFind(kind);
    return found == mCards.constEnd() ? none : *found;
}

int TrovaAutoDraftCards::count(const QString &kind) const
{
    return cardsOf(kind).size();
}

QVariantMap TrovaAutoDraftCards::at(const QString &kind, int index) const
{
    const QVector<Card> &cards = cardsOf(kind);
    if (index < 0 || index >= cards.size())
        return {};
    const Card &card = cards.at(index);
    const QVariant record = card.pedestrianPath ? mPedestrians.at(card.index)
                                                : TrovaAutoDraftRecord::routeForPage(mParticipants.at(card.index).toMap());
    return {{QStringLiteral("record"), record},
            {QStringLiteral("pedestrianPath"), card.pedestrianPath}};
}

int TrovaAutoDraftCards::indexOf(const QString &kind, qint64 cardId) const
{
    const QVector<Card> &cards = cardsOf(kind);
    for (int i = 0; i < cards.size(); ++i) {
        if (cards.at(i).id == cardId)
            return i;
    }
    return -1;
}

QVariant TrovaAutoDraftCards::participantItem(qint64 routingId) const
{
    index();
    const auto found = mParticipantAt.constFind(routingId);
    return found == mParticipantAt.constEnd() ? QVariant() : mParticipants.at(*found);
}

QVariantMap TrovaAutoDraftCards::participant(qint64 routingId) const
{
    const QVariant item = participantItem(routingId);
    return item.isValid() ? TrovaAutoDraftRecord::routeForPage(item.toMap()) : QVariantMap();
}

QVariantList TrovaAutoDraftCards::waypoints(qint64 routingId) const
{
    const QString idKey = key(RouteItem::RoutingId);
    for (const QVariant &ego : mEgos) {
        const QVariantMap route = ego.toMap();
        if (route.value(idKey).toLongLong() == routingId)
            return route.value(key(RouteItem::Waypoints)).toList();
    }
    return participantItem(routingId).toMap().value(key(RouteItem::Waypoints)).toList();
}
