/*
 * Builds the main window's tabs, menus, tool bars and named actions from the tables below. The
 * constructor goes in a fixed order: menus and bars first, since the actions are then put into
 * them by index. One QAction serves both its menu and its bar, and is kept by name for lookup. The
 * window owns the widgets and actions, while this class holds plain pointers to them, so it must
 * not be used for them after the window is gone.
 */
#include "HostWindowParts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Each action: its name, its text, the menu it is in and the tool bar that
// shows it (-1: none).
struct ActionPlace
{
    // The names are plain Latin-1 and serve as lookup keys; the texts hold Chinese and are read as
    // UTF-8. Mixing up the two conversions would garble the labels.
    const char *name;
    const char *text;
    HostWindowParts::Menu menu;
    int bar;
};

using Menu = HostWindowParts::Menu;
using Bar = HostWindowParts::Bar;
// Must stay outside the range of Bar, whose values start at 0 and are used as indexes into mBars.
constexpr int NoBar = -1;

// The order of the rows is the order within a menu and a bar, and also that of actionNames() and
// actions(). Names must be unique: the hash keeps one action per name, so a repeated one would
// hide the earlier action from lookup.
const ActionPlace Places[] = {
    {"actionNewFile", "新建路网", Menu::File, int(Bar::File)},
    {"actionOpenFile", "打开路网…", Menu::File, int(Bar::File)},
    {"actionClose", "关闭路网", Menu::File, NoBar},
    {"actionCloseAll", "全部关闭", Menu::File, NoBar},
    {"actionSave", "保存路网", Menu::File, int(Bar::File)},
    {"actionSaveOther", "路网另存为…", Menu::File, NoBar},
    {"actionExit", "退出", Menu::File, NoBar},
    {"actionSelectRectangle", "框选", Menu::View, int(Bar::Oper)},
    {"actionCalcDistance", "测量距离", Menu::View, int(Bar::Oper)},
    {"actionZoomIn", "放大", Menu::View, int(Bar::Oper)},
    {"actionZoomOut", "缩小", Menu::View, int(Bar::Oper)},
    {"actionZoomFullExtent", "全图", Menu::View, int(Bar::Oper)},
    {"actionNullGMapTool", "选择", Menu::View, int(Bar::Oper)},
    {"actionPan", "平移", Menu::View, int(Bar::Oper)},
    {"actionRun", "开始仿真", Menu::Simu, int(Bar::Simu)},
    {"actionStop", "停止仿真", Menu::Simu, int(Bar::Simu)},
    {"actionPause", "暂停 / 继续", Menu::Simu, int(Bar::Simu)},
    {"actionBusLine", "公交线路", Menu::Net, int(Bar::Net)},
    {"actionBusStation", "公交站点", Menu::Net, int(Bar::Net)},
    {"actionSignalGroup", "信号灯组", Menu::Net, int(Bar::Net)},
    {"actionSignalLamp", "信号灯", Menu::Net, int(Bar::Net)},
    {"actionVehicleType", "车辆类型", Menu::Editor, NoBar},
    {"actionVehicleComposition", "车型组成", Menu::Editor, NoBar},
    {"actionChangeLaneParam", "换道参数", Menu::Editor, NoBar},
    {"actionTracingParam", "跟驰参数", Menu::Editor, NoBar},
    {"actionSetInteractionRelationship", "交互关系", Menu::Editor, NoBar},
    {"actionConfigInteractionParam", "交互参数", Menu::Editor, NoBar},
    {"actionInteractionSetting", "交互设置", Menu::Editor, NoBar},
    {"actionDetourParam", "绕行参数", Menu::Routing, NoBar},
    {"actionPedestrianModelParam", "行人模型参数", Menu::Editor, NoBar},
    {"actionDrivInfoCollecter", "数据采集器", Menu::Net, int(Bar::Net)},
    {"actionQueueCounter", "排队计数器", Menu::Net, int(Bar::Net)},
    {"actionTravelDetector", "行程时间检测器", Menu::Net, int(Bar::Net)},
    {"actionSimuConfig", "仿真设置", Menu::Simu, int(Bar::System)},
    {"actionEvalPubtrans", "公交评价", Menu::Eval, NoBar},
    {"actionSelectAllGLink", "选择全部路段", Menu::Editor, NoBar},
    {"actionSelectAllGConnector", "选择全部连接段", Menu::Editor, NoBar},
    {"actionSelectAllGBusLine", "选择全部公交线路", Menu::Editor, NoBar},
    {"actionSelectAllGDeciPoint", "选择全部决策点", Menu::Editor, NoBar},
    {"actionSelectAllGBusStation", "选择全部公交站点", Menu::Editor, NoBar},
    {"actionDispConfig", "显示设置", Menu::View, int(Bar::System)},
    {"actionPluginManager", "插件管理", Menu::Plugin, int(Bar::System)},
    {"actionPedestrianType", "行人类型", Menu::Editor, NoBar},
    {"actionPedestrianComposition", "行人组成", Menu::Editor, NoBar},
    {"actionRectPdArea", "矩形行人区域", Menu::Net, int(Bar::Pedestrian)},
    {"actionEllipsePdArea", "椭圆行人区域", Menu::Net, int(Bar::Pedestrian)},
    {"actionTrianglePdArea", "三角形行人区域", Menu::Net, int(Bar::Pedestrian)},
    {"actionFanShapePdArea", "扇形行人区域", Menu::Net, int(Bar::Pedestrian)},
    {"actionPolygonArea", "多边形行人区域", Menu::Net, int(Bar::Pedestrian)},
    {"actionSideWalk", "人行道", Menu::Net, int(Bar::Pedestrian)},
    {"actionCrossWalk", "人行横道", Menu::Net, int(Bar::Pedestrian)},
    {"actionQueueRegionArea", "排队区域", Menu::Net, int(Bar::Pedestrian)},
    {"actionPedestrianGenerator", "行人发生点", Menu::Net, int(Bar::Pedestrian)},
    {"actionPedestrianPathEndPoint", "行人路径终点", Menu::Net, int(Bar::Pedestrian)},
    {"actionPedestrianPath", "行人路径", Menu::Net, int(Bar::Pedestrian)},
    {"actionPedestrianDecisionPoint", "行人决策点", Menu::Net, int(Bar::Pedestrian)},
    {"actionPedestrianGateGroup", "闸机组", Menu::Net, int(Bar::Pedestrian)},
    {"actionLayer", "图层", Menu::View, NoBar},
    {"actionStaticObstacle", "静态障碍物", Menu::Net, NoBar},
};

