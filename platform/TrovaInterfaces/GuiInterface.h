/*
 * Gives scripts a table of virtual functions for reaching the host's window, with neutral bodies,
 * so that a plain object can be made and called where no window exists. A derived class replaces
 * the functions it supports, and a call through a base pointer then reaches its version; the
 * others keep their defaults. The class has no data members, so it remembers nothing between
 * calls. The order of the virtual functions is part of the binary interface: inserting one shifts
 * the table slots of those after it, and everything compiled against the header must then be
 * rebuilt.
 */
#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QMessageBox>
#include <QString>
#include <Qt>
// Forward declarations are enough because these types appear here only as pointers. Code that
// calls into a returned object must include its Qt header itself. QMessageBox is included in full
// because its nested StandardButtons type is passed by value.
class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QWidget;
// The host's main window as scripts reach it: the window, its menus, tool
// bars, status bar and docks, its message box, its actions and its plug-ins.
// Made elsewhere than by the host, it has none of them: the getters answer
// null, the geometry 0 and the scaling 1, and the changes do nothing. The
// destructor is virtual so that an object a script made is deleted whole
// wherever it is deleted from.
class TROVAINTERFACES_EXPORT GuiInterface
{
public:
    GuiInterface();
    // As the first virtual function without an inline body, it decides under the Itanium C++ ABI
    // which object file holds the class's virtual table; keeping its definition in the source file
    // keeps that table in the library.
    virtual ~GuiInterface();

