/*
 * Turns a command key from the editing panels into a call on the host or on a canvas tool. A table
 * gives each registered key its family, the key meant for the host and a deletion mark.
 * requestEditCommand looks the key up, applies the guards, opens a scene draft for signal plan and
 * lamp edits, then hands over to the family's own method or to the route drawing. Keys outside the
 * table come out as Unbound and end in runUnbound. Silent signal plan reads take the same path.
 */
#include "TrovaAutoEditCommands.h"

#include "TrovaAutoEditHostCalls.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoRouteDrawing.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <QHash>

using namespace TrovaAutoMessageWords;
namespace Command = TrovaAutoHostProtocol::Command;
namespace Calls = TrovaAutoEditHostCalls;
using Family = TrovaAutoEditCommands::Family;

namespace {

const QString NotDone = QStringLiteral("未执行");

// SignalAdd is not counted here: it starts a canvas tool, so its payload is not stamped with the
// selected scene, and guardRefusal sends it through the general scene edit check instead.
bool signalFamily(Family family)
{
    return family == Family::SignalRead || family == Family::SignalExport || family == Family::SignalPlanEdit
           || family == Family::SignalLampEdit;
}

bool externalEgo(Family family)
{
    return family == Family::ExternalEgoList || family == Family::ExternalEgoEdit;
}

// Every key, with its family; a host key of its own where the host names
// it otherwise; the card deletions.
QHash<QString, TrovaAutoEditCommands::Entry> makeTable()
{
    QHash<QString, TrovaAutoEditCommands::Entry> table;
    // Without a hostKey the panel's key is kept for the host unchanged. insert replaces an entry
    // already stored under the same key, so for a duplicate the later line wins.
    const auto add = [&table](const char *key, Family family, const char *hostKey = nullptr) {
        table.insert(QLatin1String(key), {family, QLatin1String(hostKey ? hostKey : key), QString(), false});
    };
    // Drawing entries keep an empty host key, because the dispatch passes only their participant
    // kind to the route drawing.
    const auto draw = [&table](const char *key, const char *kind) {
        table.insert(QLatin1String(key), {Family::DrawingEntry, QString(), QLatin1String(kind), false});
    };
    add(Command::VehicleCompositionSave, Family::VehicleComposition);
    add(Command::VehicleCompositionRemove, Family::VehicleComposition);
    add(Command::ModelParameterRead, Family::ModelParameter);
    add(Command::ModelParameterSave, Family::ModelParameter);
    add(Command::SignalOpenPlan, Family::SignalRead);
    add(Command::SignalExportPlan, Family::SignalExport);
    for (const char *key :
         {Command::SignalSavePlan, Command::SignalCreateController, Command::SignalRenameController,
          Command::SignalRemoveController, Command::SignalCreatePlan, Command::SignalRemovePlan,
          Command::SignalCreatePhase, Command::SignalRemovePhase, Command::SignalMovePhase, Command::SignalSavePhase,
          Command::SignalResetPlan, Command::SignalImportPlan, Command::SignalInheritNetwork})
        add(key, Family::SignalPlanEdit);
    for (const char *key : {Command::SignalUpdate, Command::SignalBindController, Command::SignalBindPhase,
                            Command::SignalRemove})
        add(key, Family::SignalLampEdit);
    add("signal.add", Family::SignalAdd);
    draw("ego.drawRoute", "ego");
    draw("motor.drawPath", "motor");
    // The dispatch drops the key of a drawing entry, so motor.setSingle starts the same route
    // creation as motor.drawPath.
    draw("motor.setSingle", "motor");
    draw("nonmotor.drawPath", "nonmotor");
    draw("nonmotor.add", "nonmotor");
    draw("nonmotor.setSingle", "nonmotor");
    draw("pedestrian.drawPath", "pedestrian");
    draw("pedestrian.add", "pedestrian");
    add(Command::PedestrianUpdate, Family::Pedestrian);
    add(Command::PedestrianRemove, Family::Pedestrian);
    // The lookup uses the panel's word and the entry carries the host's: trigger.save is found
    // under its own name but holds TriggerUpdate.
    add("trigger.save", Family::Trigger, Command::TriggerUpdate);
    add("trigger.delete", Family::Trigger, Command::TriggerRemove);
    add(Command::ExternalEgoList, Family::ExternalEgoList);
    for (const char *key : {Command::ExternalEgoCreate, Command::ExternalEgoUpdate, Command::ExternalEgoRemove})
        add(key, Family::ExternalEgoEdit);
    for (const char *key : {Command::TrajectoryPreview, Command::TrajectoryImport, Command::TrajectoryRemove})
        add(key, Family::Trajectory);
    for (const char *key : {"obstacle.add", "obstacle.draw", "obstacle.redraw"})
        add(key, Family::ObstacleTool);
    add("obstacle.delete", Family::Obstacle, Command::ObstacleRemove);
    add(Command::ObstacleUpdate, Family::Obstacle);
    add("obstacle.save", Family::Obstacle, Command::ObstacleUpdate);
    // Being in the table gives the retired keys their own branch in the dispatch; without an entry
    // they would end in runUnbound.
    add("motor.setFlow", Family::RetiredFlow);
    add("nonmotor.setFlow", Family::RetiredFlow);
    add(Command::SceneValidate, Family::RetiredValidation);
    // These keys must already be registered above: operator[] would otherwise create an Unbound
    // entry with an empty host key.
    for (const char *key : {Command::PedestrianRemove, Command::SignalRemoveController, Command::SignalRemovePlan,
                            Command::SignalRemovePhase, Command::SignalRemove, "obstacle.delete", "trigger.delete",
                            Command::ExternalEgoRemove, Command::TrajectoryRemove})
        table[QLatin1String(key)].cardDeletion = true;
    return table;
}

} // namespace

