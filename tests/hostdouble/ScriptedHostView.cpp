/*
 * Acts as a host's network view in tests: each invokable call adds an entry to a journal owned by
 * the creator, and the zoom and fit calls also change the real view. Only the journal's address is
 * kept, so it must outlive the calls.
 */
#include "ScriptedHostView.h"

#include <QGraphicsScene>

ScriptedHostView::ScriptedHostView(QStringList *journal, QWidget *parent)
    : QGraphicsView(new QGraphicsScene, parent)
    , mJournal(journal)
{
    // A QGraphicsView does not own its scene; the parent link deletes it with the view.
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

void ScriptedHostView::trovaAutoScaleAt(qreal factor, QPoint viewportPos)
{
    *mJournal << QStringLiteral("view.scaleAt:%1").arg(factor);
    // Must be taken before scaling, which changes the scene point under viewportPos.
    const QPointF anchor = mapToScene(viewportPos);
    scale(factor, factor);
    centerOn(anchor);
}

bool ScriptedHostView::trovaAutoFitSceneRect(QRectF rect)
{
    *mJournal << QStringLiteral("view.fitSceneRect");
    fittedRect = rect;
    if (fitSucceeds)
        fitInView(rect, Qt::KeepAspectRatio);
    return fitSucceeds;
}

bool ScriptedHostView::trovaAutoFitNetwork()
{
    *mJournal << QStringLiteral("view.fitNetwork");
    if (fitSucceeds)
        fitInView(scene()->itemsBoundingRect(), Qt::KeepAspectRatio);
    return fitSucceeds;
}
