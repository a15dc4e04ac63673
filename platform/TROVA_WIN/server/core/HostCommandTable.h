#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>

// The workbench's commands as the host answers them (HostAnswer): one
// handler per dotted key.
class HostCommandTable
{
public:
    using Handler = std::function<QVariantMap(const QVariantMap &payload)>;

    // Keys are the protocol's names (TrovaAutoHostProtocol::Command).
    void add(const char *key, Handler handler);
    // An unknown key is answered with a warning, never dropped silently.
    QVariantMap run(const QString &key, const QVariantMap &payload) const;

private:
    QHash<QString, Handler> mHandlers;
};
