#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// The participant cards of an open scene draft, read one at a time: a tab
// of the editing panel asks for its number of cards and for the record of
// each card in view, never for the whole list (an import brings hundreds
// of thousands of participants, and the page copies what it reads). The
// outline is the page's record of the draft without its participants but
// the triggers' (the trigger cards list them).
class TrovaAutoDraftCards
{
public:
    // The draft's record as the host returned it; what the cards hand out
    // is as the page reads it (TrovaAutoDraftRecord::forPage).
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
    // The record of the participant on that route; empty when none.
    QVariantMap participant(qint64 routingId) const;
    // The waypoints of the draft's route, an ego's or another participant's.
    QVariantList waypoints(qint64 routingId) const;

private:
    struct Card
    {
        bool pedestrianPath = false;
        int index = 0;
        qint64 id = 0;
    };
    const QVector<Card> &cardsOf(const QString &kind) const;
    void index() const;
    // The participant's route item; invalid when none.
    QVariant participantItem(qint64 routingId) const;

    QVariantMap mRecord;
    QVariantList mParticipants;
    QVariantList mPedestrians;
    QVariantList mEgos;
    // Made when first asked for after a change: the outline, the cards by
    // tab, and each participant's place by its routing id (the first of one
    // id).
    mutable QVariantMap mOutline;
    mutable QHash<QString, QVector<Card>> mCards;
    mutable QHash<qint64, int> mParticipantAt;
    mutable bool mIndexed = false;
};
