#include "TrovaAutoEditCommands.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoEditEntries.h"
#include "TrovaAutoEditHostCalls.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoModelParameterFields.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

// The families of the edit command table: what each sends, what its answer
// changes and how it is reported.

using namespace TrovaAutoMessageWords;
namespace Command = TrovaAutoHostProtocol::Command;
namespace Calls = TrovaAutoEditHostCalls;

namespace {

QString doneWord(bool success)
{
    return success ? QStringLiteral("完成") : QStringLiteral("失败");
}

bool is(const QString &key, const char *command)
{
    return key == QLatin1String(command);
}

// The operation-log title of a signal plan edit.
QString signalCommandLabel(const QString &key)
{
    static const QPair<const char *, const char *> Labels[] = {
        {Command::SignalCreateController, "信号机新建"}, {Command::SignalRemoveController, "信号机删除"},
        {Command::SignalCreatePlan, "信控方案新建"},     {Command::SignalRemovePlan, "信控方案删除"},
        {Command::SignalCreatePhase, "信控相位新建"},    {Command::SignalRemovePhase, "信控相位删除"},
        {Command::SignalMovePhase, "信控相位排序"},      {Command::SignalSavePhase, "信控相位保存"},
        {Command::SignalResetPlan, "信控方案重置"},      {Command::SignalImportPlan, "信控方案导入"},
        {Command::SignalInheritNetwork, "路网信控继承"},
    };
    for (const auto &label : Labels) {
        if (is(key, label.first))
            return QString::fromUtf8(label.second);
    }
    return QStringLiteral("信控方案保存");
}

QString serviceMissing(const char *what)
{
    return QStringLiteral("项目命令服务不可用，无法") + QString::fromUtf8(what);
}

} // namespace

void TrovaAutoEditCommands::report(const TrovaAutoEditAnswer &edit, const QString &title, bool messageToo)
{
    const QString level = edit.answer.levelOrDefault();
    if (messageToo)
        mMessages.setUserMessage(edit.answer.message, level);
    mMessages.appendOperationLog(title, Edit, doneWord(edit.answer.success), edit.answer.message, level);
}

bool TrovaAutoEditCommands::runVehicleComposition(const QString &key, const QVariantMap &payload)
{
    QString refusal;
    if (!mContext.projectOpen())
        refusal = QStringLiteral("请先打开真实路网，再编辑车型组成。");
    else if (!mContext.service())
        refusal = serviceMissing("编辑车型组成。");
    else if (mContext.sceneEditLocked())
        refusal = QStringLiteral("仿真运行或停止处理中不能编辑车型组成。");
    else if (!mContext.sceneDraftActive())
        refusal = QStringLiteral("请先进入场景编辑，再编辑交通流车型组成。");
    if (!refusal.isEmpty()) {
        mMessages.setUserMessage(refusal, Warning);
        return false;
    }
    const TrovaAutoEditAnswer edit = Calls::run(*mContext.service(), key, payload);
    if (edit.answer.success) {
        // Outside the flow dialog's transaction the change is a step of
        // its own.
        mHistory.takeFromAnswer(edit.answer);
        mDrafts.rereadSceneDraft();
    }
    report(edit, QStringLiteral("车型组成编辑"));
    return edit.answer.success;
}

// A model parameter set needs only a project; without a command service
// nothing is sent. A save goes with its values as numbers, each checked
// against its field's range.
bool TrovaAutoEditCommands::runModelParameter(const QString &key, const QVariantMap &payload)
{
    if (!mContext.service()) {
        mMessages.setUserMessage(serviceMissing("读写模型参数。"), Error);
        return false;
    }
    QVariantMap sent = payload;
    if (is(key, Command::ModelParameterSave)) {
        QVariantMap values;
        QString refusal;
        if (!TrovaAutoModelParameterFields::checkedValues(Calls::modelTypeOf(payload), Calls::modelValuesOf(payload),
                                                          &values, &refusal))
            return refuse(QStringLiteral("编辑命令阻止"), QStringLiteral("未执行"), refusal);
        sent = Calls::withModelValues(payload, values);
    }
    const TrovaAutoEditAnswer edit = Calls::run(*mContext.service(), key, sent);
    const QString level = edit.answer.levelOrDefault();
    if (edit.answer.success)
        mEditing.takeModelParameterConfig(edit.data);
    // A save is a step of the host's history: the undo tool names it.
    if (edit.answer.success && is(key, Command::ModelParameterSave))
        mHistory.takeFromAnswer(edit.answer);
    mMessages.setUserMessage(edit.answer.message, level);
    const QString result = !edit.answer.success                  ? QStringLiteral("失败")
                           : is(key, Command::ModelParameterRead) ? QStringLiteral("读取")
                                                                  : QStringLiteral("保存");
    mMessages.appendOperationLog(QStringLiteral("模型参数配置"), Edit, result, edit.answer.message, level);
    return edit.answer.success;
}

