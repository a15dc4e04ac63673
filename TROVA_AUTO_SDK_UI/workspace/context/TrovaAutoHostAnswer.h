#pragma once

#include "TrovaAutoWorkspaceCommandResult.h"

#include <QString>
#include <QVariantMap>

class TrovaAutoProjectOpenService;

// A host command's outcome as the workspace's areas read it: whether it
// succeeded, the sentence for the user and its level, and the undo history
// the answer brings, if any. Each area's typed host calls return it, alone
// or as part of a struct of what their command answers.
struct TrovaAutoHostAnswer
{
    bool success = false;
    QString message;
    // "info", "warning" or "error"; may be empty.
    QString level;
    bool hasHistory = false;
    QVariantMap history;

    // The level, or for an answer without one "info" after a success and
    // "warning" after a failure.
    QString levelOrDefault() const;

    static TrovaAutoHostAnswer of(const TrovaAutoWorkspaceCommandResult &result);
};

namespace TrovaAutoHostCall {

// Sends the command with its payload through the project-open service.
TrovaAutoWorkspaceCommandResult run(TrovaAutoProjectOpenService &service, const char *command,
                                    const QVariantMap &payload = QVariantMap());

} // namespace TrovaAutoHostCall
