#pragma once

#include "TrovaAutoParticipantCard.h"
#include "TrovaAutoSlicedWalk.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <functional>

// The participant cards of an open scene draft, read one at a time: a tab
// of the editing panel asks for its number of cards and for the record of
// each card in view, never for the whole list (an import brings hundreds
// of thousands of participants, and the page copies what it reads). The
// outline is the page's record of the draft without its participants but
// the triggers' (the trigger cards list them).
class TrovaAutoDraftCards
{
public:
    // `indexed` is told when a draft's cards were indexed over later turns
    // (see take).
    explicit TrovaAutoDraftCards(std::function<void()> indexed = nullptr);

    // The draft's record as the host returned it; what the cards hand out
    // is as the page reads it (TrovaAutoDraftRecord::forPage). Participants
    // too many for one turn are indexed over later turns; until then the
    // outline and the tabs show the cards of the draft before, and an edit's
    // waypoints index the rest at once. Unchanged lists (a rename, a dirty
    // mark) keep their index.
    void take(const QVariantMap &record);

    QVariantMap outline() const;
    // The cards of a participant tab ("motor", "nonmotor", "pedestrian"):
    // the background participants of that kind, and on the pedestrian tab
    // the pedestrian paths too, in order of creation.
    int count(const QString &kind) const;
    // {record, pedestrianPath}: a participant's record, or a pedestrian
    // path's (pedestrianPath true); empty past the end.
    QVariantMap at(const QString &kind, int index) const;
    // The index of the card of a route (a path's for a pedestrian path);
    // -1 when the tab has none.
    int indexOf(const QString &kind, qint64 cardId) const;
    // The record of the participant on that route, among the cards shown;
    // empty when none.
    QVariantMap participant(qint64 routingId) const;
    // The waypoints of a route, an ego's or another participant's: of a
    // card shown, or of the draft as it is now.
    QVariantList cardWaypoints(qint64 routingId) const;
    QVariantList waypoints(qint64 routingId) const;

private:
    using Card = TrovaAutoParticipantCard;
    // The cards of one draft's lists: by tab, the triggers' records, and
    // each participant's place by its routing id (the first of one id).
    // All are made in the one walk over the participants: the cards in view
    // ask for their waypoints at once.
    struct Index
    {
        QVariantList participants;
        QVariantList pedestrians;
        QHash<QString, QVector<Card>> cards;
        QVariantList triggers;
        QHash<qint64, int> participantAt;
    };
    const QVector<Card> &cardsOf(const QString &kind) const;
    void indexParticipant(int i);
    void indexed(bool later);
    // The current draft's index, made now.
    const Index &current() const;
    // The participant's route item; invalid when none.
    static QVariant participantItem(const Index &index, qint64 routingId);
    QVariantList waypointsIn(const Index &index, qint64 routingId) const;

    std::function<void()> mIndexed;
    QVariantMap mRecord;
    QVariantList mEgos;
    // The index shown, and the one being made for the current draft.
    Index mShown;
    Index mMaking;
    mutable TrovaAutoSlicedWalk mWalk;
    // The outline, made when first asked for after a change.
    mutable QVariantMap mOutline;
    mutable bool mOutlined = false;
};