bool TrovaAutoEditCommands::runSignalRead(const QVariantMap &payload)
{
    const QString title = QStringLiteral("信号灯方案读取");
    if (!mContext.service()) {
        const QString message = serviceMissing("读取真实信控方案。");
        mMessages.setUserMessage(message, Error);
        mMessages.appendOperationLog(title, Edit, QStringLiteral("失败"), message, Error);
        return false;
    }
    const TrovaAutoEditAnswer read = Calls::run(*mContext.service(), QLatin1String(Command::SignalOpenPlan), payload);
    mEditing.takeSignalPlanRead(read);
    if (read.answer.success && Calls::silentOf(payload))
        return true;
    report(read, title, !read.answer.success);
    return read.answer.success;
}

bool TrovaAutoEditCommands::runSignalExport(const QVariantMap &payload)
{
    const QString title = QStringLiteral("信控方案导出");
    if (!mContext.service()) {
        const QString message = serviceMissing("导出真实信控方案。");
        mMessages.setUserMessage(message, Error);
        mMessages.appendOperationLog(title, Edit, QStringLiteral("失败"), message, Error);
        return false;
    }
    const TrovaAutoEditAnswer exported =
        Calls::run(*mContext.service(), QLatin1String(Command::SignalExportPlan), payload);
    report(exported, title);
    return exported.answer.success;
}

// A plan or lamp edit changes the draft in the host: the draft is read
// again, made a step of the history, and the plans are read anew.
bool TrovaAutoEditCommands::runSignalEdit(const QString &key, const QVariantMap &payload, bool lamp)
{
    if (!mContext.service()) {
        const QString message = serviceMissing(lamp ? "写入真实信号灯。" : "写入真实信控方案。");
        mMessages.setUserMessage(message, Error);
        if (!lamp)
            mMessages.appendOperationLog(QStringLiteral("信控方案编辑"), Edit, QStringLiteral("失败"), message,
                                         Error);
        return false;
    }
    const TrovaAutoEditAnswer edit = Calls::run(*mContext.service(), key, payload);
    if (edit.answer.success) {
        mDrafts.rereadSceneDraft();
        if (!mDrafts.checkpointSceneDraft(lamp ? QStringLiteral("场景信号灯修改") : QStringLiteral("场景信控修改"),
                                          true))
            return false;
        requestSignalPlan();
    }
    QString title = signalCommandLabel(key);
    if (lamp)
        title = is(key, Command::SignalUpdate)   ? QStringLiteral("信号灯编辑")
                : is(key, Command::SignalRemove) ? QStringLiteral("信号灯删除")
                                                 : QStringLiteral("信号灯绑定");
    const QString level = edit.answer.levelOrDefault();
    QString message = edit.answer.message;
    if (edit.answer.success && is(key, Command::SignalCreateController)) {
        const QString name = Calls::controllerNameOf(edit.data);
        message = name.isEmpty() ? QStringLiteral("信号机创建成功") : QStringLiteral("信号机“") + name
                                                                          + QStringLiteral("”创建成功");
    }
    if (!(edit.answer.success && is(key, Command::SignalSavePhase)))
        mMessages.setUserMessage(message, level);
    mMessages.appendOperationLog(title, Edit, doneWord(edit.answer.success), message, level);
    return edit.answer.success;
}

