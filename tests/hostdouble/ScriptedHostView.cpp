#include "ScriptedHostView.h"

#include <QGraphicsScene>

ScriptedHostView::ScriptedHostView(QStringList *journal, QWidget *parent)
    : QGraphicsView(new QGraphicsScene, parent)
    , mJournal(journal)
{
    scene()->setParent(this);
    scene()->addRect(0, 0, 100, 50);
}

void ScriptedHostView::trovaAutoPrepareCanvas()
{
    *mJournal << QStringLiteral("view.prepare");
}

void ScriptedHostView::trovaAutoSetVisualProfile(bool workbench)
{
    *mJournal << QStringLiteral("view.profile:%1").arg(workbench ? 1 : 0);
}

void ScriptedHostView::trovaAutoRestoreCanvasInput()
{
    *mJournal << QStringLiteral("view.restoreInput");
}
