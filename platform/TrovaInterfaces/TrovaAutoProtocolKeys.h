#pragma once

#include "TrovaAutoHostProtocol.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>

// The protocol's names (TrovaAutoHostProtocol) as keys of the maps the
// workbench and the host exchange.
namespace TrovaAutoProtocolKeys {

// The key of a name, made once per name and thread: the maps of many
// routes or rows share it instead of each entry holding a copy of its own.
// A name is found by its address, and checked, as a passing buffer may
// reuse an address with other text.
inline QString key(const char *name)
{
    thread_local QHash<const char *, QString> keys;
    const auto made = keys.constFind(name);
    if (made != keys.cend() && *made == QLatin1String(name))
        return *made;
    return *keys.insert(name, QLatin1String(name));
}

inline void put(QVariantMap &map, const char *name, const QVariant &value)
{
    map.insert(key(name), value);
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
