/*
 * Scripts reach the host window's frame through these overrides, which HostRootInterface hands out
 * from guiInterface(). The root constructs the object first and attaches the window later, so
 * there is a time before the window as well as one after it is destroyed. The window and one
 * action are held weakly, and the root is a plain back pointer. No menu, tool bar or status bar is
 * stored here as a member.
 */
#pragma once

#include "TROVA_WIN.h"

#include <QPointer>

#include <GuiInterface.h>

// Forward declarations are enough because the header holds and passes only pointers to these
// classes. Code that calls into the window needs HostMainWindow.h.
class HostMainWindow;
class TrovaInterface;

// The host window as scripts reach it (HostRootInterface): its frame
// (HostWindowParts), its geometry, a message box over it, docks and tool
// bars added to it. Its plug-ins are the root's. With no window attached, or
// once it went, it answers as a GuiInterface made by a script does.
class TROVA_WIN_EXPORT HostGuiInterface : public GuiInterface
{
public:
    // HostRootInterface passes itself from its own initializer list. The pointer can be stored at
    // that moment, but the root's members declared after this one, its simulation and network
    // interfaces, do not exist yet.
    explicit HostGuiInterface(TrovaInterface *root);
    ~HostGuiInterface() override;

    // HostRootInterface::attach() calls this with the same window it gives its other interfaces,
    // and that window may be null.
    void attach(HostMainWindow *window);

    QMainWindow *mainWindow() override;
    qreal winWidth() override;
    qreal winHeight() override;
    qreal winX() override;
    qreal winY() override;
    // The default parent belongs to this declaration: a call through a GuiInterface pointer takes
    // the default of the base class instead.
    int execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons,
                             QWidget *parent = nullptr) override;
    QTabWidget *mainTabWidget() override;
    qreal screenScaling() override;
    QMenuBar *menuBar() override;
    QMenu *fileMenu() override;
    QMenu *viewMenu() override;
    QMenu *netMenu() override;
    QMenu *editorMenu() override;
    QMenu *simuMenu() override;
    QMenu *aboutMenu() override;
    QMenu *menu3D() override;
    QMenu *routingMenu() override;
    QMenu *pluginMenu() override;
    QMenu *evalMenu() override;
    QToolBar *fileToolBar() override;
    QToolBar *operToolBar() override;
    QToolBar *netToolBar() override;
    QToolBar *pedestrianToolBar() override;
    QToolBar *systemToolBar() override;
    QToolBar *simuToolBar() override;
    QToolBar *addToolBar(const QString &name) override;
    QToolBar *insertToolBar(QToolBar *before, const QString &name) override;
    QAction *addWidgetToToolBar(QWidget *pWidget) override;
    void checkToolButtons(bool checked, QAction *pException) override;
    void checkToolButtons(bool checked) override;
    QStatusBar *statusBar() override;
    QAction *actionNewFile() override;
    QAction *actionOpenFile() override;
    QAction *actionClose() override;
    QAction *actionCloseAll() override;
    QAction *actionSave() override;
    QAction *actionSaveOther() override;
    QAction *actionExit() override;
    QAction *actionSelectRectangle() override;
    QAction *actionCalcDistance() override;
    QAction *actionZoomIn() override;
    QAction *actionZoomOut() override;
    QAction *actionZoomFullExtent() override;
    QAction *actionNullGMapTool() override;
    QAction *actionPan() override;
    QAction *actionRun() override;
    QAction *actionStop() override;
    QAction *actionPause() override;
    QAction *actionBusLine() override;
    QAction *actionBusStation() override;
    QAction *actionSignalGroup() override;
    QAction *actionSignalLamp() override;
    QAction *actionVehicleType() override;
    QAction *actionVehicleComposition() override;
    QAction *actionChangeLaneParam() override;
    QAction *actionTracingParam() override;
    QAction *actionSetInteractionRelationship() override;
    QAction *actionConfigInteractionParam() override;
    QAction *actionInteractionSetting() override;
    QAction *actionDetourParam() override;
    QAction *actionPedestrianModelParam() override;
    QAction *actionDrivInfoCollecter() override;
    QAction *actionQueueCounter() override;
    QAction *actionTravelDetector() override;
    QAction *actionSimuConfig() override;
    QAction *actionEvalPubtrans() override;
    QAction *actionSelectAllGLink() override;
    QAction *actionSelectAllGConnector() override;
    QAction *actionSelectAllGBusLine() override;
    QAction *actionSelectAllGDeciPoint() override;
    QAction *actionSelectAllGBusStation() override;
    QAction *actionDispConfig() override;
    QAction *actionPluginManager() override;
    QAction *actionPedestrianType() override;
    QAction *actionPedestrianComposition() override;
    QAction *actionRectPdArea() override;
    QAction *actionEllipsePdArea() override;
    QAction *actionTrianglePdArea() override;
    QAction *actionFanShapePdArea() override;
    QAction *actionPolygonArea() override;
    QAction *actionSideWalk() override;
    QAction *actionCrossWalk() override;
    QAction *actionQueueRegionArea() override;
    QAction *actionPedestrianGenerator() override;
    QAction *actionPedestrianPathEndPoint() override;
    QAction *actionPedestrianPath() override;
    QAction *actionPedestrianDecisionPoint() override;
    QAction *actionPedestrianGateGroup() override;
    QAction *actionLayer() override;
    QAction *actionStaticObstacle() override;
    void setActionTriggered(QAction *pAction) override;
    QAction *actionTriggered() override;
    void addDockWidgetToMainWindow(Qt::DockWidgetArea area, QDockWidget *dockwidget) override;
    void removeDockWidgetFromMainWindow(QDockWidget *dockwidget) override;
    void drawGrid() override;
    void loadPlugins() override;
    // The list of loaded plug-ins is kept in HostRootInterface. Its releasePlugins() ends an
    // active run and gives the window its first callbacks back before it unloads them.
    void releasePlugins() override;

private:
    // Const covers only this object: the action returned can still be triggered or changed by the
    // caller.
    QAction *namedAction(const char *name) const;

    // Not owned. This object is a member of the root it points to, so it goes when the root does.
    TrovaInterface *mRoot;
    // Becomes null by itself when the window is destroyed, so each use has to test it first.
    QPointer<HostMainWindow> mWindow;
    // Weak as well: an action deleted with its menu or window reads as null here and does not
    // dangle.
    QPointer<QAction> mTriggered;
};
