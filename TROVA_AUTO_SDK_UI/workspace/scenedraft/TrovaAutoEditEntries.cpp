/*
 * Opens the editing tools by entry key and fetches the selected scene's basic properties.
 * activateEditEntry first checks that editing is allowed, then opens a draft for structure
 * entries, then refuses to switch away from a route being drawn, and only after that changes
 * panels or starts a canvas tool. Refusals go through refuseEntry, which warns the user and writes
 * a log row. refreshEditorData runs for the basic properties entry and can also be called by
 * itself; it fills the scene editing object from the library for continuous scenes and from the
 * host for others.
 */
#include "TrovaAutoEditEntries.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoEditorHostCalls.h"
#include "TrovaAutoRouteDrawing.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneLibrary.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePanels.h"

#include <QStringList>

using namespace TrovaAutoMessageWords;

namespace {

const QString EntryBlocked = QStringLiteral("编辑入口阻止");
const QString NotDone = QStringLiteral("未执行");

// The entries that edit the scene's structure, each with its kind.
const QStringList StructureEntries{QStringLiteral("edit-ego"),      QStringLiteral("edit-motor"),
                                   QStringLiteral("edit-nonmotor"), QStringLiteral("edit-pedestrian"),
                                   QStringLiteral("edit-signal"),   QStringLiteral("edit-obstacle"),
                                   QStringLiteral("edit-trigger")};

} // namespace

TrovaAutoEditEntries::TrovaAutoEditEntries(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                           TrovaAutoSceneDrafts &drafts, TrovaAutoWorkspacePanels &panels,
                                           TrovaAutoRouteDrawing &routes, TrovaAutoSceneEditing &editing,
                                           const TrovaAutoSceneLibrary &library)
    : mContext(context)
    , mMessages(messages)
    , mDrafts(drafts)
    , mPanels(panels)
    , mRoutes(routes)
    , mEditing(editing)
    , mLibrary(library)
{
}

// Walks the table and returns the first label whose entry equals the key or whose prefix starts
// it: edit-signal and signal.add both give the signal label. The dot in the prefixes keeps
// ego-config from matching the ego commands.
QString TrovaAutoEditEntries::editEntryDescriptor(const QString &key)
{
    // Entry keys, or command keys by their prefix, in this order.
    static const struct
    {
        const char *entry;
        const char *prefix;
        const char *label;
    } Labels[] = {
        {"ego-config", nullptr, "被测车辆配置入口"}, {"edit-basic", nullptr, "基本属性编辑入口"},
        {"edit-ego", "ego.", "主车编辑"},            {"edit-motor", "motor.", "背景机动车编辑"},
        {"edit-nonmotor", "nonmotor.", "背景非机动车编辑"}, {"edit-pedestrian", "pedestrian.", "背景行人编辑"},
        {"edit-signal", "signal.", "信号灯编辑"},    {"edit-obstacle", "obstacle.", "障碍物编辑"},
        {"edit-trigger", "trigger.", "触发器编辑"},  {nullptr, "participant.", "参与者编辑"},
    };
    for (const auto &label : Labels) {
        if ((label.entry && key == QLatin1String(label.entry))
            || (label.prefix && key.startsWith(QLatin1String(label.prefix))))
            return QString::fromUtf8(label.label);
    }
    return key;
}

bool TrovaAutoEditEntries::refuseEntry(const QString &title, const QString &result, const QString &message)
{
    mMessages.setUserMessage(message, Warning);
    mMessages.appendOperationLog(title, Edit, result, message, Warning);
    return false;
}

// subTab is used only for the participants and elements tabs; with any other right tab it is
// ignored.
void TrovaAutoEditEntries::showWorkspaceTab(const QString &rightTab, const QString &subTab)
{
    mPanels.setRightTab(rightTab);
    if (rightTab == QLatin1String("participants"))
        mPanels.setParticipantSubTab(subTab);
    else if (rightTab == QLatin1String("elements"))
        mPanels.setElementSubTab(subTab);
}

