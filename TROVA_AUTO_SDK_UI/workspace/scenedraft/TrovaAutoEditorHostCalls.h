#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QString>
#include <QVariantMap>

class TrovaAutoProjectOpenService;

// What editor.saveBasic answers: the editor data (the network's run
// settings and the scene's basic properties), with the scene's name and
// whether it may be written.
struct TrovaAutoEditorAnswer
{
    TrovaAutoHostAnswer answer;
    QVariantMap editorData;
    QString sceneName;
    bool sceneNameWritable = false;
};

// The host commands of the editor data, each built from the protocol's
// names and read into a TrovaAutoEditorAnswer.
namespace TrovaAutoEditorHostCalls {

// The basic properties of the scene of the key (empty: the network's run
// settings alone).
TrovaAutoEditorAnswer read(TrovaAutoProjectOpenService &service, const QString &sceneKey,
                           const QString &currentSceneName);
// The basic properties the dialog gives, for the selected scene.
TrovaAutoEditorAnswer saveSceneProperties(TrovaAutoProjectOpenService &service, const QVariantMap &properties,
                                          const QString &sceneKey, const QString &currentSceneName);

// The editor data before any is read: nothing available, no types.
QVariantMap emptyEditorData();
// The editor data of a continuous scene: its entry of the snapshot's
// library, named and writable.
QVariantMap continuousEditorData(const QVariantMap &scene);
// The scene name the basic-properties dialog asks for.
QString sceneNameOf(const QVariantMap &properties);
// The accuracy of the editor data in hertz; 10 when it has none.
int simulationAccuracyOf(const QVariantMap &editorData);

} // namespace TrovaAutoEditorHostCalls
