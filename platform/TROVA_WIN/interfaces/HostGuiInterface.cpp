/*
 * Gives access to the main window's menus, tool bars, actions, docks and geometry, asking the
 * window at each call instead of keeping the parts. attach() comes first: without a window the
 * part getters return null, the sizes and positions are zero and the changes do nothing. attach()
 * also connects the window's actions, so that the last one triggered is remembered, and
 * setActionTriggered() writes to the same field. Releasing plug-ins is passed on to the root
 * interface and needs no window.
 */
#include "HostGuiInterface.h"

#include "HostMainWindow.h"
#include "HostWindowParts.h"
#include "RoadNetworkView.h"

#include <QAction>
#include <QDockWidget>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <TrovaInterface.h>

using Menu = HostWindowParts::Menu;
using Bar = HostWindowParts::Bar;

namespace {

// The grid drawGrid() lays under the network: a line every 10 px.
QBrush gridBrush()
{
    // The brush repeats this tile in both directions. Only the top row and the left column are
    // drawn, pixels 0 to 9; drawing the other two edges as well would put two lines side by side
    // at each seam.
    QPixmap tile(10, 10);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    painter.setPen(QColor(225, 225, 225));
    painter.drawLine(0, 0, 9, 0);
    painter.drawLine(0, 0, 0, 9);
    return QBrush(tile);
}

} // namespace

// The root has to be non-null and alive whenever releasePlugins() is called, which uses it without
// a test.
HostGuiInterface::HostGuiInterface(TrovaInterface *root)
    : mRoot(root)
{
}

HostGuiInterface::~HostGuiInterface() = default;

// Whatever action of the window the user triggers is the last one.
void HostGuiInterface::attach(HostMainWindow *window)
{
    mWindow = window;
    // A null window is accepted and leaves the interface without one; there are no actions to
    // connect then.
    if (!window)
        return;
    // Covers the actions the window has at this moment, so the window's parts must be complete
    // before attach(). With the window as context, the connections end when it is destroyed. The
    // lambda writes into this object, which has to be alive whenever an action fires.
    for (QAction *action : window->windowParts().actions())
        QObject::connect(action, &QAction::triggered, window, [this, action] { mTriggered = action; });
}

QMainWindow *HostGuiInterface::mainWindow()
{
    return mWindow;
}

// QWidget's width and height leave out the window's frame.
qreal HostGuiInterface::winWidth()
{
    return mWindow ? mWindow->width() : 0.0;
}

qreal HostGuiInterface::winHeight()
{
    return mWindow ? mWindow->height() : 0.0;
}

// Unlike the size, a top-level window's position includes the frame. With x 100, width 1000 and 8
// px borders, the outer right edge is at 1116, not at 1100.
qreal HostGuiInterface::winX()
{
    return mWindow ? mWindow->x() : 0.0;
}

qreal HostGuiInterface::winY()
{
    return mWindow ? mWindow->y() : 0.0;
}

// Modal over the window (or the parent given), answered by the user.
int HostGuiInterface::execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons,
                                           QWidget *parent)
{
    // Without a window the base class answers.
    if (!mWindow)
        return GuiInterface::execCustomMessageBox(title, text, buttons, parent);
    QMessageBox box(QMessageBox::Information, title, text, buttons, parent ? parent : mWindow.data());
    box.setObjectName(QStringLiteral("hostCustomMessageBox"));
    // exec() runs an event loop of its own: timers and other events go on being handled while this
    // call waits. The result is the standard button chosen.
    return box.exec();
}

QTabWidget *HostGuiInterface::mainTabWidget()
{
    return mWindow ? mWindow->windowParts().tabs() : nullptr;
}

// The factor from logical to device pixels: at 1.5, 100 logical pixels cover 150 device pixels.
// Without a window it is 1.0 and not zero, so a caller may still multiply or divide by it.
qreal HostGuiInterface::screenScaling()
{
    return mWindow ? mWindow->devicePixelRatioF() : 1.0;
}

// QMainWindow makes an empty menu bar when it has none, so null here means that there is no
// window.
QMenuBar *HostGuiInterface::menuBar()
{
    return mWindow ? mWindow->menuBar() : nullptr;
}

// This getter and the menu getters after it differ only in the key they pass to the window's
// parts.
QMenu *HostGuiInterface::fileMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::File) : nullptr;
}

