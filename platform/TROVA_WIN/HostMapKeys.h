#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The protocol's names (TrovaAutoHostProtocol) as keys of the maps the host
// reads and answers with.
namespace HostMapKeys {

inline QString key(const char *name)
{
    return QLatin1String(name);
}

inline void put(QVariantMap &map, const char *name, const QVariant &value)
{
    map.insert(QLatin1String(name), value);
}

} // namespace HostMapKeys
