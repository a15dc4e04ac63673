/*
 * Connects the window's named actions to what they do. wireActions looks each action up in the
 * window's parts, enables it and attaches a lambda. File actions ask for paths in dialogs and then
 * use the loading and saving methods of the window, run actions call the same start, pause and
 * stop commands as the automation tools, and zoom and tool actions act on the view. The parts must
 * exist beforehand, since they are dereferenced during the wiring.
 */
#include "HostMainWindow.h"

#include "RoadNetworkView.h"
#include "TrovaAutoHostProtocol.h"

#include <QAction>
#include <QActionGroup>
#include <QMessageBox>

using namespace TrovaAutoHostProtocol;

// The named actions the host does something for: the file commands, the
// view's tools and zoom, and the run. The others stay disabled (the host has
// no editor or dialog behind them).

namespace {

constexpr qreal ZoomStep = 1.25;

} // namespace

void HostMainWindow::wireActions()
{
    HostWindowParts &parts = *mParts;
    // Returns the action so that a caller can chain setShortcut onto it. The window is the
    // connection's context object, so the lambdas are disconnected when it is destroyed.
    const auto wire = [this, &parts](const char *name, auto slot) {
        QAction *action = parts.action(QLatin1String(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    wire("actionNewFile", [this] { newNetworkFromMenu(); })->setShortcut(QKeySequence::New);
    wire("actionOpenFile", [this] {
        const QString path = askOpenPath();
        if (path.isEmpty())
            return;
        emit signalAutoOpenNetFileSelected();
        const QString error = loadNetwork(path);
        if (!error.isEmpty())
            QMessageBox::warning(this, QStringLiteral("打开路网"), error);
    })->setShortcut(QKeySequence::Open);
    wire("actionSave", [this] {
        saveFromMenu(hasTemporaryPath() ? askSavePath() : mNet.filePath());
    })->setShortcut(QKeySequence::Save);
    wire("actionSaveOther", [this] { saveFromMenu(askSavePath()); })->setShortcut(QKeySequence::SaveAs);
    wire("actionExit", [this] { close(); });
    wire("actionRun", [this] { runFromMenu(startCommand({}, false), QStringLiteral("开始仿真")); });
    // One entry toggles: it asks for the opposite of the current paused state.
    wire("actionPause", [this] { runFromMenu(pauseCommand(!mSimulation.paused()), QStringLiteral("暂停仿真")); });
    wire("actionStop", [this] { runFromMenu(stopCommand(), QStringLiteral("停止仿真")); });
    wire("actionZoomIn", [this] { mView->trovaAutoScaleAt(ZoomStep, mView->viewport()->rect().center()); });
    // The inverse factor lets one step out undo one step in: 1 / 1.25 is 0.8, and 1.25 times 0.8
    // is 1.
    wire("actionZoomOut", [this] { mView->trovaAutoScaleAt(1 / ZoomStep, mView->viewport()->rect().center()); });
    wire("actionZoomFullExtent", [this] { mView->trovaAutoFitNetwork(); });
    wireViewTools();
}

// Pan, select by rectangle, or no tool: one at a time, panning at first, as
// the view starts.
void HostMainWindow::wireViewTools()
{
    // A QActionGroup is exclusive by default, so checking one tool unchecks the others.
    auto *tools = new QActionGroup(this);
    const std::pair<const char *, QGraphicsView::DragMode> modes[] = {
        {"actionPan", QGraphicsView::ScrollHandDrag},
        {"actionSelectRectangle", QGraphicsView::RubberBandDrag},
        {"actionNullGMapTool", QGraphicsView::NoDrag},
    };
    for (const auto &[name, mode] : modes) {
        QAction *action = mParts->action(QLatin1String(name));
        action->setEnabled(true);
        action->setCheckable(true);
        // Sets the mark only; setChecked does not emit triggered, so the view's drag mode is not
        // touched here.
        action->setChecked(mode == QGraphicsView::ScrollHandDrag);
        tools->addAction(action);
        connect(action, &QAction::triggered, this, [this, mode = mode] {
            if (mView)
                mView->setDragMode(mode);
        });
    }
}