QMenu *HostGuiInterface::viewMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::View) : nullptr;
}

QMenu *HostGuiInterface::netMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::Net) : nullptr;
}

QMenu *HostGuiInterface::editorMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::Editor) : nullptr;
}

QMenu *HostGuiInterface::simuMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::Simu) : nullptr;
}

QMenu *HostGuiInterface::aboutMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::About) : nullptr;
}

QMenu *HostGuiInterface::menu3D()
{
    return mWindow ? mWindow->windowParts().menu(Menu::ThreeD) : nullptr;
}

QMenu *HostGuiInterface::routingMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::Routing) : nullptr;
}

QMenu *HostGuiInterface::pluginMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::Plugin) : nullptr;
}

QMenu *HostGuiInterface::evalMenu()
{
    return mWindow ? mWindow->windowParts().menu(Menu::Eval) : nullptr;
}

// The tool bar getters work like the menu getters, with a key of their own kind.
// checkToolButtons() lists the same six keys, so a new bar has to be added there too if its
// buttons are to be switched with the rest.
QToolBar *HostGuiInterface::fileToolBar()
{
    return mWindow ? mWindow->windowParts().bar(Bar::File) : nullptr;
}

QToolBar *HostGuiInterface::operToolBar()
{
    return mWindow ? mWindow->windowParts().bar(Bar::Oper) : nullptr;
}

QToolBar *HostGuiInterface::netToolBar()
{
    return mWindow ? mWindow->windowParts().bar(Bar::Net) : nullptr;
}

QToolBar *HostGuiInterface::pedestrianToolBar()
{
    return mWindow ? mWindow->windowParts().bar(Bar::Pedestrian) : nullptr;
}

QToolBar *HostGuiInterface::systemToolBar()
{
    return mWindow ? mWindow->windowParts().bar(Bar::System) : nullptr;
}

QToolBar *HostGuiInterface::simuToolBar()
{
    return mWindow ? mWindow->windowParts().bar(Bar::Simu) : nullptr;
}

QToolBar *HostGuiInterface::addToolBar(const QString &name)
{
    // Each call makes a new bar, even for a name already in use. checkToolButtons() does not reach
    // it, since it goes through the fixed keys only.
    return mWindow ? mWindow->addToolBar(name) : nullptr;
}

// Before `before`, or last without it (or when it is no tool bar of the window).
QToolBar *HostGuiInterface::insertToolBar(QToolBar *before, const QString &name)
{
    if (!mWindow)
        return nullptr;
    // A QMainWindow is the parent of its tool bars, so the parent tells whether `before` is one of
    // them. The null test has to come first, as the parent is read from `before`.
    if (!before || before->parentWidget() != mWindow)
        return mWindow->addToolBar(name);
    auto *bar = new QToolBar(name, mWindow);
    mWindow->insertToolBar(before, bar);
    return bar;
}

// On the system tool bar, which holds the host's own settings.
QAction *HostGuiInterface::addWidgetToToolBar(QWidget *pWidget)
{
    if (!mWindow || !pWidget)
        return nullptr;
    // The tool bar takes the widget over. The returned action is the handle for it: to hide or
    // show the widget later, change the action's visibility, not the widget's.
    return mWindow->windowParts().bar(Bar::System)->addWidget(pWidget);
}

void HostGuiInterface::checkToolButtons(bool checked, QAction *pException)
{
    if (!mWindow)
        return;
    // setChecked() emits toggled but not triggered, so switching the buttons here does not change
    // what actionTriggered() returns. The excepted action keeps its state, whatever it is: with
    // `checked` false and a checked exception, the other checkable actions are cleared and that
    // one stays checked.
    for (const Bar bar : {Bar::File, Bar::Oper, Bar::Net, Bar::Pedestrian, Bar::System, Bar::Simu}) {
        for (QAction *action : mWindow->windowParts().bar(bar)->actions()) {
            if (action != pException && action->isCheckable())
                action->setChecked(checked);
        }
    }
}

void HostGuiInterface::checkToolButtons(bool checked)
{
    // Null equals no action of a bar, so none is excepted.
    checkToolButtons(checked, nullptr);
}

// As with the menu bar, QMainWindow makes a status bar on demand.
QStatusBar *HostGuiInterface::statusBar()
{
    return mWindow ? mWindow->statusBar() : nullptr;
}

