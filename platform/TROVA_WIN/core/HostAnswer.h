#pragma once

#include <QString>
#include <QVariantMap>

// The host's answer to a workbench command: a map with "success",
// "message", "data" and, when the workbench should read a new full
// snapshot at once, "refreshSnapshot"; without a "level" the workbench
// takes "info" for a success and "warning" otherwise.
class HostAnswer
{
public:
    static QVariantMap make(bool success, const QString &message, const QVariantMap &data = {},
                            bool refreshSnapshot = false);
    // A failed command's answer: the reason alone.
    static QVariantMap fail(const QString &message) { return make(false, message); }
};
