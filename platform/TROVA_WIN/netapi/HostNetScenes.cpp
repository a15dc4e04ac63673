// The scripts' network interface: the scene library's fragment scenes,
// their scripts (triggers) and obstacles. Each change is one step of the
// window's history, and the workbench lists it after its next refresh.

#include "HostNetInterface.h"

#include "HostMainWindow.h"
#include "HostNetSceneRecords.h"
#include "HostSceneLibraryEditor.h"

#include <IAutoFragmentScene.h>
#include <IAutoScript.h>
#include <IObstacle.h>
#include <NetRecord.h>
#include <NetSceneObjects.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>
#include <ValueHolders.h>

using namespace TROVA_NET;
namespace Records = HostNetSceneRecords;

namespace {

// The scene holding the obstacle, copied into `scene`, and the obstacle in
// the copy; null for none.
RoadSceneObstacle *obstacleIn(const RoadSceneLibrary &library, qint64 obstacleId, RoadFragmentScene *scene)
{
    for (const RoadFragmentScene &held : library.fragmentScenes()) {
        if (itemWithId(held.obstacles, obstacleId)) {
            *scene = held;
            return itemWithId(scene->obstacles, obstacleId);
        }
    }
    return nullptr;
}

QString noScene(long id)
{
    return QStringLiteral("没有标识为 %1 的片段式场景。").arg(id);
}

} // namespace

bool HostNetInterface::changeScenes(const QString &label, const std::function<QString(RoadSceneLibrary &)> &edit,
                                    objstring *error)
{
    const QString reason =
        network() ? mWindow->changeLibraryForScript(label, edit) : QStringLiteral("当前没有打开的路网。");
    if (reason.isEmpty()) {
        mRunStale = true;
        return true;
    }
    if (error)
        error->value = reason;
    return false;
}

// Fragment scenes

// A new scene at the end of the library's root folder, named by the
// record as the workbench names scenes, with the record's paths and scripts.
IAutoFragmentScene *HostNetInterface::createAutoFragmentScene(Online::DynaFragmentSceneParam scene, objstring *error)
{
    qint64 id = 0;
    const bool done = changeScenes(
        QStringLiteral("新建片段式场景"),
        [&](RoadSceneLibrary &library) {
            QString reason = HostSceneLibraryEditor(library).createFragmentScene(scene.name, 0, &id);
            if (!reason.isEmpty())
                return reason;
            RoadFragmentScene made = *library.fragmentScene(id);
            reason = Records::fillScene(*network(), scene, library.nextRouteId(), &made);
            return reason.isEmpty() ? Records::storeScene(library, made) : reason;
        },
        error);
    return done ? interfaces()->scenes().fragmentScene(id) : nullptr;
}

IAutoFragmentScene *HostNetInterface::createAutoFragmentScene(Online::DynaFragmentSceneParam scene)
{
    return createAutoFragmentScene(scene, nullptr);
}

// Renames the scene of the record's id when the record names it otherwise;
// a record with paths replaces the scene's routes and triggers by them (its
// obstacles and lamps stay).
bool HostNetInterface::updateAutoFragmentScene(Online::DynaFragmentSceneParam scene, objstring *error)
{
    return changeScenes(
        QStringLiteral("修改片段式场景"),
        [&](RoadSceneLibrary &library) {
            const RoadFragmentScene *held = library.fragmentScene(scene.id);
            if (!held)
                return noScene(scene.id);
            if (!scene.name.trimmed().isEmpty() && scene.name.trimmed() != held->name) {
                const QString reason =
                    HostSceneLibraryEditor(library).renameScene(RoadSceneType::Fragment, scene.id, scene.name);
                if (!reason.isEmpty())
                    return reason;
            }
            if (scene.vehiclePaths.isEmpty() && scene.pedestrianPaths.isEmpty())
                return QString();
            RoadFragmentScene changed = *library.fragmentScene(scene.id);
            changed.routes.clear();
            const QString reason = Records::fillScene(*network(), scene, library.nextRouteId(), &changed);
            return reason.isEmpty() ? Records::storeScene(library, changed) : reason;
        },
        error);
}

bool HostNetInterface::updateAutoFragmentScene(Online::DynaFragmentSceneParam scene)
{
    return updateAutoFragmentScene(scene, nullptr);
}

// Refused for a scene a continuous scene runs.
bool HostNetInterface::removeAutoFragmentScene(long id, objstring *error)
{
    return changeScenes(
        QStringLiteral("删除片段式场景"),
        [&](RoadSceneLibrary &library) {
            if (!library.fragmentScene(id))
                return noScene(id);
            return HostSceneLibraryEditor(library).removeScene(RoadSceneType::Fragment, id);
        },
        error);
}

