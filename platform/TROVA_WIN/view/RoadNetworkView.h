#pragma once

#include "BackgroundPicture.h"

#include <QGraphicsView>

#include <memory>
#include <optional>

class CustomerNet;
class NetCallbacks;
class RoadNetworkScene;

// The host window's road-network view. The workbench embeds this very view
// in its canvas and drives it through the trovaAuto members: it prepares the
// view for its canvas, reads the scale, zooms and fits, switches the look and
// gives the view's own input back when it returns it (RoadNetworkViewCanvas.cpp).
// After it has handled a key, mouse, wheel, resize or scroll, it tells the
// plug-in's network callbacks. Outside the canvas the user drags the
// corners of a link that the plug-in shows (isDrawLinkCorner) and opens a
// link's properties by double-clicking it (RoadNetworkViewInput.cpp).
class RoadNetworkView : public QGraphicsView
{
    Q_OBJECT
    // Metres per scene unit.
    Q_PROPERTY(qreal trovaAutoSceneScale READ trovaAutoSceneScale CONSTANT)

public:
    explicit RoadNetworkView(RoadNetworkScene *scene, QWidget *parent = nullptr,
                             std::shared_ptr<const NetCallbacks> callbacks = nullptr);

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

signals:
    // The user dragged corner `vertexIndex` of the link's centre line from
    // the first scene point to the second.
    void linkVertexDragged(qint64 linkId, int vertexIndex, QPointF pressPoint, QPointF releasePoint);
    void linkDoubleClicked(qint64 linkId);

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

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

    // A corner being dragged: its link, index, where it was pressed and
    // where it is now.
    struct CornerDrag
    {
        qint64 linkId = 0;
        int vertexIndex = -1;
        QPointF pressPoint;
        QPointF point;
    };

    void keepFitted();
    bool fitNetwork();
    // Starts dragging the corner under the viewport point; false when there
    // is none.
    bool startCornerDrag(QPoint viewportPos);
    void endCornerDrag(QPoint viewportPos);
    // The plug-in's network callbacks, or null.
    CustomerNet *plugInNet() const;
    bool fitRect(const QRectF &rect);
    void handleScroll();
    void updatePanArea();
    // The area, or a window of it around the centre as large as the scroll
    // bars can hold at the view's zoom.
    QRectF scrollable(const QRectF &area, QPointF centre) const;
    void boundScrollRange();

    RoadNetworkScene *mScene = nullptr;
    BackgroundPicture mPicture;
    std::shared_ptr<const NetCallbacks> mCallbacks;
    // Set while the button is down on a corner.
    std::optional<CornerDrag> mDrag;
    bool mKeepFitted = false;
    bool mCanvasMode = false;
    // The rectangle the view scrolls over; null while it follows the scene's.
    QRectF mPanArea;
    int mAdjusting = 0;
};
