/*
 * Turns a road network into graphics items once, then restyles those same items as the theme or
 * the traffic changes. showNetwork files the items by kind in lists and a hash, and recolour walks
 * these containers to apply the current palette. Vehicles share one layer item, which also holds
 * the current frame, so a theme switch can find the lamp states again. The containers hold plain
 * pointers to items the scene owns, so they have to be emptied whenever the scene is.
 */
#include "RoadNetworkScene.h"

#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadSignalLamp.h"
#include "VehicleLayerItem.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QPainterPath>
#include <QPolygonF>
#include <QPen>

namespace {

constexpr qreal LampRadius = 0.9;

QPainterPath polylinePath(const QVector<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    return path;
}

} // namespace

struct RoadNetworkScene::Palette
{
    QColor background;
    QColor link;
    QColor connector;
    QColor edge;
    QColor lamp;
};

RoadNetworkScene::RoadNetworkScene(QObject *parent)
    : QGraphicsScene(parent)
{
    setBackgroundBrush(palette().background);
}

const RoadNetworkScene::Palette &RoadNetworkScene::palette() const
{
    static const Palette dark{QColor(0x06, 0x11, 0x1d), QColor(0x3a, 0x47, 0x55), QColor(0x2e, 0x3a, 0x47),
                              QColor(0xd8, 0xe2, 0xec), QColor(0xff, 0xb0, 0x20)};
    static const Palette light{QColor(0xf4, 0xf6, 0xf8), QColor(0x9a, 0xa5, 0xb1), QColor(0xb4, 0xbd, 0xc7),
                               QColor(0xff, 0xff, 0xff), QColor(0xe0, 0x7a, 0x00)};
    // Chosen anew at each call, so mLightTheme has to change before recolour runs.
    return mLightTheme ? light : dark;
}

void RoadNetworkScene::clearNetwork()
{
    // This deletes the items, the vehicle layer included; the pointers reset below would dangle if
    // they were kept.
    clear();
    mLinkItems.clear();
    mConnectorItems.clear();
    mEdgeItems.clear();
    mLampItems.clear();
    // Without a layer, showTraffic drops its frames until the next network is shown.
    mVehicles = nullptr;
    mNetworkRect = QRectF();
}

void RoadNetworkScene::showNetwork(const TROVA_NET::RoadNet &net)
{
    clearNetwork();
    // The network's road bounds, from the outlines made here anyway: the
    // network would work every outline out again.
    QRectF bounds;
    for (const TROVA_NET::RoadLink *link : net.links()) {
        QVector<QVector<QPointF>> edges{link->leftEdge(), link->rightEdge()};
        // With three lanes the loop runs for 1 and 2, giving two inner lines besides the two outer
        // edges.
        const QVector<TROVA_NET::RoadLane *> lanes = link->lanes();
        // The lines between neighbouring lanes.
        for (int i = 1; i < lanes.size(); ++i)
            edges << lanes.at(i)->rightEdge();
        bounds |= addSection(link->polygon(), edges, false);
    }
    for (const TROVA_NET::RoadConnector *connector : net.connectors()) {
        for (const TROVA_NET::RoadLaneConnector *laneConnector : connector->laneConnectors())
            bounds |= addSection(laneConnector->polygon(), {}, true);
    }
    for (const TROVA_NET::RoadSignalLamp *lamp : net.signalLamps()) {
        auto *item = addEllipse(QRectF(lamp->position() - QPointF(LampRadius, LampRadius),
                                       QSizeF(2 * LampRadius, 2 * LampRadius)));
        item->setZValue(3);
        // A frame finds its disc by this id; if two lamps shared one, just the later disc could be
        // reached.
        mLampItems.insert(lamp->id(), item);
    }
    mNetworkRect = bounds;
    mVehicles = new VehicleLayerItem(bounds.adjusted(-10, -10, 10, 10));
    addItem(mVehicles);
    // Comes after the items are filed, since recolour reaches them through the containers. The new
    // layer has no frame yet, so the lamps come out dark.
    recolour();
    // A null rectangle leaves the extent to Qt, which then works it out from the items.
    setSceneRect(mNetworkRect.isNull() ? QRectF() : mNetworkRect.adjusted(-50, -50, 50, 50));
}