bool HostNetInterface::removeAutoFragmentScene(long id)
{
    return removeAutoFragmentScene(id, nullptr);
}

QList<IAutoFragmentScene *> HostNetInterface::allAutoFragmentScenes()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.scenes().fragmentScenes(); });
}

// Scripts

// A TTC trigger on the background routing, released by the executive
// routing's ego vehicle (the scene's first ego routing when it names none)
// at the trigger value in seconds. A routing holds one trigger.
IAutoScript *HostNetInterface::createAutoDrivingScript(Online::DynaScriptParam script)
{
    const qint64 backgroundId = script.backgroundSingleRoutingId;
    const bool done = changeScenes(QStringLiteral("新建触发器"), [&](RoadSceneLibrary &library) {
        RoadFragmentScene scene;
        RoadSceneRoute *background = Records::routeIn(library, backgroundId, &scene);
        if (!background || background->kind == RoadParticipantKind::Ego || background->trigger.scriptType != 0)
            return QStringLiteral("路径 %1 不是一条没有触发器的背景路径。").arg(backgroundId);
        const RoadSceneRoute *ego = nullptr;
        for (const RoadSceneRoute &route : scene.routes) {
            if (route.kind == RoadParticipantKind::Ego
                && (script.executiveSingleRoutingId == 0 || route.id == script.executiveSingleRoutingId)) {
                ego = &route;
                break;
            }
        }
        if (!ego)
            return QStringLiteral("场景中没有主车路径 %1。").arg(script.executiveSingleRoutingId);
        background->trigger.scriptType = int(Online::ScriptType::InteractionTtc);
        background->trigger.name = script.name;
        background->trigger.executiveRoutingId = ego->id;
        background->trigger.targetTtcSec = script.triggerValue;
        background->trigger.protectThirdParties = script.protectThirdParties;
        return Records::storeScene(library, scene);
    });
    return done ? interfaces()->scenes().autoScript(backgroundId) : nullptr;
}

QList<IAutoScript *> HostNetInterface::allAutoDrivingScripts()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.scenes().autoScripts(); });
}

IAutoScript *HostNetInterface::autoDrivingScript(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.scenes().autoScript(id); });
}

// Obstacles

// Placed in the fragment scene whose id is the record's target object.
IObstacle *HostNetInterface::createObstacle(Online::DynaObstacleParam param)
{
    qint64 id = 0;
    const bool done = changeScenes(QStringLiteral("新建障碍物"), [&](RoadSceneLibrary &library) {
        const RoadFragmentScene *held = library.fragmentScene(param.targetObjectId);
        if (!held)
            return noScene(param.targetObjectId);
        RoadSceneObstacle obstacle;
        const QString reason = Records::obstacleOf(param, &obstacle);
        if (!reason.isEmpty())
            return reason;
        obstacle.id = id = library.nextRouteId();
        RoadFragmentScene scene = *held;
        scene.obstacles.append(obstacle);
        return Records::storeScene(library, scene);
    });
    return done ? interfaces()->scenes().obstacle(id) : nullptr;
}

IObstacle *HostNetInterface::findObstacle(long obstacleId)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.scenes().obstacle(obstacleId); });
}

QList<IObstacle *> HostNetInterface::obstacles()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.scenes().obstacles(); });
}

bool HostNetInterface::removeObstacle(long obstacleId)
{
    return changeScenes(QStringLiteral("删除障碍物"), [&](RoadSceneLibrary &library) {
        RoadFragmentScene scene;
        RoadSceneObstacle *obstacle = obstacleIn(library, obstacleId, &scene);
        if (!obstacle)
            return QStringLiteral("没有标识为 %1 的障碍物。").arg(obstacleId);
        scene.obstacles.erase(obstacle);
        return Records::storeScene(library, scene);
    });
}

// Its name, corners and times; it stays in its scene.
bool HostNetInterface::updateObstacle(Online::DynaObstacleParam param)
{
    return changeScenes(QStringLiteral("修改障碍物"), [&](RoadSceneLibrary &library) {
        RoadFragmentScene scene;
        RoadSceneObstacle *obstacle = obstacleIn(library, param.obstacleId, &scene);
        if (!obstacle)
            return QStringLiteral("没有标识为 %1 的障碍物。").arg(param.obstacleId);
        const QString reason = Records::obstacleOf(param, obstacle);
        return reason.isEmpty() ? Records::storeScene(library, scene) : reason;
    });
}