bool TrovaAutoEditEntries::activateEditEntry(const QString &entryKey)
{
    // This entry needs only an open project. Every other key, even an unknown one, must pass the
    // scene edit check.
    const bool egoConfig = entryKey == QLatin1String("ego-config");
    QString reason;
    if (egoConfig && !mContext.projectOpen())
        reason = QStringLiteral("请先打开真实项目，再使用 TROVA DUDA 编辑入口。");
    else if (!egoConfig)
        mDrafts.sceneEditBlockReason(&reason);
    if (!reason.isEmpty())
        return refuseEntry(EntryBlocked, NotDone, reason);

    const bool structure = StructureEntries.contains(entryKey);
    // edit-basic is not a structure entry, so it goes on without opening a draft.
    if (structure && !mContext.sceneDraftActive() && !mDrafts.beginEditSelectedScene()) {
        // Only a log row is added here; it repeats the last message shown to the user as the
        // reason.
        mMessages.appendOperationLog(QStringLiteral("场景编辑恢复"), Edit, QStringLiteral("失败"),
                                     mMessages.lastUserMessage(), Warning);
        return false;
    }
    // Cuts off the five characters of the prefix: edit-motor becomes motor. Keys outside
    // StructureEntries get an empty kind, which the next check relies on.
    const QString kind = structure ? entryKey.mid(int(qstrlen("edit-"))) : QString();
    const TrovaAutoCanvasController *canvas = mContext.canvas();
    // During a drawing only the entry of the same kind may go on: with a motor route under way,
    // edit-motor passes, while edit-ego and edit-basic (empty kind) are refused.
    if (!egoConfig && mContext.routeDrawingInProgress() && (kind.isEmpty() || canvas->routeDraftKind() != kind))
        return refuseEntry(EntryBlocked, NotDone, QStringLiteral("正在绘制路径时不能切换编辑对象。"));

    // Passing the checks is all this entry does here; no panel is changed and no tool started.
    if (egoConfig)
        return true;
    if (entryKey == QLatin1String("edit-basic")) {
        // A drawing in progress was refused above, so this ends a route creation that is still
        // active on the canvas without being reported as in progress.
        if (TrovaAutoCanvasController *canvasController = mContext.canvas();
            canvasController && canvasController->routeCreationActive())
            canvasController->cancelRouteCreation();
        mPanels.setRightTab(QStringLiteral("attrs"));
        refreshEditorData();
        const QString message = QStringLiteral("已进入%1。").arg(editEntryDescriptor(entryKey));
        mMessages.setUserMessage(message, Info);
        mMessages.appendOperationLog(QStringLiteral("编辑入口"), Edit, QStringLiteral("完成"), message, Info);
        return true;
    }
    if (kind == QLatin1String("ego") || kind == QLatin1String("motor") || kind == QLatin1String("nonmotor")
        || kind == QLatin1String("pedestrian")) {
        // The kind doubles as the name of the sub tab, so the two sets of words have to stay
        // equal.
        showWorkspaceTab(QStringLiteral("participants"), kind);
        return mRoutes.startRouteCreation(kind, QStringLiteral("lane"), true);
    }
    // Unlike the other structure entries, this one starts no canvas tool; placing a lamp begins
    // with the signal.add command.
    if (kind == QLatin1String("signal")) {
        showWorkspaceTab(QStringLiteral("elements"), kind);
        const QString message = QStringLiteral("已进入信号灯编辑状态。");
        mMessages.setUserMessage(message, Info);
        mMessages.appendOperationLog(QStringLiteral("信号灯编辑入口"), Edit, QStringLiteral("完成"), message, Info);
        return true;
    }
    if (kind == QLatin1String("obstacle")) {
        showWorkspaceTab(QStringLiteral("elements"), kind);
        return mRoutes.startObstacleCreation(QVariantMap(), true);
    }
    if (kind == QLatin1String("trigger"))
        return startTriggerCreation();

    const QString message = QStringLiteral("未知 TROVA DUDA 编辑入口：") + entryKey;
    // The fixed format string keeps percent signs in the caller's key from being read as format
    // directives.
    qWarning("%s", qUtf8Printable(message));
    return refuseEntry(QStringLiteral("编辑入口失败"), QStringLiteral("失败"), message);
}

// From here on, points placed on the canvas make triggers.
bool TrovaAutoEditEntries::startTriggerCreation()
{
    showWorkspaceTab(QStringLiteral("elements"), QStringLiteral("trigger"));
    // activateEditEntry has already asked for the draft for edit-trigger, so on that path this
    // normally falls straight through.
    if (!mContext.sceneDraftActive() && !mDrafts.beginEditSelectedScene())
        return false;
    const QString message = QStringLiteral("已进入触发器创建状态。");
    // Triggers go directly to the canvas with their own kind, not through mRoutes as routes and
    // obstacles do.
    if (TrovaAutoCanvasController *canvas = mContext.canvas())
        canvas->beginRouteCreation(QStringLiteral("trigger"), QStringLiteral("触发器创建"), message, QString(), 0,
                                   QStringLiteral("lane"));
    mMessages.setUserMessage(message, Info);
    mMessages.appendOperationLog(QStringLiteral("触发器创建入口"), Edit, QStringLiteral("完成"), message, Info);
    return true;
}

bool TrovaAutoEditEntries::refreshEditorData()
{
    // Must come first, as the service is dereferenced further down for the host read.
    if (!mContext.service()) {
        mMessages.setUserMessage(QStringLiteral("项目命令服务不可用，无法读取基本属性。"), Warning);
        return false;
    }
    if (!mContext.projectOpen()) {
        mMessages.setUserMessage(QStringLiteral("请先打开真实项目，再读取编辑属性。"), Warning);
        return false;
    }
    const QString selected = mContext.selectedSceneId();
    // Continuous scenes are told by their id prefix and served from the library, without a host
    // call. An empty map counts as a missing scene.
    if (selected.startsWith(QLatin1String(TrovaAutoSceneLibraryKeys::ContinuousPrefix))) {
        const QVariantMap scene = mLibrary.continuousSceneMap(selected);
        if (scene.isEmpty()) {
            mMessages.setUserMessage(QStringLiteral("连续场景纯值快照不存在，无法读取属性。"), Error);
            return false;
        }
        mEditing.takeEditorData(TrovaAutoEditorHostCalls::continuousEditorData(scene));
        qInfo("TROVA DUDA continuous editor data refreshed: %s", qUtf8Printable(selected));
        return true;
    }
    const TrovaAutoEditorAnswer read =
        TrovaAutoEditorHostCalls::read(*mContext.service(), selected, mContext.selectedScene().name);
    // On failure the editor data taken earlier is left as it was, since takeEditorData is reached
    // only on success.
    if (!read.answer.success) {
        const QString level = read.answer.levelOrDefault();
        mMessages.setUserMessage(read.answer.message, level);
        mMessages.appendOperationLog(QStringLiteral("基本属性读取"), Edit, QStringLiteral("失败"), read.answer.message,
                                     level);
        return false;
    }
    mEditing.takeEditorData(read.editorData);
    qInfo("TROVA DUDA editor data refreshed: %s", qUtf8Printable(selected));
    return true;
}
