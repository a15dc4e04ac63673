#pragma once

#include <QString>
#include <QVariantMap>

// The outcome of one host command, as the project-open service hands it on.
struct TrovaAutoWorkspaceCommandResult
{
    bool success = false;
    // A sentence for the user.
    QString message;
    // "info", "warning" or "error".
    QString level;
    // The host's answer data, plus what the service adds for file commands.
    QVariantMap data;

    // The level, or for a result without one "info" after a success and
    // "warning" after a failure.
    QString levelOrDefault() const
    {
        if (!level.isEmpty())
            return level;
        return success ? QStringLiteral("info") : QStringLiteral("warning");
    }
};
