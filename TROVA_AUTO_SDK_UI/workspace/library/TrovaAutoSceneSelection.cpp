/*
 * Keeps the selected scene, which lives in the workspace context and not here, in step with the
 * user's choice, the library's rows and the drafts. Choosing a scene goes through selectScene,
 * whose guards run before the selection changes; a rebuilt tree refreshes or clears the selection,
 * and a committed draft is followed to its scene. The signals go out after the context has been
 * updated, so listeners read the new state. Starting a new scene opens a draft first and, for a
 * fragment scene, then selects it the same way.
 */
#include "TrovaAutoSceneSelection.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneLibrary.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePanels.h"

#include <QDebug>

#include <algorithm>

using namespace TrovaAutoSceneLibraryKeys;

using namespace TrovaAutoMessageWords;

namespace {

// The state is passed in because the row does not hold it: a new selection derives it from the
// row's type, a refresh keeps the one it had.
TrovaAutoSelectedScene selectedOf(const TrovaAutoWorkspaceListItem &row, TrovaAutoStateWords::Scene state)
{
    return {row.id, row.name, row.type, row.status, row.summary, row.warningLevel, state};
}

} // namespace

TrovaAutoSceneSelection::TrovaAutoSceneSelection(TrovaAutoWorkspaceContext &context,
                                                 TrovaAutoWorkspaceMessages &messages, TrovaAutoSceneLibrary &library,
                                                 TrovaAutoSceneDrafts &drafts, TrovaAutoWorkspacePanels &panels)
    : mContext(context)
    , mMessages(messages)
    , mLibrary(library)
    , mDrafts(drafts)
    , mPanels(panels)
{
    connect(&library, &TrovaAutoSceneLibrary::treeRebuilt, this, &TrovaAutoSceneSelection::refreshSelectedSceneRow);
    connect(&drafts, &TrovaAutoSceneDrafts::draftCommitted, this, &TrovaAutoSceneSelection::followCommittedDraft);
    // The check is needed because selectScene does not ignore the selected scene while a draft is
    // active; it would apply and log the selection again.
    connect(&drafts, &TrovaAutoSceneDrafts::draftSceneIdentified, this, [this](const QString &sceneKey) {
        if (sceneKey != mContext.selectedSceneId())
            selectScene(sceneKey);
    });
}

// Takes a scene's key, a folder's key or an empty one. A folder is toggled and the selection
// stays; an empty key clears the selection. The guards come before the key is looked up, so they
// hold for folders and for clearing as well.
void TrovaAutoSceneSelection::selectScene(const QString &sceneId)
{
    const QString selected = mContext.selectedSceneId();
    const bool same = sceneId == selected;
    if (!same && mLibrary.refuseSceneSwitchDuringRun())
        return;
    // Going to the draft's own scene does not leave the draft. Any other target needs the draft
    // discarded first, and when that is refused the selection stays as it was.
    if (!same && mContext.sceneDraftActive() && sceneId != mContext.draftSceneKey()) {
        const QString action = sceneId.isEmpty() ? QStringLiteral("select-folder") : QStringLiteral("select-scene");
        if (!mDrafts.discardCleanSceneDraft(action, false, false))
            return;
    }
    // With nothing selected yet, a scene can still be chosen while a route is being drawn.
    if (!same && mContext.routeDrawingInProgress() && !selected.isEmpty()) {
        const QString message = QStringLiteral("正在绘制路径时不能切换场景。");
        mMessages.setUserMessage(message, Warning);
        mMessages.appendOperationLog(QStringLiteral("场景切换阻止"), Edit, QStringLiteral("未执行"), message, Warning);
        return;
    }
    if (sceneId.isEmpty()) {
        clearSceneSelection();
        return;
    }
    // Choosing the selected scene again does nothing at rest, but under an edit lock, a draft or a
    // route being drawn the selection is applied anew.
    if (same && !mContext.sceneEditLocked() && !mContext.sceneDraftActive() && !mContext.routeDrawingInProgress())
        return;

    bool found = false;
    const TrovaAutoWorkspaceListItem row = mLibrary.treeRow(sceneId, &found);
    if (!found) {
        // An unknown key leaves the earlier selection in place and tells the log, not the user.
        qWarning("TROVA DUDA scene selection not found: %s", qUtf8Printable(sceneId));
        return;
    }
    if (row.nodeType == QLatin1String(FolderNodeType)) {
        mLibrary.toggleSceneFolder(row.id);
        return;
    }

    using Scene = TrovaAutoStateWords::Scene;
    // Any type other than the continuous one counts as a fragment scene.
    const Scene state =
        row.type == QLatin1String(Continuous) ? Scene::ContinuousSceneSelected : Scene::FragmentSceneSelected;
    mPanels.showSceneTab(row.type);
    mContext.setSelectedScene(selectedOf(row, state));
    if (TrovaAutoCanvasController *canvas = mContext.canvas()) {
        canvas->setSelectedSceneFilter(row.id);
        canvas->selectRouteForDisplay(0);
    }
    // Sent once context and canvas both hold the new scene; the start permission logged below is
    // read after the change for the same reason.
    emit selectionControlsChanged();
    qInfo("TROVA DUDA scene selected for simulation: %s %s startEnabled=%s", qUtf8Printable(row.id),
          qUtf8Printable(TrovaAutoStateWords::word(state)), mContext.runStartAllowed() ? "true" : "false");
    mMessages.appendOperationLog(QStringLiteral("选择场景"), QStringLiteral("operation"), QStringLiteral("完成"),
                                 row.name, QStringLiteral("info"));
    emit editorDataWanted();
    // The lane tool for the ego route belongs to fragment scenes, and a locked scene does not get
    // it.
    if (state == Scene::FragmentSceneSelected && !mContext.sceneEditLocked())
        emit routeToolWanted(QStringLiteral("ego"), QStringLiteral("lane"));
}