TrovaAutoEditCommands::TrovaAutoEditCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                             TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts,
                                             TrovaAutoRouteDrawing &routes, TrovaAutoSceneEditing &editing)
    : mContext(context)
    , mMessages(messages)
    , mHistory(history)
    , mDrafts(drafts)
    , mRoutes(routes)
    , mEditing(editing)
{
}

TrovaAutoEditCommands::Entry TrovaAutoEditCommands::entryOf(const QString &commandKey)
{
    // Built on the first lookup and shared afterwards. An unknown key yields a default Entry,
    // whose family is Unbound.
    static const QHash<QString, Entry> Table = makeTable();
    return Table.value(commandKey);
}

// The constant false lets a caller warn, log and leave in one return statement.
bool TrovaAutoEditCommands::refuse(const QString &title, const QString &result, const QString &message)
{
    mMessages.setUserMessage(message, Warning);
    mMessages.appendOperationLog(title, Edit, result, message, Warning);
    return false;
}

// The first rule that holds for the family; empty when none does.
QString TrovaAutoEditCommands::guardRefusal(Family family) const
{
    const bool noProject = !mContext.projectOpen();
    const bool planOrLamp = family == Family::SignalPlanEdit || family == Family::SignalLampEdit;
    if (noProject && family == Family::ModelParameter)
        return QStringLiteral("请先打开真实项目，再配置模型参数。");
    if (noProject && externalEgo(family))
        return QStringLiteral("请先打开真实项目，再读写被测车辆配置。");
    if (noProject && signalFamily(family))
        return QStringLiteral("请先打开真实项目，再读取或编辑信控方案。");
    // The lock stops changes only: SignalRead, SignalExport and ExternalEgoList pass it, and
    // ModelParameter is not tested for it here.
    if (mContext.sceneEditLocked() && family == Family::ExternalEgoEdit)
        return QStringLiteral("仿真运行或停止处理中不能修改被测车辆配置。");
    if (mContext.sceneEditLocked() && planOrLamp)
        return QStringLiteral("仿真运行或停止处理中不能修改信控方案。");
    // An open draft is enough by itself; the prefix of the selected id matters only when a draft
    // would still have to be opened.
    if (planOrLamp && !mContext.sceneDraftActive()
        && !mContext.selectedSceneId().startsWith(QLatin1String(TrovaAutoSceneLibraryKeys::ScenePrefix)))
        return QStringLiteral("请先选择片段式场景再编辑场景级信控方案。");
    QString reason;
    // Only the text is used, not the return value: requestEditCommand takes an empty reason as
    // leave to go on.
    if (!signalFamily(family) && !externalEgo(family) && family != Family::ModelParameter)
        mDrafts.sceneEditBlockReason(&reason);
    return reason;
}

bool TrovaAutoEditCommands::ensureDraft()
{
    // The short circuit matters: with a draft already active, beginEditSelectedScene is not called
    // again.
    return mContext.sceneDraftActive() || mDrafts.beginEditSelectedScene();
}

