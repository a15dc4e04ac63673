/*
 * Keeps which panel and sub-tabs the workspace shows and guards the changes between them. The
 * setters turn down unknown names, do nothing or little for the current tab, and otherwise store
 * the new one before they signal it. Right, participant and element tabs are also tied to the
 * canvas: a route being drawn can block a change, while an armed drawing tool without points is
 * cancelled by it. The right tab and the element tab together decide whether the canvas binds
 * signal lamps. Run state changes from the context move the tabs through the same setters.
 */
#include "TrovaAutoWorkspacePanels.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

namespace {

bool isParticipantKind(const QString &kind)
{
    return kind == QLatin1String("ego") || kind == QLatin1String("motor") || kind == QLatin1String("nonmotor")
           || kind == QLatin1String("pedestrian");
}

} // namespace

TrovaAutoWorkspacePanels::TrovaAutoWorkspacePanels(TrovaAutoWorkspaceContext &context,
                                                   TrovaAutoWorkspaceMessages &messages)
    : mContext(context)
    , mMessages(messages)
{
    // Run changes arrive through this signal, so the tabs follow a run whichever area started or
    // ended it.
    connect(&context, &TrovaAutoWorkspaceContext::runStateChanged, this, &TrovaAutoWorkspacePanels::followRunState);
}

void TrovaAutoWorkspacePanels::setRightTab(const QString &rightTab)
{
    static const QStringList tabs{QStringLiteral("attrs"),    QStringLiteral("participants"),
                                  QStringLiteral("elements"), QStringLiteral("monitor"),
                                  QStringLiteral("chain"),    QStringLiteral("startend")};
    if (!tabs.contains(rightTab)) {
        qWarning("Invalid TROVA DUDA workspace right tab: %s", qUtf8Printable(rightTab));
        return;
    }
    TrovaAutoCanvasController *canvas = mContext.canvas();
    const bool leavesParticipants = rightTab != QLatin1String("participants");
    // Choosing the current tab again emits nothing, but still brings the canvas into line with it.
    if (rightTab == mRightTab) {
        // An armed drawing tool without points gives way to the other panel.
        if (!canvas)
            return;
        if (leavesParticipants && canvas->routeCreationActive() && !mContext.routeDrawingInProgress())
            canvas->cancelRouteCreation();
        updateSignalLampBindingMode();
        return;
    }
    // Must come before the cancel below: a route in progress refuses the change and keeps its
    // points, and what is left to cancel is an armed tool. Going to "participants" is let through
    // even while drawing.
    if (mContext.routeDrawingInProgress() && leavesParticipants) {
        const QString message = QStringLiteral("正在绘制路径时不能切换面板。");
        mMessages.setUserMessage(message, QStringLiteral("warning"));
        mMessages.appendOperationLog(QStringLiteral("面板切换阻止"), QStringLiteral("edit"), QStringLiteral("未执行"),
                                     message, QStringLiteral("warning"));
        return;
    }
    if (canvas && leavesParticipants && canvas->routeCreationActive())
        canvas->cancelRouteCreation();
    // Stored before the signal and before updateSignalLampBindingMode, which reads it.
    mRightTab = rightTab;
    emit rightTabChanged();
    if (canvas)
        updateSignalLampBindingMode();
}

void TrovaAutoWorkspacePanels::showSceneTab(const QString &sceneType)
{
    // Sets the tab directly, without the drawing check and the tool cancelling of setRightTab.
    // Every type but the continuous one leads to the participants panel.
    const QString tab = sceneType == QLatin1String(TrovaAutoSceneLibraryKeys::Continuous)
                            ? QStringLiteral("chain")
                            : QStringLiteral("participants");
    if (mRightTab == tab)
        return;
    mRightTab = tab;
    emit rightTabChanged();
}

void TrovaAutoWorkspacePanels::showMonitor(const QString &monitorTab)
{
    // The two steps are independent: if a drawing blocks the right tab, the monitor tab is still
    // changed and is found there later.
    setRightTab(QStringLiteral("monitor"));
    setMonitorTab(monitorTab);
}

// Needs a canvas, so callers test for one first. Binding is on for the pair "elements" and
// "signal" and off for any other, which is why a change of either tab has to end here.
void TrovaAutoWorkspacePanels::updateSignalLampBindingMode()
{
    mContext.canvas()->setSignalLampBindingModeActive(mRightTab == QLatin1String("elements")
                                                      && mElementSubTab == QLatin1String("signal"));
}

