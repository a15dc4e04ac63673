/*
 * Holds the view and platform state of the workspace and checks requests to change it before
 * anything is stored. Points already drawn for a route tie the parts together: they hold the right
 * panel in place and count as unsaved work, which in turn stops a switch to the compatibility
 * window. A platform change goes through the project open service first, and the stored value and
 * its signal follow only on success. Coming back requests a network validation, which waits for
 * the event loop so that several requests end in one run.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoLogFlag.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneLibraryKeys.h"

#include <QTimer>

// The tabs, the switch between the workbench and the host's compatibility
// window, the link to the canvas controller, the deferred network-dependency
// validation and the unsaved-scene gate's diagnostics.

namespace {

// setActivePlatform accepts exactly these two spellings and refuses any other string with a
// warning.
const QString AutoPlatform = QStringLiteral("AutoActive");
const QString CompatPlatform = QStringLiteral("CorvexCompatActive");

} // namespace

// An unknown name is refused, the current tab only refreshes the canvas modes, and a different tab
// is stored and signalled.
void TrovaAutoWorkspaceController::setRightTab(const QString &rightTab)
{
    static const QStringList tabs{QStringLiteral("attrs"),    QStringLiteral("participants"),
                                  QStringLiteral("elements"), QStringLiteral("monitor"),
                                  QStringLiteral("chain"),    QStringLiteral("startend")};
    if (!tabs.contains(rightTab)) {
        qWarning("Invalid TROVA DUDA workspace right tab: %s", qUtf8Printable(rightTab));
        return;
    }
    // True for each target except participants, whatever the current tab is, so a drawing in
    // progress also blocks a move from attrs to chain.
    const bool leavesParticipants = rightTab != QLatin1String("participants");
    if (rightTab == mRightTab) {
        // An armed drawing tool without points gives way to the other panel.
        if (!mCanvasController)
            return;
        if (leavesParticipants && mCanvasController->routeCreationActive() && !routeDrawingInProgress())
            mCanvasController->cancelRouteCreation();
        // The binding mode also depends on the element sub tab, so it is worked out again although
        // the right tab stays the same.
        updateSignalLampBindingMode();
        return;
    }
    // Tested before anything is stored, so a blocked switch leaves both the tab and the drawn
    // points as they were.
    if (routeDrawingInProgress() && leavesParticipants) {
        const QString message = QStringLiteral("正在绘制路径时不能切换面板。");
        setUserMessage(message, QStringLiteral("warning"));
        appendOperationLog(QStringLiteral("面板切换阻止"), QStringLiteral("edit"), QStringLiteral("未执行"), message,
                           QStringLiteral("warning"));
        return;
    }
    // A draft with points has already returned above, so this cancels only a tool that has none
    // yet.
    if (mCanvasController && leavesParticipants && mCanvasController->routeCreationActive())
        mCanvasController->cancelRouteCreation();
    mRightTab = rightTab;
    // Directly connected slots run before the binding mode is refreshed and still find the canvas
    // in its old mode.
    emit rightTabChanged();
    if (mCanvasController)
        updateSignalLampBindingMode();
}

// Right clicks bind signal lamps while the signal elements are open.
void TrovaAutoWorkspaceController::updateSignalLampBindingMode()
{
    // Needs a canvas to be set, because the pointer is used without a test; the callers here test
    // it first.
    mCanvasController->setSignalLampBindingModeActive(mRightTab == QLatin1String("elements")
                                                      && mElementSubTab == QLatin1String("signal"));
}

void TrovaAutoWorkspaceController::setMonitorTab(const QString &monitorTab)
{
    static const QStringList tabs{QStringLiteral("summary"),       QStringLiteral("metrics"),
                                  QStringLiteral("events"),        QStringLiteral("vehicles"),
                                  QStringLiteral("communication"), QStringLiteral("evaluation")};
    if (!tabs.contains(monitorTab)) {
        qWarning("Invalid TROVA DUDA monitor tab: %s", qUtf8Printable(monitorTab));
        return;
    }
    // A repeated value emits nothing, so a view that writes the value back on the signal causes no
    // loop.
    if (monitorTab == mMonitorTab)
        return;
    mMonitorTab = monitorTab;
    emit monitorTabChanged();
}

// The busy, unsaved and draft guards apply only on the way to the compatibility window; a return
// goes straight to the service.
void TrovaAutoWorkspaceController::setActivePlatform(const QString &activePlatform)
{
    if (activePlatform != AutoPlatform && activePlatform != CompatPlatform) {
        qWarning("Invalid TROVA DUDA workspace platform: %s", qUtf8Printable(activePlatform));
        return;
    }
    const bool toCompat = activePlatform == CompatPlatform;
    // Without a service there is nothing to compare, so this counts as in sync. If the window
    // disagrees with the stored platform, the switch runs even for the same value: with AutoActive
    // stored and the window still active, a request for AutoActive reaches switchPlatform.
    const bool inSync = !mProjectOpenService || mProjectOpenService->compatibilityWindowActive() == toCompat;
    if (mActivePlatform == activePlatform && inSync)
        return;

    const QString title = QStringLiteral("平台切换");
    const QString category = QStringLiteral("operation");
    if (toCompat) {
        if (mFileCommandBusy) {
            const QString message = QStringLiteral("文件命令处理中，暂不能切换平台。");
            appendOperationLog(title, category, QStringLiteral("未执行"), message, QStringLiteral("warning"));
            setUserMessage(message, QStringLiteral("warning"));
            return;
        }
        if (sceneWorkUnsaved()) {
            // The blocked-toast decision makes the gate set its own general message. The platform
            // text is set after it and has to stay last to be the one that remains.
            reportUnsavedGate(QStringLiteral("scene"), QStringLiteral("platformSwitch"),
                              QStringLiteral("blocked-toast"));
            const QString message = QStringLiteral("未保存的场景不能切换到 CORVEX，请先保存或取消保存场景");
            appendOperationLog(title, category, QStringLiteral("未执行"), message, QStringLiteral("warning"));
            setUserMessage(message, QStringLiteral("warning"));
            return;
        }
        // Only a draft without unsaved work gets this far. If it cannot be discarded, the switch
        // ends with the platform unchanged.
        if (sceneDraftActive() && !discardCleanSceneDraft(QStringLiteral("platform-switch"), true, false))
            return;
    }

    QString error;
    bool switched = true;
    if (mProjectOpenService) {
        // The error text has two uses: on failure it is the reason shown, and on success a filled
        // text means that some restore steps did not complete.
        switched = mProjectOpenService->switchPlatform(toCompat, &error);
        if (!switched && error.isEmpty())
            error = QStringLiteral("CORVEX 兼容窗口切换失败。");
    } else if (toCompat) {
        // Only the way out needs the service. A return without one succeeds and just changes the
        // stored value.
        switched = false;
        error = QStringLiteral("CORVEX 兼容窗口服务不可用，无法切换。");
    }
    if (!switched) {
        appendOperationLog(title, category, QStringLiteral("失败"), error, QStringLiteral("error"));
        setUserMessage(error, QStringLiteral("error"));
        return;
    }

    // A failed switch has returned by now, so the old platform stays stored and no signal is sent
    // for it.
    mActivePlatform = activePlatform;
    emit activePlatformChanged();

    // A return claims a save only when the service made one.
    QString message;
    // The first match wins: a running simulation is reported ahead of incomplete restore steps,
    // and those ahead of the automatic save.
    if (toCompat)
        message = QStringLiteral("已切换到 CORVEX 工作台，可通过返回条或 Ctrl+Tab 回到 TROVA DUDA。");
    else if (mSimulationState != QLatin1String("SimIdle"))
        message = QStringLiteral("已返回 TROVA DUDA 工作台，仿真仍在运行。");
    else if (!error.isEmpty())
        message = QStringLiteral("已返回 TROVA DUDA 工作台，但部分恢复操作未完成：%1").arg(error);
    else if (mProjectOpenService && mProjectOpenService->networkSavedOnReturn())
        message = QStringLiteral("已返回 TROVA DUDA 工作台，路网已自动保存。");
    else
        message = QStringLiteral("已返回 TROVA DUDA 工作台。");
    // The level depends on the error text alone, not on the message chosen above. A return with a
    // running simulation and a filled error shows the simulation text as a warning.
    const QString level = error.isEmpty() ? QStringLiteral("info") : QStringLiteral("warning");
    appendOperationLog(title, category, error.isEmpty() ? QStringLiteral("完成") : QStringLiteral("部分完成"), message,
                       level);
    setUserMessage(message, level);

    if (!toCompat) {
        // Must be set before the call below, which returns at once when no validation is
        // requested.
        mValidationRequested = true;
        scheduleNetworkDependencyValidation();
    }
}

void TrovaAutoWorkspaceController::togglePlatform()
{
    // The guards of setActivePlatform still apply, so the platform can be the same after a toggle.
    setActivePlatform(mActivePlatform == AutoPlatform ? CompatPlatform : AutoPlatform);
}

// Moves the link to another canvas and hands it the state already held here: scene draft, manual
// drive flags and signal lamps. Null only detaches the old canvas.
void TrovaAutoWorkspaceController::setCanvasController(TrovaAutoCanvasController *canvas)
{
    if (mCanvasController == canvas)
        return;
    // Null for signal and slot removes every connection from the old canvas to this object, so its
    // late events no longer arrive here.
    if (mCanvasController)
        disconnect(mCanvasController, nullptr, this, nullptr);
    // Stored before the state is handed over, because updateSignalLampBindingMode works through
    // this field.
    mCanvasController = canvas;
    if (canvas) {
        loadSimulationConfig();
        canvas->setSceneDraft(mSceneDraftData);
        using Canvas = TrovaAutoCanvasController;
        using Self = TrovaAutoWorkspaceController;
        connect(canvas, &Canvas::routeDraftChanged, this, &Self::simulationControlsChanged);
        connect(canvas, &Canvas::runtimeVehicleMetricRequested, this, &Self::showRuntimeVehicleMetric);
        connect(canvas, &Canvas::routePointRequested, this, &Self::handleCanvasRoutePoint);
        connect(canvas, &Canvas::routePointRejected, this, &Self::handleCanvasRoutePointRejected);
        connect(canvas, &Canvas::obstacleMoveRequested, this, &Self::handleCanvasObstacleMove);
        connect(canvas, &Canvas::manualDrivePointRequested, this, &Self::placeManualDriveVehicle);
        connect(canvas, &Canvas::manualDriveKeyChanged, this, &Self::sendManualDriveKey);
        connect(canvas, &Canvas::manualDriveCancelRequested, this, &Self::cancelManualDriveFromCanvas);
        connect(canvas, &Canvas::manualDriveFocusLost, this, &Self::neutralizeManualDriveFromCanvas);
        // Missing keys read as false, so an empty state turns placement and input off. Placement
        // needs both available and placementArmed, while inputEnabled is passed on without regard
        // to available.
        const bool available = mManualDriveState.value(QStringLiteral("available")).toBool();
        canvas->setManualDrivePlacementMode(available
                                                && mManualDriveState.value(QStringLiteral("placementArmed")).toBool(),
                                            mManualDriveState.value(QStringLiteral("inputEnabled")).toBool());
        canvas->setSignalLampBindingItems(mSignalPlanSummary.value(QStringLiteral("lamps")).toList());
        updateSignalLampBindingMode();
    }
    // Also sent when the canvas is removed, since routeDrawingInProgress is false from then on.
    emit simulationControlsChanged();
}

bool TrovaAutoWorkspaceController::routeDrawingInProgress() const
{
    // Points decide, not the tool: an armed tool without points is not a drawing in progress, and
    // neither is a missing canvas.
    return mCanvasController && mCanvasController->hasRouteDraftPoints();
}

bool TrovaAutoWorkspaceController::sceneWorkUnsaved() const
{
    // Drawn route points make the work unsaved even when the scene itself is in neither of the two
    // states tested here.
    const QString saveState = sceneSaveState();
    return saveState == QLatin1String("SceneNew") || saveState == QLatin1String("SceneDirty")
           || routeDrawingInProgress();
}

void TrovaAutoWorkspaceController::scheduleNetworkDependencyValidation()
{
    // Merges requests: three calls within one handler queue a single validation, because the
    // second and third find it already scheduled.
    if (mValidationScheduled || !mValidationRequested)
        return;
    mValidationScheduled = true;
    // A zero delay runs this after control returns to the event loop, when the caller has finished
    // its changes. With this as context, the call is dropped if the controller is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before validating, so that a request made during the validation can queue
        // another run.
        mValidationScheduled = false;
        validateNetworkDependencies();
    });
}

// True means the feature has the wanted value on return; false means it stays on because the
// filter could not leave the continuous type.
bool TrovaAutoWorkspaceController::setContinuousSceneFeatureEnabled(bool enabled)
{
    if (enabled == mContinuousSceneFeatureEnabled)
        return true;
    if (!enabled && mSceneTypeFilter == QLatin1String(TrovaAutoSceneLibraryKeys::Continuous)) {
        setSceneTypeFilter(QLatin1String(TrovaAutoSceneLibraryKeys::Fragment));
        // The filter is read back to learn whether the change was accepted. If it was not, the
        // feature must stay on, or the active filter would name a disabled type.
        if (mSceneTypeFilter != QLatin1String(TrovaAutoSceneLibraryKeys::Fragment))
            return false;
    }
    mContinuousSceneFeatureEnabled = enabled;
    emit continuousSceneFeatureEnabledChanged();
    qInfo("TROVA DUDA continuous scene feature changed for current process: %s", enabled ? "true" : "false");
    return true;
}

// Changes the text only; the flag that holds back a platform switch is separate, though this
// signal covers the text too.
void TrovaAutoWorkspaceController::setFileCommandBusyText(const QString &text)
{
    if (mFileCommandBusyText == text)
        return;
    mFileCommandBusyText = text;
    emit fileCommandBusyChanged();
}

// Reports a decision but enforces nothing, so the caller has to stop the action itself. Decisions
// other than blocked-toast only reach the debug log.
void TrovaAutoWorkspaceController::reportUnsavedGate(const QString &scope, const QString &action,
                                                     const QString &decision)
{
    if (decision == QLatin1String("blocked-toast"))
        setUserMessage(QStringLiteral("当前场景未保存，请先保存或取消保存场景。"), QStringLiteral("warning"));
    // One pass fills the nine placeholders; the project state follows.
    const QString line = QStringLiteral("scope=%1 action=%2 decision=%3 scene=%4 sceneState=%5 draftActive=%6 "
                                        "draftDirty=%7 historyDirty=%8 routePoints=%9")
                             .arg(scope, action, decision, mSelectedSceneId, sceneSaveState(), TrovaAutoLogFlag::digit(sceneDraftActive()),
                                  TrovaAutoLogFlag::digit(sceneDraftDirty()), TrovaAutoLogFlag::digit(selectedSceneDirty()),
                                  QString::number(mCanvasController ? mCanvasController->routeDraftPointCount() : 0))
                         + QStringLiteral(" projectState=") + mProjectState;
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("scene.unsaved-gate"), line);
}

// Highlights a route of the network, named "<type>:<id>", on the canvas.
void TrovaAutoWorkspaceController::selectWorkspaceObject(const QString &objectId, const QString &objectType,
                                                         const QString &)
{
    if (objectId.isEmpty())
        return;
    // Takes what follows the last colon: "obstacle:12" gives 12. Without a colon the index is -1,
    // so the whole text is read and "12" works too. Text that is no number gives 0, which is
    // refused below.
    const qlonglong number = objectId.mid(objectId.lastIndexOf(QLatin1Char(':')) + 1).toLongLong();
    static const QStringList routeTypes{QStringLiteral("singleRouting"), QStringLiteral("pedestrianPath"),
                                        QStringLiteral("obstacle")};
    if (routeTypes.contains(objectType) && number > 0 && mCanvasController)
        mCanvasController->selectRouteForDisplay(number);
}
