#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QTabWidget;
class QToolBar;
class QWidget;

// The main window's frame as scripts know it: the tab widget in the centre
// (the network view's holder its first page), the ten menus in the menu bar,
// the six tool bars and the host's named actions. Every action exists from
// the start, disabled; the window enables those it does something for when
// it wires them (HostMainWindowActions.cpp).
class HostWindowParts
{
public:
    enum class Menu { File, View, Net, Editor, Simu, Routing, Eval, ThreeD, Plugin, About };
    enum class Bar { File, Oper, Net, Pedestrian, System, Simu };

    // Builds them on the window, with `networkPage` as the first tab.
    HostWindowParts(QMainWindow *window, QWidget *networkPage);

    QTabWidget *tabs() const { return mTabs; }
    QMenu *menu(Menu menu) const { return mMenus.at(int(menu)); }
    QToolBar *bar(Bar bar) const { return mBars.at(int(bar)); }
    // The action of that name (as the scripting API names its getter), or
    // null for a name the host has no action of.
    QAction *action(const QString &name) const { return mActions.value(name); }
    // The host's actions in the order of its action names.
    QList<QAction *> actions() const;
    static const QList<const char *> &actionNames();

private:
    QTabWidget *mTabs;
    QList<QMenu *> mMenus;
    QList<QToolBar *> mBars;
    QHash<QString, QAction *> mActions;
};
