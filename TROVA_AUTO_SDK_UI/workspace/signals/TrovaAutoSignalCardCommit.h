#pragma once

#include <QVariantList>

class TrovaAutoEditCommands;
class TrovaAutoHistoryCommands;

// A signal controller card's changes written as one step: its plan, then
// each changed phase, inside one history transaction. A command refused
// part-way ends the transaction and undoes it, so that a plan's cycle never
// stays apart from its phases' totals. Run by the controller, not by the
// card, which is rebuilt while the commands answer.
class TrovaAutoSignalCardCommit
{
public:
    TrovaAutoSignalCardCommit(TrovaAutoEditCommands &commands, TrovaAutoHistoryCommands &history);

    // `commands`: maps of `key` (signal.savePlan or signal.savePhase) and
    // `payload`. True when all were taken.
    bool commitSignalCard(const QVariantList &commands);

private:
    TrovaAutoEditCommands &mCommands;
    TrovaAutoHistoryCommands &mHistory;
};
