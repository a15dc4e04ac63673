#pragma once

#include "HostPedestrianRegions.h"
#include "RoadNetworkTiles.h"
#include "SimulationFrame.h"

#include <QColor>
#include <QGraphicsScene>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class NetCallbacks;
class PedestrianNetworkItem;
class SignalLampLayerItem;
class VehicleLayerItem;
namespace TROVA_NET { class RoadNet; }

// The road network drawn as graphics items: links with their lanes and
// edges and the lane connectors of each connector area, in tiles
// (RoadNetworkTile.h), signal lamps as small discs in one item, the pedestrian network; during a run, the vehicles, the
// pedestrians and the colours of the lamps. One scene
// unit is one metre, as in the network. A plug-in's network callbacks
// decide how links, lanes and connector areas look (RoadNetworkItems.h) and
// how the lane connectors' curves are built.
class RoadNetworkScene : public QGraphicsScene
{
    Q_OBJECT

public:
    // Without callbacks the scene draws as the host does alone.
    explicit RoadNetworkScene(std::shared_ptr<const NetCallbacks> callbacks = nullptr, QObject *parent = nullptr);

    // Replaces what the scene shows by the network, which the scene reads as
    // it draws until clearNetwork() or the next showNetwork(): links and
    // connectors are drawn by id from it. The pedestrian network's
    // items stay until clearNetwork(): showing the network again after a
    // change keeps them (PedestrianNetworkItem::sync).
    void showNetwork(const TROVA_NET::RoadNet &net);
    // The same from the layout the host alone would draw the network by
    // (RoadNetworkTiles::plainLayout), made off the window's thread; it is
    // made again here if a plug-in has come to shape the network meanwhile.
    void showNetwork(const TROVA_NET::RoadNet &net, RoadNetworkTiles::Layout plain);
    void clearNetwork();
    // The pedestrian items brought up to the network, without drawing the
    // rest again (the scene grows or shrinks with them); null without a
    // network shown.
    PedestrianNetworkItem *syncPedestrians(const TROVA_NET::RoadNet &net);
    PedestrianNetworkItem *pedestrianNetwork() const { return mPedestrianNetwork; }
    // Where what a script changes through a pedestrian region goes, for the
    // pedestrian networks shown now and later.
    void setPedestrianRegionSink(const HostRegionRecord::Sink &sink);
    // The rectangle the network covers (its road bounds); null when there is
    // none.
    QRectF networkRect() const { return mNetworkRect; }
    // The id of the link drawn at the scene point, or 0.
    qint64 linkAt(QPointF point) const;
    // The links drawn in or near the area, by id.
    QVector<qint64> linksNear(const QRectF &area) const;
    // The vertices of the link that the user may drag, when the plug-in
    // shows them.
    QPolygonF draggableCorners(qint64 linkId) const;
    // Shows the size dots of the pedestrian region at the scene point and
    // hides all others (none at all when no region lies there).
    void showPedestrianSizeDotsAt(QPointF point);

    void setLightTheme(bool light);
    // The network's own drawing is kept as pixmaps of the view's zoom, so
    // that a run's frame repaints only the vehicles over it: the road tiles
    // drawn in the background, which a view keeps as one picture
    // (BackgroundPicture), the zones as cached items (the lamps keep an
    // image of their own); not while a plug-in's callbacks draw them, which
    // may draw each paint differently: the tiles are then items drawn
    // afresh. Asked again whenever the plug-in changes.
    void cacheNetworkItems();
    // Whether the road tiles are drawn in the background, not as items.
    bool drawsTilesInBackground() const;
    // Counts the changes of what the background shows, but for its brush.
    quint64 backgroundRevision() const { return mBackgroundRevision; }
    // Draws the background of `rect` in parts: the part from place `from`
    // (0 for the first) that holds about `members` links and connector
    // areas. Returns the place the next part starts at, none when all is
    // drawn.
    std::optional<int> drawBackgroundPart(QPainter *painter, const QRectF &rect, int from, int members);

    // The vehicles, pedestrians and lamp colours of a run, as the frame has
    // them.
    void showTraffic(std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame);
    // No vehicles, and the lamps in the network's own colour.
    void clearTraffic();
    // Whether a run's standing obstacles are drawn over the lanes they
    // close (the run's option "obstacle affect area"); drawn at first.
    void setObstacleAreasShown(bool shown);
    bool obstacleAreasShown() const { return mObstacleAreasShown; }
    // How the vehicles are drawn in place of the layer's own way, from now
    // on (VehicleLayerItem::setDrawing).
    void setVehicleDrawing(std::function<bool(QPainter *, const TROVA_MODEL::SimulationFrame &)> drawing);
    // The text a tooltip over a vehicle of the run shows, by its id (empty:
    // none). Null: none.
    void setVehicleRunInfo(std::function<QString(qint64)> runInfo) { mVehicleRunInfo = std::move(runInfo); }

protected:
    void helpEvent(QGraphicsSceneHelpEvent *event) override;
    // The background and the road tiles not shown as items: a view keeps
    // them as one picture of its zoom (cacheNetworkItems).
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    struct Palette;
    const Palette &palette() const;
    void showLaidOut(const TROVA_NET::RoadNet &net, RoadNetworkTiles::Layout layout);
    void addZones(const TROVA_NET::RoadNet &net);
    void fitToNetwork();
    QPolygonF laneConnectorOutline(const TROVA_NET::RoadLaneConnector &laneConnector) const;
    void recolour();
    void backgroundChanged();
    void colourLamps(const TROVA_MODEL::SimulationFrame *frame);
    void showObstacles();

    std::shared_ptr<const NetCallbacks> mCallbacks;
    RoadNetworkLook mLook;
    RoadNetworkSource mSource;
    QVector<RoadNetworkTile *> mTiles;
    SignalLampLayerItem *mLamps = nullptr;
    // Each lamp's place in the layer, by id.
    QHash<qint64, int> mLampIndex;
    // Each lamp's colour in the frame shown, by its place.
    QVector<TROVA_MODEL::LampColour> mLampColours;
    QVector<QGraphicsItem *> mNetworkItems;
    VehicleLayerItem *mVehicles = nullptr;
    std::function<bool(QPainter *, const TROVA_MODEL::SimulationFrame &)> mVehicleDrawing;
    std::function<QString(qint64)> mVehicleRunInfo;
    PedestrianNetworkItem *mPedestrianNetwork = nullptr;
    HostRegionRecord::Sink mPedestrianRegionSink;
    QRectF mNetworkRect;
    quint64 mBackgroundRevision = 0;
    bool mLightTheme = false;
    bool mObstacleAreasShown = true;
    // The run's standing obstacles, those drawn, and their items.
    QVector<QPolygonF> mStandingObstacles;
    QVector<QPolygonF> mObstacles;
    QVector<QGraphicsItem *> mObstacleItems;
};
