#pragma once

#include "TrovaAutoHostProtocol.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>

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

// The id of a library key (a prefix of SceneLibraryWord and digits, as
// "scene:12"), 0 when the text is none.
inline qint64 sceneId(const QString &text, const char *prefixWord)
{
    const QLatin1String prefix(prefixWord);
    if (!text.startsWith(prefix))
        return 0;
    const QString digits = text.mid(prefix.size());
    bool isNumber = false;
    const qint64 id = digits.toLongLong(&isNumber, 10);
    const bool decimal = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); });
    return isNumber && decimal && id > 0 ? id : 0;
}

inline qint64 fragmentSceneId(const QString &text)
{
    return sceneId(text, TrovaAutoHostProtocol::SceneLibraryWord::ScenePrefix);
}

} // namespace TrovaAutoProtocolKeys
