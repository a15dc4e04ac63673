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

} // namespace

RoadNetworkView::RoadNetworkView(RoadNetworkScene *scene, QWidget *parent,
                                 std::shared_ptr<const NetCallbacks> callbacks)
    : QGraphicsView(scene, parent)
    , mScene(scene)
    , mCallbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("roadNetworkView"));
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &RoadNetworkView::handleScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RoadNetworkView::handleScroll);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &RoadNetworkView::boundScrollRange);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RoadNetworkView::boundScrollRange);
    connect(scene, &QGraphicsScene::sceneRectChanged, this, [this] {
        const Adjusting adjusting(this);
        updatePanArea();
    });
}

void RoadNetworkView::fitNetworkWhenShown()
{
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

void RoadNetworkView::resizeEvent(QResizeEvent *event)
{
    {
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
