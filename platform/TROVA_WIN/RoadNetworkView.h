#pragma once

#include <QGraphicsView>

class RoadNetworkScene;

// The host window's road-network view. The workbench embeds this very view
// in its canvas and drives it through the members below: it prepares the
// view for its canvas, reads the scale, switches the look and gives the
// view's own input back when it returns it.
class RoadNetworkView : public QGraphicsView
{
    Q_OBJECT
    // Metres per scene unit.
    Q_PROPERTY(qreal trovaAutoSceneScale READ trovaAutoSceneScale CONSTANT)

public:
    explicit RoadNetworkView(RoadNetworkScene *scene, QWidget *parent = nullptr);

    qreal trovaAutoSceneScale() const { return 1.0; }
    // Keeps the whole network fitted into the view, through every resize,
    // until the user zooms or pans.
    void fitNetworkWhenShown();

    // Shows the whole network, or nothing when there is none.
    Q_INVOKABLE bool trovaAutoFitNetwork();
    Q_INVOKABLE bool trovaAutoFitSceneRect(QRectF rect);
    Q_INVOKABLE void trovaAutoScaleAt(qreal factor, QPoint viewportPos);
    Q_INVOKABLE void trovaAutoPrepareCanvas();
    Q_INVOKABLE void trovaAutoSetVisualProfile(bool workbench);
    Q_INVOKABLE void trovaAutoRestoreCanvasInput();

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void keepFitted();

    RoadNetworkScene *mScene = nullptr;
    bool mKeepFitted = false;
};