// In the order of the Menu enum, since menu() uses the enum's value as an index: Menu::Simu is 4
// and finds "仿真", the fifth title. A menu added to the enum needs its title at the same place
// here.
const char *const MenuTitles[] = {"文件", "视图", "路网", "编辑", "仿真", "路径", "评价", "三维", "插件", "关于"};
// In the order of the Bar enum, for the same reason: Bar::Simu is 5 and finds the last title.
// Where the bars stand in the window is decided apart from this, in the constructor.
const char *const BarTitles[] = {"文件", "操作", "路网", "行人", "系统", "仿真"};

} // namespace

HostWindowParts::HostWindowParts(QMainWindow *window, QWidget *networkPage)
    : mTabs(new QTabWidget(window))
{
    mTabs->setObjectName(QStringLiteral("mainTabWidget"));
    mTabs->addTab(networkPage, QStringLiteral("路网"));
    // The window takes ownership of the tab widget here, as the tab widget took the network page
    // when it was added.
    window->setCentralWidget(mTabs);
    for (const char *title : MenuTitles)
        mMenus.append(window->menuBar()->addMenu(QString::fromUtf8(title)));
    for (const char *title : BarTitles) {
        auto *bar = new QToolBar(QString::fromUtf8(title), window);
        // QMainWindow::saveState and restoreState tell tool bars apart by object name, so the
        // names need to stay distinct.
        bar->setObjectName(QString::fromUtf8(title));
        mBars.append(bar);
    }
    // The run and the file first; the network's and pedestrians' long bars
    // on a row of their own.
    for (const Bar first : {Bar::File, Bar::Oper, Bar::Simu, Bar::System})
        window->addToolBar(bar(first));
    // The bars added after the break start a new row.
    window->addToolBarBreak();
    for (const Bar second : {Bar::Net, Bar::Pedestrian})
        window->addToolBar(bar(second));
    for (const ActionPlace &place : Places) {
        auto *action = new QAction(QString::fromUtf8(place.text), window);
        action->setObjectName(QLatin1String(place.name));
        // Disabled until the window wires it, so an action nothing is connected to cannot be
        // chosen.
        action->setEnabled(false);
        // Shortcuts of a hidden window must not fire while the workbench is in front.
        action->setShortcutContext(Qt::WindowShortcut);
        // The menu and the bar share the action without owning it, so enabling or checking it
        // later shows in both places.
        menu(place.menu)->addAction(action);
        if (place.bar != NoBar)
            mBars.at(place.bar)->addAction(action);
        mActions.insert(QLatin1String(place.name), action);
    }
}

// A QHash keeps no order of its own, so the actions are fetched by going through the names in
// table order. Each name was inserted by the constructor from the same table, so no entry is null.
QList<QAction *> HostWindowParts::actions() const
{
    QList<QAction *> ordered;
    for (const char *name : actionNames())
        ordered.append(mActions.value(QLatin1String(name)));
    return ordered;
}

// The list is made once, at the first call, and the reference stays valid afterwards. Its pointers
// are to the table's string literals, which live as long as the library is loaded. No window is
// needed to ask for it.
const QList<const char *> &HostWindowParts::actionNames()
{
    static const QList<const char *> names = [] {
        QList<const char *> list;
        for (const ActionPlace &place : Places)
            list.append(place.name);
        return list;
    }();
    return names;
}