// Serves the action getters below. Each passes its own method name as the key, which has to agree
// with the name the window's parts keep the action under; the compiler cannot notice a mismatch.
// The lookup is done anew at each call, so the getters follow the window that is attached.
QAction *HostGuiInterface::namedAction(const char *name) const
{
    return mWindow ? mWindow->windowParts().action(QLatin1String(name)) : nullptr;
}

QAction *HostGuiInterface::actionNewFile()
{
    return namedAction("actionNewFile");
}

QAction *HostGuiInterface::actionOpenFile()
{
    return namedAction("actionOpenFile");
}

QAction *HostGuiInterface::actionClose()
{
    return namedAction("actionClose");
}

QAction *HostGuiInterface::actionCloseAll()
{
    return namedAction("actionCloseAll");
}

QAction *HostGuiInterface::actionSave()
{
    return namedAction("actionSave");
}

QAction *HostGuiInterface::actionSaveOther()
{
    return namedAction("actionSaveOther");
}

QAction *HostGuiInterface::actionExit()
{
    return namedAction("actionExit");
}

QAction *HostGuiInterface::actionSelectRectangle()
{
    return namedAction("actionSelectRectangle");
}

QAction *HostGuiInterface::actionCalcDistance()
{
    return namedAction("actionCalcDistance");
}

QAction *HostGuiInterface::actionZoomIn()
{
    return namedAction("actionZoomIn");
}

QAction *HostGuiInterface::actionZoomOut()
{
    return namedAction("actionZoomOut");
}

QAction *HostGuiInterface::actionZoomFullExtent()
{
    return namedAction("actionZoomFullExtent");
}

QAction *HostGuiInterface::actionNullGMapTool()
{
    return namedAction("actionNullGMapTool");
}

QAction *HostGuiInterface::actionPan()
{
    return namedAction("actionPan");
}

QAction *HostGuiInterface::actionRun()
{
    return namedAction("actionRun");
}

QAction *HostGuiInterface::actionStop()
{
    return namedAction("actionStop");
}

QAction *HostGuiInterface::actionPause()
{
    return namedAction("actionPause");
}

QAction *HostGuiInterface::actionBusLine()
{
    return namedAction("actionBusLine");
}

QAction *HostGuiInterface::actionBusStation()
{
    return namedAction("actionBusStation");
}

QAction *HostGuiInterface::actionSignalGroup()
{
    return namedAction("actionSignalGroup");
}

QAction *HostGuiInterface::actionSignalLamp()
{
    return namedAction("actionSignalLamp");
}

QAction *HostGuiInterface::actionVehicleType()
{
    return namedAction("actionVehicleType");
}

QAction *HostGuiInterface::actionVehicleComposition()
{
    return namedAction("actionVehicleComposition");
}

QAction *HostGuiInterface::actionChangeLaneParam()
{
    return namedAction("actionChangeLaneParam");
}

QAction *HostGuiInterface::actionTracingParam()
{
    return namedAction("actionTracingParam");
}

QAction *HostGuiInterface::actionSetInteractionRelationship()
{
    return namedAction("actionSetInteractionRelationship");
}

QAction *HostGuiInterface::actionConfigInteractionParam()
{
    return namedAction("actionConfigInteractionParam");
}

QAction *HostGuiInterface::actionInteractionSetting()
{
    return namedAction("actionInteractionSetting");
}

QAction *HostGuiInterface::actionDetourParam()
{
    return namedAction("actionDetourParam");
}

QAction *HostGuiInterface::actionPedestrianModelParam()
{
    return namedAction("actionPedestrianModelParam");
}

// The key has the same spelling as the method, "Collecter". Changing it here means changing the
// window's name for the action as well.
QAction *HostGuiInterface::actionDrivInfoCollecter()
{
    return namedAction("actionDrivInfoCollecter");
}

QAction *HostGuiInterface::actionQueueCounter()
{
    return namedAction("actionQueueCounter");
}

QAction *HostGuiInterface::actionTravelDetector()
{
    return namedAction("actionTravelDetector");
}

QAction *HostGuiInterface::actionSimuConfig()
{
    return namedAction("actionSimuConfig");
}

QAction *HostGuiInterface::actionEvalPubtrans()
{
    return namedAction("actionEvalPubtrans");
}

QAction *HostGuiInterface::actionSelectAllGLink()
{
    return namedAction("actionSelectAllGLink");
}

