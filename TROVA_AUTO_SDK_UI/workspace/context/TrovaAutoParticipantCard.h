#pragma once

#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QtGlobal>

// A card of a participant tab, as the draft's and a saved scene's cards
// keep it: its record's place in the participants (or, for a pedestrian
// path, the paths), and its id (the routing id, or the path's).
struct TrovaAutoParticipantCard
{
    bool pedestrianPath = false;
    int index = 0;
    qint64 id = 0;
};

// A participant of this script type is a trigger.
constexpr int TriggerScriptType = 4;

// A card as a tab hands it to the page: the record it shows and whether
// that is a pedestrian path's.
inline QVariantMap cardMap(const QVariant &record, bool pedestrianPath)
{
    return {{QStringLiteral("record"), record}, {QStringLiteral("pedestrianPath"), pedestrianPath}};
}

// The place of the card of that id, -1 when none.
inline int indexOfCard(const QVector<TrovaAutoParticipantCard> &cards, qint64 id)
{
    for (int i = 0; i < cards.size(); ++i) {
        if (cards.at(i).id == id)
            return i;
    }
    return -1;
}