bool TrovaAutoEditCommands::requestEditCommand(const QString &commandKey, const QVariantMap &payload)
{
    const Entry entry = entryOf(commandKey);
    // Answered ahead of every guard, so the message is the same with or without a project, and no
    // log row is written.
    if (entry.family == Family::RetiredValidation) {
        mMessages.setUserMessage(QStringLiteral("场景核验功能已移除。"), Warning);
        return false;
    }
    // Stands before the obstacle check below, so obstacle.delete during a drawing gets this
    // message whatever its scope. Commands without the deletion mark are not stopped here.
    if (entry.cardDeletion && mContext.routeDrawingInProgress())
        return refuse(QStringLiteral("卡片删除阻止"), NotDone,
                      QStringLiteral("正在绘制路径，请先完成或取消绘制后再%1。").arg(QStringLiteral("删除卡片")));
    if (commandKey == QLatin1String("obstacle.delete") && Calls::networkScopeOf(payload))
        return refuse(QStringLiteral("障碍物删除"), NotDone, QStringLiteral("路网级障碍物需要去Corvex界面删除"));
    // Leaves before guardRefusal, so the project, lock and draft rules below do not apply to
    // vehicle compositions; any check they need has to sit in runVehicleComposition.
    if (entry.family == Family::VehicleComposition)
        return runVehicleComposition(commandKey, payload);

    // The selected scene's id overwrites one the panel may have put in. This copy serves the
    // guards' survivors among reads and exports; edits build theirs again further down.
    QVariantMap sent = signalFamily(entry.family) ? Calls::withSelectedScene(payload, mContext.selectedSceneId())
                                                  : payload;
    const QString refusal = guardRefusal(entry.family);
    if (!refusal.isEmpty())
        return refuse(QStringLiteral("编辑命令阻止"), NotDone, refusal);
    // Comes after the guards so that a refused edit does not leave a newly opened draft behind.
    if (entry.family == Family::SignalPlanEdit || entry.family == Family::SignalLampEdit) {
        if (!ensureDraft())
            return false;
        // Opening the draft may have selected the scene anew.
        sent = Calls::withSelectedScene(payload, mContext.selectedSceneId());
    }

    switch (entry.family) {
    case Family::ModelParameter:
        return runModelParameter(commandKey, sent);
    case Family::DrawingEntry:
        return mRoutes.startRouteCreation(entry.participantKind, QStringLiteral("lane"), true);
    case Family::SignalRead:
        return runSignalRead(sent);
    case Family::SignalExport:
        return runSignalExport(sent);
    case Family::SignalPlanEdit:
        // The last argument is how runSignalEdit tells a plan command (false) from a lamp command
        // (true).
        return runSignalEdit(commandKey, sent, false);
    case Family::SignalAdd:
        return mRoutes.startSignalLampCreation(payload);
    case Family::SignalLampEdit:
        return runSignalEdit(commandKey, sent, true);
    case Family::Pedestrian:
        return runPedestrian(commandKey, sent);
    case Family::Trigger:
        return runTrigger(commandKey, entry, sent);
    case Family::ExternalEgoList:
    case Family::ExternalEgoEdit:
    case Family::Trajectory:
        return runExternal(commandKey, sent);
    case Family::ObstacleTool:
        // obstacle.add, obstacle.draw and obstacle.redraw all end in this one call without their
        // key, so only the payload can tell them apart.
        return mRoutes.startObstacleCreation(payload, true);
    case Family::Obstacle:
        return runObstacle(commandKey, entry, sent);
    case Family::RetiredFlow:
        return runRetiredFlow(commandKey);
    // The first two have returned above and are listed only to cover the whole enum. With no
    // default label, a compiler can warn when a new family lacks a case.
    case Family::VehicleComposition:
    case Family::RetiredValidation:
    case Family::Unbound:
        break;
    }
    return runUnbound(commandKey);
}

void TrovaAutoEditCommands::requestSignalPlan()
{
    requestEditCommand(QLatin1String(Command::SignalOpenPlan), Calls::silentPayload());
}

void TrovaAutoEditCommands::requestSignalPlanOnce()
{
    // The request is taken before the read starts, and the read's result is not looked at, so a
    // failure does not put the request back.
    if (mEditing.takeSignalPlanRequest())
        requestSignalPlan();
}