QAction *HostGuiInterface::actionSelectAllGConnector()
{
    return namedAction("actionSelectAllGConnector");
}

QAction *HostGuiInterface::actionSelectAllGBusLine()
{
    return namedAction("actionSelectAllGBusLine");
}

QAction *HostGuiInterface::actionSelectAllGDeciPoint()
{
    return namedAction("actionSelectAllGDeciPoint");
}

QAction *HostGuiInterface::actionSelectAllGBusStation()
{
    return namedAction("actionSelectAllGBusStation");
}

QAction *HostGuiInterface::actionDispConfig()
{
    return namedAction("actionDispConfig");
}

QAction *HostGuiInterface::actionPluginManager()
{
    return namedAction("actionPluginManager");
}

QAction *HostGuiInterface::actionPedestrianType()
{
    return namedAction("actionPedestrianType");
}

QAction *HostGuiInterface::actionPedestrianComposition()
{
    return namedAction("actionPedestrianComposition");
}

QAction *HostGuiInterface::actionRectPdArea()
{
    return namedAction("actionRectPdArea");
}

QAction *HostGuiInterface::actionEllipsePdArea()
{
    return namedAction("actionEllipsePdArea");
}

QAction *HostGuiInterface::actionTrianglePdArea()
{
    return namedAction("actionTrianglePdArea");
}

QAction *HostGuiInterface::actionFanShapePdArea()
{
    return namedAction("actionFanShapePdArea");
}

QAction *HostGuiInterface::actionPolygonArea()
{
    return namedAction("actionPolygonArea");
}

QAction *HostGuiInterface::actionSideWalk()
{
    return namedAction("actionSideWalk");
}

QAction *HostGuiInterface::actionCrossWalk()
{
    return namedAction("actionCrossWalk");
}

QAction *HostGuiInterface::actionQueueRegionArea()
{
    return namedAction("actionQueueRegionArea");
}

QAction *HostGuiInterface::actionPedestrianGenerator()
{
    return namedAction("actionPedestrianGenerator");
}

QAction *HostGuiInterface::actionPedestrianPathEndPoint()
{
    return namedAction("actionPedestrianPathEndPoint");
}

QAction *HostGuiInterface::actionPedestrianPath()
{
    return namedAction("actionPedestrianPath");
}

QAction *HostGuiInterface::actionPedestrianDecisionPoint()
{
    return namedAction("actionPedestrianDecisionPoint");
}

QAction *HostGuiInterface::actionPedestrianGateGroup()
{
    return namedAction("actionPedestrianGateGroup");
}

QAction *HostGuiInterface::actionLayer()
{
    return namedAction("actionLayer");
}

QAction *HostGuiInterface::actionStaticObstacle()
{
    return namedAction("actionStaticObstacle");
}

// Only notes the action and does not trigger it. The next action the user triggers replaces it,
// and null clears it.
void HostGuiInterface::setActionTriggered(QAction *pAction)
{
    mTriggered = pAction;
}

// An action connected in attach() is also noted when code calls its trigger(), since that emits
// the same signal as a click.
QAction *HostGuiInterface::actionTriggered()
{
    return mTriggered;
}

void HostGuiInterface::addDockWidgetToMainWindow(Qt::DockWidgetArea area, QDockWidget *dockwidget)
{
    // The window becomes the dock's parent. A dock that is already in the window is moved to the
    // new area.
    if (mWindow && dockwidget)
        mWindow->addDockWidget(area, dockwidget);
}

void HostGuiInterface::removeDockWidgetFromMainWindow(QDockWidget *dockwidget)
{
    // QMainWindow takes the dock out of the layout and hides it but does not delete it. To bring
    // it back, add it again and call show() on it.
    if (mWindow && dockwidget)
        mWindow->removeDockWidget(dockwidget);
}

void HostGuiInterface::drawGrid()
{
    // The grid is a background brush and not a set of drawn items, so a second call only sets an
    // equal brush again. The window may have no network view, in which case nothing happens.
    if (mWindow && mWindow->networkView())
        mWindow->networkView()->setBackgroundBrush(gridBrush());
}

// The host loads no plug-in files: its plug-ins come in through the root
// (loadPluginFromMem), which lets go of them here.
void HostGuiInterface::loadPlugins() { }

// The window is not tested, so plug-ins can still be released after it has gone.
void HostGuiInterface::releasePlugins()
{
    mRoot->releasePlugins();
}