bool TrovaAutoEditCommands::runPedestrian(const QString &key, const QVariantMap &payload)
{
    if (!mContext.service()) {
        mMessages.setUserMessage(serviceMissing("编辑背景行人。"), Error);
        return false;
    }
    if (!ensureDraft())
        return false;
    const bool removal = is(key, Command::PedestrianRemove);
    const qint64 pathId = Calls::pathIdOf(payload);
    const QString name = TrovaAutoDraftRecord(mContext.sceneDraft()).pedestrianName(pathId);
    const TrovaAutoEditAnswer edit = Calls::run(*mContext.service(), key, payload);
    if (edit.answer.success) {
        mDrafts.takeSceneDraft(edit.data, false);
        if (!mDrafts.checkpointSceneDraft(removal ? QStringLiteral("背景行人路径删除") : QStringLiteral("背景行人修改"),
                                          true))
            return false;
        if (removal && mContext.canvas()) {
            mDrafts.hideRouteForDraft(pathId);
            qInfo("TROVA DUDA card deletion hid pedestrian path: %lld", pathId);
        }
    }
    const QString level = edit.answer.levelOrDefault();
    QString message = edit.answer.message;
    if (edit.answer.success && removal)
        message = name.isEmpty() ? QStringLiteral("成功删除背景行人路径")
                                 : QStringLiteral("成功删除背景行人路径“") + name + QStringLiteral("”");
    mMessages.appendOperationLog(QStringLiteral("背景行人编辑"), Edit, doneWord(edit.answer.success), message, level);
    mMessages.setUserMessage(message, level);
    return edit.answer.success;
}

bool TrovaAutoEditCommands::runTrigger(const QString &key, const Entry &entry, const QVariantMap &payload)
{
    if (!mContext.service()) {
        mMessages.setUserMessage(serviceMissing("编辑真实触发器。"), Error);
        return false;
    }
    if (!ensureDraft())
        return false;
    const bool removal = key == QLatin1String("trigger.delete");
    const qint64 routingId = Calls::routingIdOf(payload);
    const qint64 sourceRoutingId = Calls::sourceRoutingIdOf(payload);
    QString name = Calls::triggerNameOf(payload);
    if (name.isEmpty())
        name = TrovaAutoDraftRecord(mContext.sceneDraft()).triggerName(routingId);
    const bool silent = Calls::silentOf(payload);
    const TrovaAutoEditAnswer edit = Calls::run(*mContext.service(), entry.hostKey, payload);
    if (edit.answer.success) {
        // A checkpoint that runs announces the draft; one that has nothing
        // to record leaves that to here.
        mDrafts.takeSceneDraft(edit.data, true);
        const bool recorded = mContext.sceneDraftDirty();
        if (!mDrafts.checkpointSceneDraft(removal ? QStringLiteral("触发器删除") : QStringLiteral("触发器修改"), true)) {
            mContext.announceSceneDraft();
            return false;
        }
        if (!recorded)
            mContext.announceSceneDraft();
        if (TrovaAutoCanvasController *canvas = mContext.canvas()) {
            if (removal) {
                canvas->setRouteTriggerDisplay(routingId, false, 0, 0);
            } else {
                if (sourceRoutingId != routingId)
                    canvas->setRouteTriggerDisplay(sourceRoutingId, false, 0, 0);
                canvas->setRouteTriggerDisplay(routingId, true, Calls::scriptTypeOf(payload),
                                               Calls::executiveRoutingIdOf(payload));
            }
        }
    }
    const QString level = edit.answer.levelOrDefault();
    QString message = edit.answer.message;
    if (edit.answer.success) {
        const QString shown = name.isEmpty() ? QStringLiteral("触发器") : name;
        message = removal ? QStringLiteral("成功删除触发器“") + shown + QStringLiteral("”")
                          : QStringLiteral("触发器“") + shown + QStringLiteral("”创建成功");
    }
    if (silent && edit.answer.success)
        return true;
    mMessages.appendOperationLog(removal ? QStringLiteral("触发器草稿删除") : QStringLiteral("触发器草稿保存"), Edit,
                                 doneWord(edit.answer.success), message, level);
    mMessages.setUserMessage(message, level);
    return edit.answer.success;
}

