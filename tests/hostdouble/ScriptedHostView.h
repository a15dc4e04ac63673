#pragma once

#include <QGraphicsView>

// A road-network view with the members the workbench's canvas calls; it
// journals each call into the list it is given.
class ScriptedHostView : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(qreal trovaAutoSceneScale READ trovaAutoSceneScale CONSTANT)

public:
    ScriptedHostView(QStringList *journal, QWidget *parent = nullptr);

    qreal trovaAutoSceneScale() const { return 1.0; }

    Q_INVOKABLE void trovaAutoPrepareCanvas();
    Q_INVOKABLE void trovaAutoSetVisualProfile(bool workbench);
    Q_INVOKABLE void trovaAutoRestoreCanvasInput();

private:
    QStringList *mJournal;
};
