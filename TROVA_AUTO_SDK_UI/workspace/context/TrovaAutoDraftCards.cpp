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
    mParticipants = record.value(key(SceneDraft::Participants)).toList();
    mPedestrians = record.value(key(SceneDraft::Pedestrians)).toList();
    QVariantList triggers;
    for (const QVariant &participant : qAsConst(mParticipants)) {
        const QVariantMap route = participant.toMap();
        if (route.value(key(RouteItem::ScriptType)).toInt() == TriggerScriptType)
            triggers.append(TrovaAutoDraftRecord::routeForPage(route));
    }
    QVariantList egos = record.value(key(SceneDraft::Egos)).toList();
    for (QVariant &ego : egos)
        ego = TrovaAutoDraftRecord::routeForPage(ego.toMap());
    mOutline = record;
    if (mOutline.contains(key(SceneDraft::Participants)))
        mOutline.insert(key(SceneDraft::Participants), triggers);
    if (!egos.isEmpty())
        mOutline.insert(key(SceneDraft::Egos), egos);
    mCards.clear();
    mIndexed = false;
}

const QVector<TrovaAutoDraftCards::Card> &TrovaAutoDraftCards::cardsOf(const QString &kind) const
{
    if (!mIndexed) {
        mIndexed = true;
        for (int i = 0; i < mParticipants.size(); ++i) {
            const QVariantMap participant = mParticipants.at(i).toMap();
            mCards[participant.value(key(RouteItem::ParticipantKind)).toString()].append(
                {false, i, participant.value(key(RouteItem::RoutingId)).toLongLong()});
        }
        QVector<Card> &pedestrians = mCards[QStringLiteral("pedestrian")];
        for (int i = 0; i < mPedestrians.size(); ++i)
            pedestrians.append({true, i, mPedestrians.at(i).toMap().value(key(RouteItem::PathId)).toLongLong()});
        // Routes and paths in order of creation: by id.
        std::stable_sort(pedestrians.begin(), pedestrians.end(),
                         [](const Card &a, const Card &b) { return a.id < b.id; });
    }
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

QVariantMap TrovaAutoDraftCards::participant(qint64 routingId) const
{
    for (const QVariant &entry : mParticipants) {
        const QVariantMap participant = entry.toMap();
        if (participant.value(key(RouteItem::RoutingId)).toLongLong() == routingId)
            return TrovaAutoDraftRecord::routeForPage(participant);
    }
    return {};
}