QRectF RoadNetworkScene::addSection(const QPolygonF &outline, const QVector<QVector<QPointF>> &edges, bool connector)
{
    QGraphicsPolygonItem *body = addPolygon(outline);
    // Stacking from the bottom: connectors 0, links 1, edges 2, lamps 3. Where a link and a
    // connector overlap, the link covers.
    body->setZValue(connector ? 0 : 1);
    (connector ? mConnectorItems : mLinkItems) << body;
    for (const QVector<QPointF> &edge : edges) {
        QGraphicsPathItem *line = addPath(polylinePath(edge));
        line->setZValue(2);
        mEdgeItems << line;
    }
    return outline.boundingRect();
}

void RoadNetworkScene::setLightTheme(bool light)
{
    if (mLightTheme == light)
        return;
    mLightTheme = light;
    recolour();
}

void RoadNetworkScene::recolour()
{
    const Palette &colours = palette();
    setBackgroundBrush(colours.background);
    for (QGraphicsItem *item : qAsConst(mLinkItems)) {
        // The cast holds because addSection files nothing but polygon items in this list.
        auto *shape = static_cast<QGraphicsPolygonItem *>(item);
        shape->setBrush(colours.link);
        shape->setPen(Qt::NoPen);
    }
    for (QGraphicsItem *item : qAsConst(mConnectorItems)) {
        auto *shape = static_cast<QGraphicsPolygonItem *>(item);
        shape->setBrush(colours.connector);
        shape->setPen(Qt::NoPen);
    }
    QPen edgePen(colours.edge, 0.15);
    // The width scales with the view: 0.15 metres is 1.5 pixels at ten pixels per metre.
    edgePen.setCosmetic(false);
    for (QGraphicsItem *item : qAsConst(mEdgeItems))
        static_cast<QGraphicsPathItem *>(item)->setPen(edgePen);
    for (QGraphicsEllipseItem *lamp : qAsConst(mLampItems))
        lamp->setPen(Qt::NoPen);
    // Passing the layer's frame keeps the signal colours when the theme changes during a run.
    colourLamps(mVehicles ? mVehicles->frame().get() : nullptr);
}

void RoadNetworkScene::showTraffic(std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame)
{
    if (!mVehicles)
        return;
    // Has to come before the move below, which leaves frame null and would turn the lamps dark.
    colourLamps(frame.get());
    mVehicles->setFrame(std::move(frame));
}

void RoadNetworkScene::clearTraffic()
{
    if (mVehicles)
        mVehicles->setFrame(nullptr);
    colourLamps(nullptr);
}

// Outside a run every lamp is dark.
void RoadNetworkScene::colourLamps(const TROVA_MODEL::SimulationFrame *frame)
{
    // Starting from dark means a lamp the frame does not mention cannot keep its colour from an
    // earlier frame.
    for (QGraphicsEllipseItem *lamp : qAsConst(mLampItems))
        colourLamp(lamp, TROVA_MODEL::LampColour::Off);
    if (!frame)
        return;
    for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : frame->lamps) {
        if (QGraphicsEllipseItem *item = mLampItems.value(lamp.id))
            colourLamp(item, lamp.colour);
    }
}

// A dark lamp in the theme's lamp colour.
void RoadNetworkScene::colourLamp(QGraphicsEllipseItem *lamp, TROVA_MODEL::LampColour colour) const
{
    static const QColor Green(0x2e, 0xcc, 0x71);
    static const QColor Amber(0xff, 0xc1, 0x07);
    static const QColor Red(0xff, 0x3b, 0x30);
    switch (colour) {
    case TROVA_MODEL::LampColour::Green:
        lamp->setBrush(Green);
        return;
    case TROVA_MODEL::LampColour::Amber:
        lamp->setBrush(Amber);
        return;
    case TROVA_MODEL::LampColour::Red:
        lamp->setBrush(Red);
        return;
    case TROVA_MODEL::LampColour::Off:
        break;
    }
    lamp->setBrush(palette().lamp);
}
