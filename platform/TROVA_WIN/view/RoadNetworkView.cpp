/*
 * Shows the road network scene with zooming, panning and fitting to the window. Painting goes
 * through a kept picture of the background while the scene draws its tiles there, a part per
 * paint, and asks for another paint until the picture is whole. Resizing and showing fit the
 * network again while that is wanted. A plug-in's network hears of resize and wheel events after
 * the view has dealt with them.
 */
#include "RoadNetworkView.h"

#include "RoadNetworkScene.h"
#include "TrovaAutoHostProtocol.h"

#include <CustomerNet.h>

#include <QDynamicPropertyChangeEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr qreal WheelStep = 1.15;
// The links and connector areas drawn into the background's picture in one
// paint: some ten milliseconds of the window's thread.
constexpr int MembersPerPart = 10000;

} // namespace

RoadNetworkView::RoadNetworkView(RoadNetworkScene *scene, QWidget *parent,
                                 std::shared_ptr<const NetCallbacks> callbacks)
    : QGraphicsView(scene, parent)
    , mScene(scene)
    , mCallbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("roadNetworkView"));
    setRenderHint(QPainter::Antialiasing);
    // The scene fills every part it repaints with its opaque background:
    // the viewport's own fill under it would only cost a paint.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &RoadNetworkView::handleScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RoadNetworkView::handleScroll);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &RoadNetworkView::boundScrollRange);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RoadNetworkView::boundScrollRange);
    // A scene rectangle changes when a network is shown or its pedestrians are synced, so the area
    // to pan over follows it here.
    connect(scene, &QGraphicsScene::sceneRectChanged, this, [this] {
        const Adjusting adjusting(this);
        updatePanArea();
    });
}

void RoadNetworkView::fitNetworkWhenShown()
{
    // The wish is kept, as a view not yet visible is not fitted now: showEvent() and resizeEvent()
    // try again.
    mKeepFitted = true;
    keepFitted();
}

void RoadNetworkView::keepFitted()
{
    if (mKeepFitted && isVisible())
        fitNetwork();
}

bool RoadNetworkView::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName()
               == TrovaAutoHostProtocol::ViewProperty::LightTheme)
        mScene->setLightTheme(property(TrovaAutoHostProtocol::ViewProperty::LightTheme).toBool());
    return QGraphicsView::event(event);
}

void RoadNetworkView::drawBackground(QPainter *painter, const QRectF &rect)
{
    // A brush of the view's own hides the scene's background.
    if (!mScene->drawsTilesInBackground() || backgroundBrush().style() != Qt::NoBrush) {
        // The picture is not kept up on this path, so it is let go and starts afresh when it is
        // next used.
        mPicture.clear();
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    // The scene's revision does not count a change of its brush alone, so the brush is compared
    // beside it.
    const BackgroundPicture::Content content{mScene->backgroundRevision(),
                                             viewport()->palette().brush(viewport()->backgroundRole()),
                                             mScene->backgroundBrush()};
    // The picture is painted apart from the view's painter, without its
    // smoothing.
    const bool whole =
        mPicture.paint(*painter, *viewport(), content, [this](QPainter &picture, const QRectF &sceneRect, int from) {
            picture.setRenderHints(renderHints());
            return mScene->drawBackgroundPart(&picture, sceneRect, from, MembersPerPart);
        });
    // Queued, so that the update is asked for after this paint and input can be handled between
    // parts. With 25000 members to draw, this takes about three paints.
    if (!whole)
        QMetaObject::invokeMethod(viewport(), qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void RoadNetworkView::resizeEvent(QResizeEvent *event)
{
    {
        // The block ends the adjusting before the network is fitted again.
        const Adjusting adjusting(this);
        QGraphicsView::resizeEvent(event);
        updatePanArea();
    }
    keepFitted();
    if (CustomerNet *net = plugInNet())
        net->afterViewResizeEvent(event);
}

void RoadNetworkView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    keepFitted();
}

void RoadNetworkView::wheelEvent(QWheelEvent *event)
{
    // A notch is 120. Smaller turns, such as 40 from a touchpad, give 0 and scroll as usual.
    // Beyond that only the sign counts: 240 still zooms by one step, and a step out undoes a step
    // in.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        QGraphicsView::wheelEvent(event);
    } else {
        trovaAutoScaleAt(steps > 0 ? WheelStep : 1 / WheelStep, event->position().toPoint());
        event->accept();
    }
    if (CustomerNet *net = plugInNet())
        net->afterViewWheelEvent(event);
}