    // Null can still be passed on as a widget's parent: Qt then makes a top-level widget, which no
    // parent will delete.
    virtual QMainWindow *mainWindow() { return nullptr; }
    // Zero is also a legal window position, so winX() and winY() cannot tell a missing window from
    // one at the origin; mainWindow() can. Code that divides by the width or height has to test
    // for zero first.
    virtual qreal winWidth() { return 0.0; }
    virtual qreal winHeight() { return 0.0; }
    virtual qreal winX() { return 0.0; }
    virtual qreal winY() { return 0.0; }
    // Asks the user; the button chosen (a QMessageBox::StandardButton).
    virtual int execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons,
                                     QWidget *parent = nullptr);
    virtual QTabWidget *mainTabWidget() { return nullptr; }
    // One is the neutral factor: an icon size of 24 times 1.0 stays 24, whereas a default of 0
    // would shrink it to nothing.
    virtual qreal screenScaling() { return 1.0; }
    // Each menu getter stands alone: overriding one leaves the others null, so test each menu
    // before adding an action to it.
    virtual QMenuBar *menuBar() { return nullptr; }
    virtual QMenu *fileMenu() { return nullptr; }
    virtual QMenu *viewMenu() { return nullptr; }
    virtual QMenu *netMenu() { return nullptr; }
    virtual QMenu *editorMenu() { return nullptr; }
    virtual QMenu *simuMenu() { return nullptr; }
    virtual QMenu *aboutMenu() { return nullptr; }
    virtual QMenu *menu3D() { return nullptr; }
    virtual QMenu *routingMenu() { return nullptr; }
    virtual QMenu *pluginMenu() { return nullptr; }
    virtual QMenu *evalMenu() { return nullptr; }
    virtual QToolBar *fileToolBar() { return nullptr; }
    virtual QToolBar *operToolBar() { return nullptr; }
    virtual QToolBar *netToolBar() { return nullptr; }
    virtual QToolBar *pedestrianToolBar() { return nullptr; }
    virtual QToolBar *systemToolBar() { return nullptr; }
    virtual QToolBar *simuToolBar() { return nullptr; }
    // No tool bar is created and the name goes unused, so there is nothing for the caller to
    // delete.
    virtual QToolBar *addToolBar(const QString &name) { return nullptr; }
    virtual QToolBar *insertToolBar(QToolBar *before, const QString &name) { return nullptr; }
    // The tool bar's action that shows the widget.
    virtual QAction *addWidgetToToolBar(QWidget *pWidget) { return nullptr; }
    // Checks or unchecks the checkable tool buttons, all or all but one.
    virtual void checkToolButtons(bool checked, QAction *pException) { }
    // This does not forward to the two-argument overload, so a derived class has to override both.
    // Overriding only one also hides the other from calls made through the derived type.
    virtual void checkToolButtons(bool checked) { }
    virtual QStatusBar *statusBar() { return nullptr; }
    // Test an action before connecting to it: QObject::connect() with a null sender makes no
    // connection and returns an invalid one.
    virtual QAction *actionNewFile() { return nullptr; }
    virtual QAction *actionOpenFile() { return nullptr; }
    virtual QAction *actionClose() { return nullptr; }
    virtual QAction *actionCloseAll() { return nullptr; }
    virtual QAction *actionSave() { return nullptr; }
    virtual QAction *actionSaveOther() { return nullptr; }
    virtual QAction *actionExit() { return nullptr; }
    virtual QAction *actionSelectRectangle() { return nullptr; }
    virtual QAction *actionCalcDistance() { return nullptr; }
    virtual QAction *actionZoomIn() { return nullptr; }
    virtual QAction *actionZoomOut() { return nullptr; }
    virtual QAction *actionZoomFullExtent() { return nullptr; }
    virtual QAction *actionNullGMapTool() { return nullptr; }
    virtual QAction *actionPan() { return nullptr; }
    // A null check is needed before triggering as well, for example: if (QAction *run =
    // gui->actionRun()) run->trigger();
    virtual QAction *actionRun() { return nullptr; }
    virtual QAction *actionStop() { return nullptr; }
    virtual QAction *actionPause() { return nullptr; }
    virtual QAction *actionBusLine() { return nullptr; }
    virtual QAction *actionBusStation() { return nullptr; }
    virtual QAction *actionSignalGroup() { return nullptr; }
    virtual QAction *actionSignalLamp() { return nullptr; }
    virtual QAction *actionVehicleType() { return nullptr; }
    virtual QAction *actionVehicleComposition() { return nullptr; }
    virtual QAction *actionChangeLaneParam() { return nullptr; }
    virtual QAction *actionTracingParam() { return nullptr; }
    virtual QAction *actionSetInteractionRelationship() { return nullptr; }
    virtual QAction *actionConfigInteractionParam() { return nullptr; }
    virtual QAction *actionInteractionSetting() { return nullptr; }
    virtual QAction *actionDetourParam() { return nullptr; }
    virtual QAction *actionPedestrianModelParam() { return nullptr; }
    virtual QAction *actionDrivInfoCollecter() { return nullptr; }
    virtual QAction *actionQueueCounter() { return nullptr; }
    virtual QAction *actionTravelDetector() { return nullptr; }
    virtual QAction *actionSimuConfig() { return nullptr; }
    virtual QAction *actionEvalPubtrans() { return nullptr; }
    virtual QAction *actionSelectAllGLink() { return nullptr; }
    virtual QAction *actionSelectAllGConnector() { return nullptr; }
    virtual QAction *actionSelectAllGBusLine() { return nullptr; }
    virtual QAction *actionSelectAllGDeciPoint() { return nullptr; }
    virtual QAction *actionSelectAllGBusStation() { return nullptr; }
    virtual QAction *actionDispConfig() { return nullptr; }
    virtual QAction *actionPluginManager() { return nullptr; }
    virtual QAction *actionPedestrianType() { return nullptr; }
    virtual QAction *actionPedestrianComposition() { return nullptr; }
    virtual QAction *actionRectPdArea() { return nullptr; }
    virtual QAction *actionEllipsePdArea() { return nullptr; }
    virtual QAction *actionTrianglePdArea() { return nullptr; }
    virtual QAction *actionFanShapePdArea() { return nullptr; }
    virtual QAction *actionPolygonArea() { return nullptr; }
    virtual QAction *actionSideWalk() { return nullptr; }
    virtual QAction *actionCrossWalk() { return nullptr; }
    virtual QAction *actionQueueRegionArea() { return nullptr; }
    virtual QAction *actionPedestrianGenerator() { return nullptr; }
    virtual QAction *actionPedestrianPathEndPoint() { return nullptr; }
    virtual QAction *actionPedestrianPath() { return nullptr; }
    virtual QAction *actionPedestrianDecisionPoint() { return nullptr; }
    virtual QAction *actionPedestrianGateGroup() { return nullptr; }
    virtual QAction *actionLayer() { return nullptr; }
    virtual QAction *actionStaticObstacle() { return nullptr; }
    // The action the user triggered last, as the host notes it.
    virtual void setActionTriggered(QAction *pAction) { }
    // Not linked to setActionTriggered() here: after setActionTriggered(p) it still returns null.
    // A class that overrides one should override both and bring its own storage.
    virtual QAction *actionTriggered() { return nullptr; }
    // The dock widget keeps its parent and owner here, unlike with QMainWindow::addDockWidget(),
    // which reparents it.
    virtual void addDockWidgetToMainWindow(Qt::DockWidgetArea area, QDockWidget *dockwidget) { }
    virtual void removeDockWidgetFromMainWindow(QDockWidget *dockwidget) { }
    // This function and the two below have their empty bodies in the source file, so changing
    // those bodies does not require recompiling the code that includes this header.
    virtual void drawGrid();
    // Nothing is counted here, so loadPlugins() and releasePlugins() may be called repeatedly or
    // unpaired on a plain object.
    virtual void loadPlugins();
    virtual void releasePlugins();
};
