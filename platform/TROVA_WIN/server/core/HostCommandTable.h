#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>

// The workbench's commands as the host answers them: one handler per
// dotted key. An answer is a map with "success", "message", "data" and,
// when the workbench should read a new full snapshot at once,
// "refreshSnapshot"; without a "level" the workbench takes "info" for a
// success and "warning" otherwise.
class HostCommandTable
{
public:
    using Handler = std::function<QVariantMap(const QVariantMap &payload)>;

    // Keys are the protocol's names (TrovaAutoHostProtocol::Command).
    void add(const char *key, Handler handler);
    // An unknown key is answered with a warning, never dropped silently.
    QVariantMap run(const QString &key, const QVariantMap &payload) const;

    static QVariantMap answer(bool success, const QString &message, const QVariantMap &data = {},
                              bool refreshSnapshot = false);
    // A failed command's answer: the reason alone.
    static QVariantMap fail(const QString &message) { return answer(false, message); }

private:
    QHash<QString, Handler> mHandlers;
};
