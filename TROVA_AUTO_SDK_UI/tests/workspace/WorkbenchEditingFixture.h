#pragma once

#include "LogRecords.h"
#include "QuickItems.h"
#include "TrovaAutoWorkspaceController.h"
#include "canvas/WorkbenchOnScreen.h"

#include <QObject>

// What the tests that edit on the whole workbench share: the crossroads
// workbench with its scene library, flows and participants, open on the
// display for the test case's whole run, and the page's items.
class WorkbenchEditingFixture : public QObject
{
protected:
    // Opens the workbench and waits until its view is ready, with the
    // logger recording; false where any of it fails.
    bool openWorkbench()
    {
        mView = mWorkbench.open(true, true, true) ? mWorkbench.readyView() : nullptr;
        if (!mView)
            return false;
        mQuick = findQuickView();
        mWorkspace = findBridge()->workspaceController();
        TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 100);
        return true;
    }

    // Closes the workbench as its window's close button would; false when
    // it stays.
    static bool closeOpenWorkbench()
    {
        TrovaAutoShellWindow *shell = findShell();
        return !shell || closeWorkbench(shell);
    }

    // The page's shown item of that name.
    QQuickItem *item(const QString &objectName) const
    {
        return findQuickItem(mQuick->contentItem(), objectName, true);
    }

    // The records of shortcuts run, by a key on the page or on the canvas.
    static int shortcutsRun()
    {
        int count = 0;
        for (const LogRecord &record : readLogRecords())
            count += record.category == QLatin1String("ui.shortcut") ? 1 : 0;
        return count;
    }

    CrossroadsWorkbench mWorkbench;
    QGraphicsView *mView = nullptr;
    QQuickView *mQuick = nullptr;
    TrovaAutoWorkspaceController *mWorkspace = nullptr;
};

// The text field of a card's number field.
inline QQuickItem *fieldInput(QQuickItem *cardField)
{
    return cardField ? cardField->property("input").value<QQuickItem *>() : nullptr;
}

inline QRect globalRect(const QQuickItem *item)
{
    return QRect(item->mapToGlobal(QPointF(0, 0)).toPoint(), QSize(qRound(item->width()), qRound(item->height())));
}
