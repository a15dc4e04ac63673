/*
 * Moves the workspace from one selected scene to another and keeps the right tab, the canvas
 * filter, the editor data and the simulation controls in step with it. A request first passes the
 * checks for a running simulation, an open draft and a route being drawn; then an empty id clears
 * the selection, a folder is only opened or closed, and a scene is taken over. The fields are
 * written before the signals go out, so a listener reads the new scene throughout. The continuous
 * scene shown is looked up from the draft first and from the selected id otherwise.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoSceneLibraryKeys.h"

#include <QDebug>

// The selected scene: the one a run starts, the editing panels show and the
// canvas filters its routes to.

using namespace TrovaAutoSceneLibraryKeys;

// True means refused, with the user already told, so the caller only has to return.
bool TrovaAutoWorkspaceController::refuseSceneSwitchDuringRun()
{
    if (!sceneEditLocked())
        return false;
    const QString message = QStringLiteral("仿真进行中，不能切换场景，请先停止仿真");
    setUserMessage(message, QStringLiteral("warning"));
    appendOperationLog(QStringLiteral("场景切换阻止"), QStringLiteral("operation"), QStringLiteral("未执行"), message,
                       QStringLiteral("warning"));
    return true;
}

void TrovaAutoWorkspaceController::selectScene(const QString &sceneId)
{
    // Taken before anything changes; selecting the same scene again passes the run, draft and
    // drawing checks.
    const bool same = sceneId == mSelectedSceneId;
    if (!same && refuseSceneSwitchDuringRun())
        return;
    const qint64 draftSceneId = draftSourceSceneId();
    // The library key of the scene the draft was taken from. Source ids below 1 have no such
    // scene, and the key stays empty.
    const QString draftKey =
        draftSceneId >= 1 ? sceneKey(continuousDraftActive() ? QLatin1String(Continuous) : QString(), draftSceneId)
                          : QString();
    // Moving to the draft's own source scene keeps the draft. Otherwise it has to be discarded
    // first, and if that fails the selection stays where it is.
    if (!same && sceneDraftActive() && sceneId != draftKey) {
        const QString action = sceneId.isEmpty() ? QStringLiteral("select-folder") : QStringLiteral("select-scene");
        if (!discardCleanSceneDraft(action, false, false))
            return;
    }
    // Blocks only when there is a scene to leave; with nothing selected, a scene can still be
    // chosen while a route is drawn.
    if (!same && routeDrawingInProgress() && !mSelectedSceneId.isEmpty()) {
        const QString message = QStringLiteral("正在绘制路径时不能切换场景。");
        setUserMessage(message, QStringLiteral("warning"));
        appendOperationLog(QStringLiteral("场景切换阻止"), QStringLiteral("edit"), QStringLiteral("未执行"), message,
                           QStringLiteral("warning"));
        return;
    }
    if (sceneId.isEmpty()) {
        clearSceneSelection();
        return;
    }
    // Nothing to do for a repeated choice at rest. During a run, a draft or a drawing it goes on
    // and refreshes canvas and panels.
    if (same && !sceneEditLocked() && !sceneDraftActive() && !routeDrawingInProgress())
        return;

    bool found = false;
    const TrovaAutoWorkspaceListItem row = mSceneModel.itemById(sceneId, &found);
    if (!found) {
        qWarning("TROVA DUDA scene selection not found: %s", qUtf8Printable(sceneId));
        return;
    }
    // A folder never becomes the selected scene; the previous selection stays.
    if (row.nodeType == QLatin1String(FolderNodeType)) {
        toggleSceneFolder(row.id);
        return;
    }

    const QString state = row.type == QLatin1String(Continuous) ? QStringLiteral("ContinuousSceneSelected")
                                                                : QStringLiteral("FragmentSceneSelected");
    // The three comparisons must come before the assignments below, which overwrite the old
    // values.
    const bool keyChanged = mSelectedSceneId != row.id;
    const bool nameChanged = mCurrentSceneName != row.name;
    const bool stateChanged = mSceneState != state;
    mSelectedSceneId = row.id;
    mCurrentSceneName = row.name;
    mCurrentSceneType = row.type;
    mCurrentSceneStatus = row.status;
    mCurrentSceneSummary = row.summary;
    mCurrentSceneWarningLevel = row.warningLevel;
    mSceneState = state;
    const QString tab =
        row.type == QLatin1String(Continuous) ? QStringLiteral("chain") : QStringLiteral("participants");
    if (mRightTab != tab) {
        mRightTab = tab;
        emit rightTabChanged();
    }
    if (stateChanged)
        emit sceneStateChanged();
    if (nameChanged)
        emit currentSceneNameChanged();
    if (keyChanged || nameChanged || stateChanged) {
        emit selectedSceneChanged();
        if (keyChanged)
            emit sceneSaveStateChanged();
    }
    // The filter is set before the displayed route is reset with 0.
    if (mCanvasController) {
        mCanvasController->setSelectedSceneFilter(mSelectedSceneId);
        mCanvasController->selectRouteForDisplay(0);
    }
    emit simulationControlsChanged();
    qInfo("TROVA DUDA scene selected for simulation: %s %s startEnabled=%s", qUtf8Printable(mSelectedSceneId),
          qUtf8Printable(mSceneState), simulationStartEnabled() ? "true" : "false");
    appendOperationLog(QStringLiteral("选择场景"), QStringLiteral("operation"), QStringLiteral("完成"), row.name,
                       QStringLiteral("info"));
    refreshEditorData();
    // Comes after refreshEditorData, and not for a continuous scene or while editing is locked.
    if (state == QLatin1String("FragmentSceneSelected") && !sceneEditLocked())
        startRouteCreation(QStringLiteral("ego"), QStringLiteral("lane"), false);
}

void TrovaAutoWorkspaceController::clearSceneSelection()
{
    // Worked out before the fields are emptied, or the signals below would never be sent.
    const bool changed =
        !mSelectedSceneId.isEmpty() || !mCurrentSceneName.isEmpty() || mSceneState != QLatin1String("NoScene");
    mSelectedSceneId.clear();
    mCurrentSceneName.clear();
    mCurrentSceneType.clear();
    mCurrentSceneStatus.clear();
    mCurrentSceneSummary.clear();
    mCurrentSceneWarningLevel.clear();
    // Done even when nothing was selected, so the canvas cannot keep an old filter.
    if (mCanvasController)
        mCanvasController->setSelectedSceneFilter(QString());
    if (mSceneState != QLatin1String("NoScene")) {
        mSceneState = QStringLiteral("NoScene");
        emit sceneStateChanged();
    }
    if (!changed)
        return;
    emit currentSceneNameChanged();
    emit selectedSceneChanged();
    emit sceneSaveStateChanged();
    emit simulationControlsChanged();
    qInfo("TROVA DUDA scene selection cleared; simulation controls disabled.");
}

// The first scene with this id wins; an unknown id gives an empty map.
QVariantMap TrovaAutoWorkspaceController::continuousSceneMap(const QString &key) const
{
    for (const QVariant &value : mContinuousSceneItems) {
        const QVariantMap scene = value.toMap();
        if (itemValue(scene, Item::Id).toString() == key)
            return scene;
    }
    return {};
}

QVariantMap TrovaAutoWorkspaceController::currentContinuousScene() const
{
    // The draft goes before the stored scene, so the caller sees edits that are not committed yet.
    if (continuousDraftActive())
        return mSceneDraftData;
    if (mSelectedSceneId.startsWith(QLatin1String(ContinuousPrefix)))
        return continuousSceneMap(mSelectedSceneId);
    return {};
}