bool TrovaAutoEditCommands::runExternal(const QString &key, const QVariantMap &payload)
{
    if (!mContext.service()) {
        mMessages.setUserMessage(serviceMissing("读写被测车辆或轨迹配置。"), Error);
        return false;
    }
    const bool preview = is(key, Command::TrajectoryPreview);
    const bool import = is(key, Command::TrajectoryImport);
    // The host reads the file while the window turns: show how far, and
    // let the user stop it.
    if (preview || import)
        mTrajectoryRead.begin();
    const TrovaAutoEditAnswer edit = Calls::run(*mContext.service(), key, payload);
    mTrajectoryRead.end();
    const bool success = edit.answer.success;
    if (success && !preview && !is(key, Command::ExternalEgoList))
        mHistory.takeFromAnswer(edit.answer);
    // A removal from the scene the draft edits answers with the draft too,
    // which must not keep the removed routes.
    const bool draftAnswer = import || (is(key, Command::TrajectoryRemove)
                                        && edit.data.value(QLatin1String(TrovaAutoHostProtocol::SceneDraft::Active)).toBool());
    if (success && draftAnswer)
        mDrafts.takeSceneDraft(edit.data, false);
    if (preview || import)
        mEditing.setParticipantTrajectoryImportSummary({
            {QStringLiteral("available"), success},
            {QStringLiteral("active"), success},
            {QStringLiteral("backendBound"), true},
            {QStringLiteral("level"), edit.answer.levelOrDefault()},
            {QStringLiteral("participantKind"), Calls::participantKindOf(payload)},
            {QStringLiteral("title"),
             preview ? QStringLiteral("外部轨迹导入结果解析") : QStringLiteral("外部轨迹已生成场景路径")},
            {QStringLiteral("message"), edit.answer.message},
            {QStringLiteral("source"),
             QStringLiteral("CSV 文件已由原生导入接口解析，每个 object_id 生成一条轨迹级场景路径。")},
            // An import keeps the rows of the preview it confirmed, and
            // none of the hundreds of thousands the host read again.
            {QStringLiteral("preview"), import ? Calls::previewCountsOf(edit.data) : Calls::previewOf(edit.data)},
            {QStringLiteral("imported"), success && import},
        });
    const QString level = edit.answer.levelOrDefault();
    QString title;
    if (is(key, Command::ExternalEgoCreate))
        title = QStringLiteral("被测车辆配置新增");
    else if (is(key, Command::ExternalEgoRemove))
        title = QStringLiteral("被测车辆配置删除");
    else if (key.startsWith(QLatin1String("trajectory.")))
        title = QStringLiteral("外部轨迹导入");
    if (!title.isEmpty())
        mMessages.appendOperationLog(title, Edit, doneWord(success), edit.answer.message, level);
    if (!(success && is(key, Command::ExternalEgoList)))
        mMessages.setUserMessage(edit.answer.message, level);
    return success;
}

bool TrovaAutoEditCommands::runObstacle(const QString &key, const Entry &entry, const QVariantMap &payload)
{
    if (!mContext.service()) {
        mMessages.setUserMessage(serviceMissing("编辑真实障碍物。"), Error);
        return false;
    }
    const TrovaAutoEditAnswer edit = Calls::run(*mContext.service(), entry.hostKey, payload);
    if (edit.answer.success)
        mHistory.takeFromAnswer(edit.answer);
    report(edit, key == QLatin1String("obstacle.delete") ? QStringLiteral("障碍物删除") : QStringLiteral("障碍物编辑"));
    return edit.answer.success;
}

bool TrovaAutoEditCommands::runRetiredFlow(const QString &key)
{
    const QString label = key.startsWith(QLatin1String("motor.")) ? QStringLiteral("背景机动车")
                                                                   : QStringLiteral("背景非机动车");
    const QString message =
        label + QStringLiteral("交通流旧入口没有可安全映射的草稿参与者，已禁用；请先点击“编辑场景”。");
    const QString selected = mContext.selectedSceneId();
    qWarning("TROVA DUDA background traffic-flow entry disabled without draft participant target: %s %s",
             qUtf8Printable(key), qUtf8Printable(selected));
    TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, QStringLiteral("scene.background-participant"),
                         QStringLiteral("command=") + key + QStringLiteral(" sceneId=") + selected
                             + QStringLiteral(" result=disabled reason=") + message);
    return refuse(QStringLiteral("背景交通流入口"), QStringLiteral("未执行"), message);
}

bool TrovaAutoEditCommands::runUnbound(const QString &key)
{
    const QString message =
        TrovaAutoEditEntries::editEntryDescriptor(key) + QStringLiteral("尚未绑定真实业务接口，未修改当前场景。");
    qWarning("TROVA DUDA P5 edit command has no backend binding: %s", qUtf8Printable(key));
    return refuse(QStringLiteral("编辑命令未接入"), QStringLiteral("失败"), message);
}
