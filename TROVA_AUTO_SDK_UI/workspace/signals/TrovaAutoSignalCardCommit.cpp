/*
 * Sends a list of signal edits through the edit commands between the begin and the end of one
 * history transaction, and counts how many were taken. The count decides the outcome: all taken is
 * success, fewer leads to an undo.
 */
#include "TrovaAutoSignalCardCommit.h"

#include "TrovaAutoEditCommands.h"
#include "TrovaAutoHistoryCommands.h"

#include <QVariantMap>

TrovaAutoSignalCardCommit::TrovaAutoSignalCardCommit(TrovaAutoEditCommands &commands,
                                                     TrovaAutoHistoryCommands &history)
    : mCommands(commands)
    , mHistory(history)
{
}

bool TrovaAutoSignalCardCommit::commitSignalCard(const QVariantList &commands)
{
    // Keys are checked before the transaction opens, so a list with a foreign command sends
    // nothing at all.
    for (const QVariant &command : commands) {
        const QString key = command.toMap().value(QStringLiteral("key")).toString();
        if (key != QLatin1String("signal.savePlan") && key != QLatin1String("signal.savePhase"))
            return false;
    }
    if (commands.isEmpty() || !mHistory.beginAutoHistoryTransaction(QStringLiteral("信控方案修改")))
        return false;
    int sent = 0;
    for (const QVariant &command : commands) {
        const QVariantMap map = command.toMap();
        if (!mCommands.requestEditCommand(map.value(QStringLiteral("key")).toString(),
                                          map.value(QStringLiteral("payload")).toMap()))
            break;
        ++sent;
    }
    // Ended after a refusal too, since the undo below must act on a closed transaction.
    const bool ended = mHistory.endAutoHistoryTransaction();
    if (sent == commands.size())
        return ended;
    // With three commands and the second refused, sent is 1 and that one is undone; with the first
    // refused there is nothing of this call to undo.
    if (sent > 0 && ended)
        mHistory.requestAutoHistoryCommand(QStringLiteral("undo"));
    return false;
}
