#pragma once

#include <QGraphicsView>

class RoadNetworkScene;

// The host window's road-network view. The workbench embeds this very view
// in its canvas and drives it through the trovaAuto members: it prepares the
// view for its canvas, reads the scale, zooms and fits, switches the look and
// gives the view's own input back when it returns it (RoadNetworkViewCanvas.cpp).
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

    // Shows the whole network, or nothing when there is none, and keeps it
    // fitted until the user zooms or pans.
    Q_INVOKABLE bool trovaAutoFitNetwork();
    // Shows the rectangle (scene units) as large as it fits.
    Q_INVOKABLE bool trovaAutoFitSceneRect(QRectF rect);
    // Zooms by the factor, keeping the scene point under viewportPos there.
    Q_INVOKABLE void trovaAutoScaleAt(qreal factor, QPoint viewportPos);
    // The canvas pans the view by its scroll bars: the view then reaches a
    // screen beyond the network on every side.
    Q_INVOKABLE void trovaAutoPrepareCanvas();
    Q_INVOKABLE void trovaAutoSetVisualProfile(bool workbench);
    Q_INVOKABLE void trovaAutoRestoreCanvasInput();

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Marks the view's own moves, so that only the user's pans end the
    // keeping fitted.
    class Adjusting
    {
    public:
        explicit Adjusting(RoadNetworkView *view)
            : mView(view)
        {
            ++mView->mAdjusting;
        }
        ~Adjusting() { --mView->mAdjusting; }
        Adjusting(const Adjusting &) = delete;
        Adjusting &operator=(const Adjusting &) = delete;

    private:
        RoadNetworkView *mView;
    };

    void keepFitted();
    bool fitNetwork();
    bool fitRect(const QRectF &rect);
    void handleScroll();
    void updatePanArea();

    RoadNetworkScene *mScene = nullptr;
    bool mKeepFitted = false;
    bool mCanvasMode = false;
    int mAdjusting = 0;
};
