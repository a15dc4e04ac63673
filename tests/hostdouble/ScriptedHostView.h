#pragma once

#include <QGraphicsView>

// A road-network view with every member the workbench's canvas calls; it
// journals each call into the list it is given ("view.prepare",
// "view.profile:<0|1>", "view.restoreInput", "view.scaleAt:<factor>",
// "view.fitSceneRect", "view.fitNetwork") and zooms and fits for real.
class ScriptedHostView : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(qreal trovaAutoSceneScale READ trovaAutoSceneScale CONSTANT)

public:
    ScriptedHostView(QStringList *journal, QWidget *parent = nullptr);

    qreal trovaAutoSceneScale() const { return sceneScale; }

    Q_INVOKABLE void trovaAutoPrepareCanvas();
    Q_INVOKABLE void trovaAutoSetVisualProfile(bool workbench);
    Q_INVOKABLE void trovaAutoRestoreCanvasInput();
    Q_INVOKABLE void trovaAutoScaleAt(qreal factor, QPoint viewportPos);
    Q_INVOKABLE bool trovaAutoFitSceneRect(QRectF rect);
    Q_INVOKABLE bool trovaAutoFitNetwork();

    // Metres per scene unit.
    qreal sceneScale = 1.0;
    // What the fit members answer when they are asked.
    bool fitSucceeds = true;
    // The last rectangle trovaAutoFitSceneRect was given.
    QRectF fittedRect;

private:
    QStringList *mJournal;
};