// The canvas filter and the context are reset in any case, but the signal goes out only when
// something was selected, so clearing twice notifies once.
void TrovaAutoSceneSelection::clearSceneSelection()
{
    const TrovaAutoSelectedScene before = mContext.selectedScene();
    const bool changed =
        !before.id.isEmpty() || !before.name.isEmpty() || before.state != TrovaAutoStateWords::Scene::NoScene;
    if (TrovaAutoCanvasController *canvas = mContext.canvas())
        canvas->setSelectedSceneFilter(QString());
    mContext.setSelectedScene(TrovaAutoSelectedScene());
    if (!changed)
        return;
    emit selectionControlsChanged();
    qInfo("TROVA DUDA scene selection cleared; simulation controls disabled.");
}

// The selected scene follows its row, found among all scene rows (a search
// that hides it keeps it selected); a scene that is gone, or of the type not
// shown, is no longer selected.
void TrovaAutoSceneSelection::refreshSelectedSceneRow()
{
    const TrovaAutoSelectedScene selected = mContext.selectedScene();
    if (selected.id.isEmpty())
        return;
    const QVector<TrovaAutoWorkspaceListItem> &rows = mLibrary.sceneRows();
    const QString type = mLibrary.sceneTypeFilter();
    // The type must match too: a scene that still exists but belongs to the other type is treated
    // as gone.
    const auto row =
        std::find_if(rows.cbegin(), rows.cend(), [&](const auto &r) { return r.id == selected.id && r.type == type; });
    if (row == rows.cend()) {
        clearSceneSelection();
        return;
    }
    // Takes over the row's new values, such as a changed name, without a signal; the state can
    // stay because it was derived from the type.
    mContext.setSelectedScene(selectedOf(*row, selected.state));
}

// When the committed scene is already selected, the editor's data is asked for again and the
// selection stays untouched.
void TrovaAutoSceneSelection::followCommittedDraft(const QString &sceneKey)
{
    if (sceneKey.isEmpty())
        return;
    if (sceneKey == mContext.selectedSceneId()) {
        emit editorDataWanted();
        return;
    }
    // Clearing first leaves no selected scene, so the route drawing guard in selectScene does not
    // hold back the switch. If selectScene still turns back, nothing is selected.
    clearSceneSelection();
    selectScene(sceneKey);
}

// An active continuous draft wins over the stored scene, so callers see its unsaved state. With no
// such draft and no continuous scene selected, the map is empty.
QVariantMap TrovaAutoSceneSelection::currentContinuousScene() const
{
    if (mContext.continuousDraftActive())
        return mContext.sceneDraft();
    const QString selected = mContext.selectedSceneId();
    if (selected.startsWith(QLatin1String(ContinuousPrefix)))
        return mLibrary.continuousSceneMap(selected);
    return {};
}