void TrovaAutoWorkspacePanels::setMonitorTab(const QString &monitorTab)
{
    static const QStringList tabs{QStringLiteral("summary"),       QStringLiteral("metrics"),
                                  QStringLiteral("events"),        QStringLiteral("vehicles"),
                                  QStringLiteral("communication"), QStringLiteral("evaluation")};
    if (!tabs.contains(monitorTab)) {
        qWarning("Invalid TROVA DUDA monitor tab: %s", qUtf8Printable(monitorTab));
        return;
    }
    // The monitor tabs do not touch the canvas, so a route being drawn does not hold them back.
    if (monitorTab == mMonitorTab)
        return;
    mMonitorTab = monitorTab;
    emit monitorTabChanged();
}

void TrovaAutoWorkspacePanels::setParticipantSubTab(const QString &participantSubTab)
{
    if (!isParticipantKind(participantSubTab)) {
        qWarning("Invalid TROVA DUDA participant edit tab: %s", qUtf8Printable(participantSubTab));
        return;
    }
    if (participantSubTab == mParticipantSubTab)
        return;
    TrovaAutoCanvasController *canvas = mContext.canvas();
    // The kind of the route being drawn may still be chosen: during an "ego" route, "ego" passes
    // and "motor" is refused.
    if (mContext.routeDrawingInProgress() && canvas->routeDraftKind() != participantSubTab) {
        mMessages.setUserMessage(QStringLiteral("正在绘制路径时不能切换参与者。"), QStringLiteral("warning"));
        return;
    }
    // A tool armed for another kind would draw for a participant no longer shown, so it is
    // cancelled; one armed for the chosen kind stays.
    if (canvas && canvas->routeCreationActive() && canvas->routeDraftKind() != participantSubTab)
        canvas->cancelRouteCreation();
    mParticipantSubTab = participantSubTab;
    emit participantSubTabChanged();
}

// Any route being drawn keeps the element tab, whatever its kind; the same
// tab again gives an armed tool without points up and binds lamps anew.
void TrovaAutoWorkspacePanels::setElementSubTab(const QString &elementSubTab)
{
    if (elementSubTab != QLatin1String("signal") && elementSubTab != QLatin1String("obstacle")
        && elementSubTab != QLatin1String("trigger")) {
        qWarning("Invalid TROVA DUDA element edit tab: %s", qUtf8Printable(elementSubTab));
        return;
    }
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (elementSubTab == mElementSubTab) {
        if (!canvas)
            return;
        // The test for points spares a route already begun, since pressing its own tab again
        // should not discard it.
        if (canvas->routeCreationActive() && !canvas->hasRouteDraftPoints())
            canvas->cancelRouteCreation();
        updateSignalLampBindingMode();
        return;
    }
    if (mContext.routeDrawingInProgress()) {
        mMessages.setUserMessage(QStringLiteral("正在绘制路径时不能切换场景元素。"), QStringLiteral("warning"));
        return;
    }
    if (canvas && canvas->routeCreationActive())
        canvas->cancelRouteCreation();
    // The new value has to be in place before the binding mode is worked out from it below.
    mElementSubTab = elementSubTab;
    emit elementSubTabChanged();
    if (canvas)
        updateSignalLampBindingMode();
}

// A run that begins shows the monitor's metrics; one that ends the scene's
// panel.
void TrovaAutoWorkspacePanels::followRunState(TrovaAutoStateWords::Run previous, TrovaAutoStateWords::Run current)
{
    using Run = TrovaAutoStateWords::Run;
    // Only the steps out of and into SimIdle move the tabs; a change between two other states
    // leaves the user's choice alone.
    if (previous == Run::SimIdle && TrovaAutoStateWords::isRun(current)) {
        // The sub-tab is set first, so the monitor already stands on its metrics when the right
        // tab turns to it.
        setMonitorTab(QStringLiteral("metrics"));
        setRightTab(QStringLiteral("monitor"));
    } else if (previous != Run::SimIdle && current == Run::SimIdle) {
        setMonitorTab(QStringLiteral("metrics"));
        // The scene type is read when the run ends, not when it began. As this goes through
        // setRightTab, a route in progress blocks the move to "chain" but not the one to
        // "participants".
        setRightTab(mContext.selectedScene().type == QLatin1String(TrovaAutoSceneLibraryKeys::Continuous)
                        ? QStringLiteral("chain")
                        : QStringLiteral("participants"));
    }
}
