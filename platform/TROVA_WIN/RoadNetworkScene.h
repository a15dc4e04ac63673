#pragma once

#include "SimulationFrame.h"

#include <QGraphicsScene>
#include <QHash>

#include <memory>

class QGraphicsEllipseItem;
class VehicleLayerItem;
namespace TROVA_NET { class RoadNet; }

// The road network drawn as graphics items: lanes and lane connectors as
// filled outlines with their edges, signal lamps as small discs; during a
// run, the vehicles and the colours of the lamps. One scene unit is one
// metre, as in the network.
class RoadNetworkScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit RoadNetworkScene(QObject *parent = nullptr);

    // Replaces what the scene shows by the network.
    void showNetwork(const TROVA_NET::RoadNet &net);
    void clearNetwork();
    // The rectangle the network covers (its road bounds); null when there is
    // none.
    QRectF networkRect() const { return mNetworkRect; }

    void setLightTheme(bool light);

    // The vehicles and lamp colours of a run, as the frame has them.
    void showTraffic(std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame);
    // No vehicles, and the lamps in the network's own colour.
    void clearTraffic();

private:
    struct Palette;
    const Palette &palette() const;
    // Adds a link or lane connector; the rectangle around its outline.
    QRectF addSection(const QPolygonF &outline, const QVector<QVector<QPointF>> &edges, bool connector);
    void recolour();
    void colourLamps(const TROVA_MODEL::SimulationFrame *frame);
    void colourLamp(QGraphicsEllipseItem *lamp, TROVA_MODEL::LampColour colour) const;

    QList<QGraphicsItem *> mLinkItems;
    QList<QGraphicsItem *> mConnectorItems;
    QList<QGraphicsItem *> mEdgeItems;
    QHash<qint64, QGraphicsEllipseItem *> mLampItems;
    VehicleLayerItem *mVehicles = nullptr;
    QRectF mNetworkRect;
    bool mLightTheme = false;
};
