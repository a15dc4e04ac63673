#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The protocol's names (TrovaAutoHostProtocol) as keys of the maps the
// workbench and the host exchange.
namespace TrovaAutoProtocolKeys {

inline QString key(const char *name)
{
    return QLatin1String(name);
}

inline void put(QVariantMap &map, const char *name, const QVariant &value)
{
    map.insert(QLatin1String(name), value);
}

} // namespace TrovaAutoProtocolKeys
