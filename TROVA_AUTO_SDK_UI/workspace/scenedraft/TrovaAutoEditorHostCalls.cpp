/*
 * Sends the two editor commands to the host and turns either result into the same answer struct
 * through one helper. The scene key and current scene name travel with both commands. The
 * remaining functions never call the host: they build editor data for states without a host read,
 * or pick one value out of a map. All maps are keyed through the protocol's key() so that built
 * and received data can be read alike.
 */
#include "TrovaAutoEditorHostCalls.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

namespace {

// Success is not checked here. A result without data reads as an empty name and a scene name that
// is not writable, so callers look at answer first.
TrovaAutoEditorAnswer editorAnswer(const TrovaAutoWorkspaceCommandResult &result)
{
    TrovaAutoEditorAnswer answer;
    answer.answer = TrovaAutoHostAnswer::of(result);
    answer.editorData = result.data;
    answer.sceneName = result.data.value(key(Payload::SceneName)).toString();
    answer.sceneNameWritable = result.data.value(key(EditorData::SceneNameWritable)).toBool();
    return answer;
}

} // namespace

TrovaAutoEditorAnswer TrovaAutoEditorHostCalls::read(TrovaAutoProjectOpenService &service, const QString &sceneKey,
                                                     const QString &currentSceneName)
{
    return editorAnswer(TrovaAutoHostCall::run(
        service, Command::EditorRead,
        {{key(Payload::SceneId), sceneKey}, {key(Payload::CurrentSceneName), currentSceneName}}));
}

TrovaAutoEditorAnswer TrovaAutoEditorHostCalls::saveSceneProperties(TrovaAutoProjectOpenService &service,
                                                                    const QVariantMap &properties,
                                                                    const QString &sceneKey,
                                                                    const QString &currentSceneName)
{
    // The two inserts come after the copy, so a scene id or current name already among the
    // properties is replaced by the arguments.
    QVariantMap payload = properties;
    payload.insert(key(Payload::SceneId), sceneKey);
    payload.insert(key(Payload::CurrentSceneName), currentSceneName);
    return editorAnswer(TrovaAutoHostCall::run(service, Command::EditorSaveBasic, payload));
}

QVariantMap TrovaAutoEditorHostCalls::emptyEditorData()
{
    return {
        {key(EditorData::Available), false},
        {key(EditorData::SceneNameWritable), false},
        {key(EditorData::Message), QStringLiteral("请选择场景后读取真实基本属性。")},
        {key(SceneDraft::MotorVehicleTypes), QVariantList()},
        {key(SceneDraft::NonmotorVehicleTypes), QVariantList()},
        {key(SceneDraft::PedestrianCompositions), QVariantList()},
    };
}

QVariantMap TrovaAutoEditorHostCalls::continuousEditorData(const QVariantMap &scene)
{
    // The inserts overlay a copy of the library entry. The name is copied to Payload::SceneName,
    // the key sceneNameOf reads.
    QVariantMap data = scene;
    data.insert(key(EditorData::Available), true);
    data.insert(key(EditorData::SceneNameWritable), true);
    data.insert(key(Payload::SceneName), scene.value(key(SceneLibraryItem::Name)));
    data.insert(key(EditorData::Message), QStringLiteral("连续场景属性来自真实场景库快照。"));
    return data;
}

QString TrovaAutoEditorHostCalls::sceneNameOf(const QVariantMap &properties)
{
    return properties.value(key(Payload::SceneName)).toString();
}

int TrovaAutoEditorHostCalls::simulationAccuracyOf(const QVariantMap &editorData)
{
    // The 10 applies only when the key is missing. A stored 20 gives 20, while a value that does
    // not convert to a number gives 0.
    return editorData.value(key(Payload::SimulationAccuracy), 10).toInt();
}
