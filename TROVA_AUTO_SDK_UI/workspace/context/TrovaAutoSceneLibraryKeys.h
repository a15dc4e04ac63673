#pragma once

#include "TrovaAutoHostProtocol.h"

#include <QString>
#include <QVariantMap>

// The keys by which the workbench names scenes and folders of the scene
// library, as the host's snapshot spells them: "scene:<id>" (a fragment
// scene), "continuous:<id>" (a continuous scene), "folder:<id>"; the empty
// text is the library's root.
namespace TrovaAutoSceneLibraryKeys {

using namespace TrovaAutoHostProtocol::SceneLibraryWord;
namespace Item = TrovaAutoHostProtocol::SceneLibraryItem;

// The node types of the tree's rows.
inline constexpr char FolderNodeType[] = "folder";
inline constexpr char SceneNodeType[] = "scene";

// A value of a snapshot list's element.
inline QVariant itemValue(const QVariantMap &item, const char *key)
{
    return item.value(QLatin1String(key));
}

// The key of a scene of that type: "continuous" names a continuous scene,
// any other type a fragment scene.
inline QString sceneKey(const QString &sceneType, qint64 sceneId)
{
    return QLatin1String(sceneType == QLatin1String(Continuous) ? ContinuousPrefix : ScenePrefix)
           + QString::number(sceneId);
}

// The key of a folder id, or the root for an id below 1.
inline QString parentKey(qint64 folderId)
{
    return folderId >= 1 ? QLatin1String(FolderPrefix) + QString::number(folderId) : QString();
}

inline bool isFolderKey(const QString &key)
{
    return key.startsWith(QLatin1String(FolderPrefix));
}

// The number after the prefix of a key; 0 when it is not one.
inline qint64 idOfKey(const QString &key, const char *prefix)
{
    const QLatin1String start(prefix);
    return key.startsWith(start) ? key.mid(start.size()).toLongLong() : 0;
}

} // namespace TrovaAutoSceneLibraryKeys