// All checks come before the draft is begun, so a refusal there leaves nothing behind. Names are
// compared after trimming, so blanks around a name do not make it a new one.
bool TrovaAutoSceneSelection::beginNewScene(const QString &sceneName, const QString &folderKey)
{
    if (!mContext.service() || !mContext.projectOpen() || mContext.sceneEditLocked()) {
        mMessages.setUserMessage(QStringLiteral("当前不能新建场景。"), Warning);
        return false;
    }
    if (mContext.sceneDraftActive() || mContext.routeDrawingInProgress()) {
        mMessages.setUserMessage(QStringLiteral("已有未完成草稿，请先提交或取消。"), Warning);
        return false;
    }
    const QString name = sceneName.trimmed();
    if (name.isEmpty()) {
        mMessages.setUserMessage(QStringLiteral("请输入场景名称。"), Warning);
        return false;
    }
    if (mLibrary.treeHasSceneNamed(name)) {
        mMessages.setUserMessage(QStringLiteral("场景名称已存在，请换一个。"), Warning);
        return false;
    }
    // An empty folder key is valid and names no folder. A key that is given must yield an id of at
    // least 1; one that yields 0 is refused instead of the scene landing somewhere the user did
    // not choose.
    const qint64 folderId = idOfKey(folderKey, FolderPrefix);
    if (!folderKey.isEmpty() && folderId < 1) {
        const QString message = QStringLiteral("目标场景文件夹标识无效，未建立草稿。");
        mMessages.setUserMessage(message, QStringLiteral("error"));
        mMessages.appendOperationLog(QStringLiteral("新建场景草稿"), Edit, QStringLiteral("失败"), message,
                                     QStringLiteral("error"));
        return false;
    }

    const bool continuous = mLibrary.sceneTypeFilter() == QLatin1String(Continuous);
    const QString title = continuous ? QStringLiteral("新建连续场景草稿") : QStringLiteral("新建片段式场景草稿");
    const TrovaAutoDraftAnswer begun = mDrafts.beginNewDraft(continuous, name, folderId);
    const TrovaAutoHostAnswer &result = begun.answer;
    if (!result.success) {
        mMessages.setUserMessage(result.message, result.level);
        mMessages.appendOperationLog(title, Edit, QStringLiteral("失败"), result.message, result.level);
        return false;
    }

    // A continuous draft ends here without writing the scene list; the user is asked to save it.
    if (continuous) {
        mPanels.setRightTab(QStringLiteral("chain"));
        const QString message = QStringLiteral("连续场景草稿已新建，请保存场景以持久化。");
        mMessages.setUserMessage(message, QStringLiteral("info"));
        mMessages.appendOperationLog(title, Edit, QStringLiteral("完成"), message, QStringLiteral("info"));
        return true;
    }

    // The id is read after the draft has begun, as the draft supplies it.
    const qint64 sceneId = mContext.draftSourceSceneId();
    const TrovaAutoHostAnswer list = TrovaAutoDraftHostCalls::saveSceneListKeeping(*mContext.service(), sceneId);
    // A failed write does not end the method: the scene exists already, so it is still selected
    // and opened.
    if (!list.success) {
        const QString message = QStringLiteral("空白场景已创建，但场景列表写入路网失败：%1").arg(list.message);
        mMessages.setUserMessage(message, QStringLiteral("error"));
        mMessages.appendOperationLog(QStringLiteral("新建片段式场景"), Edit, QStringLiteral("保存失败"), message,
                                     QStringLiteral("error"));
    }
    selectScene(sceneKey(QString(), sceneId));
    mPanels.setRightTab(QStringLiteral("participants"));
    mPanels.setParticipantSubTab(QStringLiteral("ego"));
    emit signalPlanWanted();
    // After a failed write the error must stay as the user's message, so the success text is held
    // back.
    if (list.success)
        mMessages.setUserMessage(result.message, result.level);
    mMessages.appendOperationLog(title, Edit, QStringLiteral("完成"), result.message, result.level);
    emit routeToolWanted(QStringLiteral("ego"), QStringLiteral("lane"));
    // The scene is there and open, but the network's file does not list it:
    // the caller is told so (the dialog stays with the error shown).
    return list.success;
}
