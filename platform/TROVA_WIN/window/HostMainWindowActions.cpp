/*
 * Connects the frame's named actions to the window's work and adds the speed choices to the
 * Simulation menu. buildMenus is the entry and needs mParts and mServer to exist, since the wiring
 * looks actions up in the first and takes the run commands from the second. A triggered file
 * action goes through the window's file methods, a view action to mView, and a run or speed action
 * to the run commands, whose answer runFromMenu checks. The speed actions are also kept in
 * mSpeedActions, so that checkSpeed can move the mark later.
 */
#include "HostMainWindow.h"

#include "HostCommandServer.h"
#include "HostRunCommands.h"
#include "RoadNetworkView.h"
#include "TrovaAutoHostProtocol.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>

using namespace TrovaAutoHostProtocol;

// The named actions the host does something for: the file commands, the
// view's tools and zoom, and the run with its speeds. The others stay
// disabled (the host has no editor or dialog behind them).

namespace {

// Zooming out uses the inverse, 1 / 1.25 = 0.8, so one step in and one step out give the old scale
// again.
constexpr qreal ZoomStep = 1.25;

// The speeds the workbench offers, and so the Simulation menu.
const int Multipliers[] = {1, 2, 5, 10, 20, 50, 100, 1000};

// Both the menu's label and what checkSpeed compares by: 5 gives "5 倍". The two uses must keep the
// same form, or no speed would be marked.
QString speedText(int multiplier)
{
    return QStringLiteral("%1 倍").arg(multiplier);
}

} // namespace

void HostMainWindow::buildMenus()
{
    wireActions();
    buildRunMenu();
}

void HostMainWindow::wireActions()
{
    HostWindowParts &parts = *mParts;
    // The name must be one of the frame's action names: parts.action answers null for another, and
    // the next line uses the result unchecked. The action is returned so that a shortcut can be
    // chained on.
    const auto wire = [this, &parts](const char *name, auto slot) {
        QAction *action = parts.action(QLatin1String(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    wire("actionNewFile", [this] { newNetworkFromMenu(); })->setShortcut(QKeySequence::New);
    wire("actionOpenFile", [this] {
        const QString path = chooseNetworkToOpen();
        if (path.isEmpty())
            return;
        const QString error = loadNetwork(path);
        if (!error.isEmpty())
            QMessageBox::warning(this, QStringLiteral("打开路网"), error);
    })->setShortcut(QKeySequence::Open);
    wire("actionSave", [this] {
        // A network under a temporary name has no file the user chose, so a plain save asks for
        // the path as "save as" does.
        saveFromMenu(mSession.hasTemporaryPath() ? chooseSavePath() : mSession.net().filePath());
    })->setShortcut(QKeySequence::Save);
    wire("actionSaveOther", [this] { saveFromMenu(chooseSavePath()); })->setShortcut(QKeySequence::SaveAs);
    wire("actionExit", [this] { close(); });
    HostRunCommands &runs = mServer->runs();
    wire("actionRun", [this, &runs] { runFromMenu(runs.start({}, false), QStringLiteral("开始仿真")); });
    // The state is read when the action fires, and its opposite is passed, so the one action both
    // pauses and continues.
    wire("actionPause",
         [this, &runs] { runFromMenu(runs.pause(!mSession.simulation().paused()), QStringLiteral("暂停仿真")); });
    wire("actionStop", [this, &runs] { runFromMenu(runs.stop(), QStringLiteral("停止仿真")); });
    wire("actionZoomIn", [this] { mView->trovaAutoScaleAt(ZoomStep, mView->viewport()->rect().center()); });
    wire("actionZoomOut", [this] { mView->trovaAutoScaleAt(1 / ZoomStep, mView->viewport()->rect().center()); });
    wire("actionZoomFullExtent", [this] { mView->trovaAutoFitNetwork(); });
    wireViewTools();
}

// Pan, select by rectangle, or no tool: one at a time, panning at first, as
// the view starts.
void HostMainWindow::wireViewTools()
{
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
        // Setting the mark from code does not emit triggered, so the view's drag mode is not
        // touched here.
        action->setChecked(mode == QGraphicsView::ScrollHandDrag);
        tools->addAction(action);
        // The mode is copied under its own name because a structured binding cannot be captured
        // directly in C++17.
        connect(action, &QAction::triggered, this, [this, mode = mode] {
            if (mView)
                mView->setDragMode(mode);
        });
    }
}

// The run actions are wired with the others; the Simulation menu adds the
// speeds.
void HostMainWindow::buildRunMenu()
{
    QMenu *speed = mParts->menu(HostWindowParts::Menu::Simu)->addMenu(QStringLiteral("仿真倍速"));
    auto *speeds = new QActionGroup(speed);
    for (int multiplier : Multipliers) {
        QAction *action = speed->addAction(speedText(multiplier), this, [this, multiplier] {
            runFromMenu(mServer->runs().setSpeed(multiplier), QStringLiteral("仿真倍速"));
        });
        action->setCheckable(true);
        action->setChecked(multiplier == mSession.simulation().multiplier());
        speeds->addAction(action);
        mSpeedActions.append(action);
    }
}

// Marking an action here does not emit triggered, so following the run's speed does not send the
// speed command again. A multiplier outside the menu's list, such as 3, leaves no speed marked.
void HostMainWindow::checkSpeed(int multiplier)
{
    for (QAction *action : qAsConst(mSpeedActions))
        action->setChecked(action->text() == speedText(multiplier));
}

// The command has already run when this is called, as its answer is the argument. An answer
// without the success key reads as false and so counts as a failure.
void HostMainWindow::runFromMenu(const QVariantMap &answer, const QString &title)
{
    if (!answer.value(QLatin1String(Answer::Success)).toBool())
        QMessageBox::warning(this, title, answer.value(QLatin1String(Answer::Message)).toString());
}
