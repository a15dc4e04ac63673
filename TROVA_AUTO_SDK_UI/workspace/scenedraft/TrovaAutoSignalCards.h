#pragma once

#include <QVariantMap>

// What the signal controllers' cards show of the plan summary, derived once
// where the summary is taken, so that the cards only bind to it.
namespace TrovaAutoSignalCards {

// The summary with "cards": per controller id (as text), of each listed
// controller and of each controller a plan names, its first plan ("plan",
// absent when it has none), that plan's phases in list order ("phases") and
// the name a new phase is proposed under ("nextPhaseName": "相位" and one
// more than the highest number of a phase named so); and with "lampIds":
// each lamp's positive id once, in list order.
QVariantMap withCards(QVariantMap summary);
// Of a summary with cards: its "controllers", "cards" and "lampIds", all
// that the cards read. QML copies a map whole at every read, and the lamp,
// plan and phase lists grow with the network.
QVariantMap cardsOnly(const QVariantMap &summary);

} // namespace TrovaAutoSignalCards
