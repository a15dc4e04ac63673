#pragma once

#include "HostMainWindow.h"
#include "TrovaAutoHostProtocol.h"

#include <QVariantList>
#include <QVariantMap>

// A reference host window made as the workbench makes its hidden host, and
// what its tests read of the answers and snapshots.
namespace ReferenceHostWindow {

inline QVariant value(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key));
}

inline bool succeeded(const QVariantMap &answer)
{
    return value(answer, TrovaAutoHostProtocol::Answer::Success).toBool();
}

inline QString message(const QVariantMap &answer)
{
    return value(answer, TrovaAutoHostProtocol::Answer::Message).toString();
}

struct Host
{
    Host()
        : window(config())
    {
    }

    static HostWindowConfig config()
    {
        HostWindowConfig config;
        config.compatHost = true;
        return config;
    }

    QVariantMap run(const char *key, const QVariantMap &payload = {})
    {
        return window.trovaAutoWorkspaceCommand(QLatin1String(key), payload);
    }

    QVariantMap snapshot() { return window.trovaAutoWorkspaceSnapshot(); }
    QVariantMap history() { return value(snapshot(), TrovaAutoHostProtocol::Snapshot::AutoHistory).toMap(); }
    QVariantList list(const char *key) { return value(snapshot(), key).toList(); }

    HostMainWindow window;
};

} // namespace ReferenceHostWindow
