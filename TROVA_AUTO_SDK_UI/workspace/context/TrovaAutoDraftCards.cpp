/*
 * Indexes the participants of a scene draft so that cards, counts and waypoints can be looked up
 * without handing out the whole list. take() stores the record and starts a walk,
 * indexParticipant() fills mMaking item by item, and indexed() adds the pedestrian paths and moves
 * the result into mShown. Lookups read mShown, which may still belong to the draft before, except
 * waypoints(), which finishes the walk first. The record and the egos are the new draft's at once.
 */
#include "TrovaAutoDraftCards.h"

#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>
#include <utility>

namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
using TrovaAutoProtocolKeys::key;

TrovaAutoDraftCards::TrovaAutoDraftCards(std::function<void()> indexed)
    : mIndexed(std::move(indexed))
{
}

void TrovaAutoDraftCards::take(const QVariantMap &record)
{
    mRecord = record;
    mEgos = record.value(key(SceneDraft::Egos)).toList();
    // Reset before the early return below, as the record or the egos can change while both lists
    // stay the same.
    mOutlined = false;
    const QVariantList participants = record.value(key(SceneDraft::Participants)).toList();
    const QVariantList pedestrians = record.value(key(SceneDraft::Pedestrians)).toList();
    // During a walk the index being made is the newest, so the lists are compared with that one.
    // isSharedWith() compares the storage and not the items, so its cost does not grow with the
    // list, and an equal list in other storage is indexed again.
    const Index &latest = mWalk.running() ? mMaking : mShown;
    if (participants.isSharedWith(latest.participants) && pedestrians.isSharedWith(latest.pedestrians))
        return;
    // indexParticipant() reads its items from mMaking, so the lists must be in place before the
    // walk starts.
    mMaking = Index();
    mMaking.participants = participants;
    mMaking.pedestrians = pedestrians;
    mWalk.start(
        participants.size(), [this](int i) { indexParticipant(i); }, [this](bool later) { indexed(later); });
}

// One walk over the participants for the triggers, the cards and their
// places by routing id: an import's hundreds of thousands are each read
// once.
void TrovaAutoDraftCards::indexParticipant(int i)
{
    static thread_local TrovaAutoProtocolKeys::MapReader<RouteItem::ParticipantKind, RouteItem::RoutingId,
                                                         RouteItem::ScriptType>
        fields;
    const QVariant &participant = mMaking.participants.at(i);
    fields.read(participant);
    const qint64 id = fields.value<RouteItem::RoutingId>().toLongLong();
    mMaking.cards[fields.value<RouteItem::ParticipantKind>().toString()].append({false, i, id});
    // With ids 7, 9, 7 at places 0, 1, 2, id 7 keeps place 0, while all three still get a card.
    if (!mMaking.participantAt.contains(id))
        mMaking.participantAt.insert(id, i);
    if (fields.value<RouteItem::ScriptType>().toInt() == TriggerScriptType)
        mMaking.triggers.append(TrovaAutoDraftRecord::routeForPage(participant.toMap()));
}

void TrovaAutoDraftCards::indexed(bool later)
{
    // Participants are already in the list and the sort is stable, so they come before a path of
    // the same id. Participants 4 and 9 with path 6 end up as 4, 6, 9.
    QVector<Card> &pedestrians = mMaking.cards[QStringLiteral("pedestrian")];
    const QString pathKey = key(RouteItem::PathId);
    for (int i = 0; i < mMaking.pedestrians.size(); ++i)
        pedestrians.append({true, i, mMaking.pedestrians.at(i).toMap().value(pathKey).toLongLong()});
    // Routes and paths in order of creation: by id.
    std::stable_sort(pedestrians.begin(), pedestrians.end(), [](const Card &a, const Card &b) { return a.id < b.id; });
    // The new index is in place before the callback, so a listener that asks again gets the new
    // cards, and the outline is rebuilt with their triggers.
    mShown = std::exchange(mMaking, Index());
    mOutlined = false;
    if (later && mIndexed)
        mIndexed();
}

const TrovaAutoDraftCards::Index &TrovaAutoDraftCards::current() const
{
    // This can replace mShown although the method is const: the walk's callbacks hold the
    // non-const object from take().
    mWalk.finish();
    return mShown;
}

QVariantMap TrovaAutoDraftCards::outline() const
{
    if (mOutlined)
        return mOutline;
    // A copy, so that mEgos keeps the host's form, which waypointsIn() reads.
    QVariantList egos = mEgos;
    for (QVariant &ego : egos)
        ego = TrovaAutoDraftRecord::routeForPage(ego.toMap());
    mOutline = mRecord;
    // A record without a participant list gains none.
    if (mOutline.contains(key(SceneDraft::Participants)))
        mOutline.insert(key(SceneDraft::Participants), mShown.triggers);
    if (!egos.isEmpty())
        mOutline.insert(key(SceneDraft::Egos), egos);
    mOutlined = true;
    return mOutline;
}

const QVector<TrovaAutoDraftCards::Card> &TrovaAutoDraftCards::cardsOf(const QString &kind) const
{
    static const QVector<Card> none;
    const auto found = mShown.cards.constFind(kind);
    return found == mShown.cards.constEnd() ? none : *found;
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
    // card.index is the place in the pedestrian or the participant list, not the place in the tab.
    // Records are converted here, one card at a time.
    const Card &card = cards.at(index);
    const QVariant record = card.pedestrianPath ? mShown.pedestrians.at(card.index)
                                                : TrovaAutoDraftRecord::routeForPage(mShown.participants.at(card.index).toMap());
    return cardMap(record, card.pedestrianPath);
}

int TrovaAutoDraftCards::indexOf(const QString &kind, qint64 cardId) const
{
    return indexOfCard(cardsOf(kind), cardId);
}

QVariant TrovaAutoDraftCards::participantItem(const Index &index, qint64 routingId)
{
    const auto found = index.participantAt.constFind(routingId);
    return found == index.participantAt.constEnd() ? QVariant() : index.participants.at(*found);
}

QVariantMap TrovaAutoDraftCards::participant(qint64 routingId) const
{
    const QVariant item = participantItem(mShown, routingId);
    return item.isValid() ? TrovaAutoDraftRecord::routeForPage(item.toMap()) : QVariantMap();
}

QVariantList TrovaAutoDraftCards::waypointsIn(const Index &index, qint64 routingId) const
{
    const QString idKey = key(RouteItem::RoutingId);
    // An ego wins over a participant of the same id, even when its waypoint list is empty. An id
    // found nowhere gives an empty list.
    for (const QVariant &ego : mEgos) {
        const QVariantMap route = ego.toMap();
        if (route.value(idKey).toLongLong() == routingId)
            return route.value(key(RouteItem::Waypoints)).toList();
    }
    return participantItem(index, routingId).toMap().value(key(RouteItem::Waypoints)).toList();
}

QVariantList TrovaAutoDraftCards::cardWaypoints(qint64 routingId) const
{
    return waypointsIn(mShown, routingId);
}

QVariantList TrovaAutoDraftCards::waypoints(qint64 routingId) const
{
    return waypointsIn(current(), routingId);
}
