#include "DeviceMarks.h"
#include "HostPedestrianBands.h"
#include "HostPedestrianItems.h"
#include "PedestrianNetworkItem.h"
#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "RoadNetworkScene.h"
#include "RoadNetworkTiles.h"
#include "RoadNetworkView.h"
#include "RoadPedestrianNet.h"
#include "RoadSignalLamp.h"
#include "RoadZones.h"
#include "SignalLampLayerItem.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QPicture>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <random>

// The host's own network view, as a user works in it.
class TestHostNetworkView : public QObject
{
    Q_OBJECT

private slots:
    void clickedRegionShowsItsSizeDots();
    void zonesAreDrawnOverTheLanesTheyClose();
    void shownNetworkFollowsLampsAndTheme();
    void cheaperDrawingKeepsThePicture();
    void vehiclesShowTheirColourAtEveryZoom();
    void farContentsLeaveTheScrollBarsPaintable();
    void longCrosswalkPaintsWhatIsShown();
    void largeNetworkShowsAndFindsEveryLink();
    void pictureIsDrawnAgainOnlyWhenItChanges();
    void largeNetworkIsDrawnInParts();
    void layoutMadeOnAReadingThreadDrawsTheSame_data();
    void layoutMadeOnAReadingThreadDrawsTheSame();
};

namespace {

// The pedestrian regions of the scene that have size dots, each with them.
QVector<QPair<QGraphicsItem *, QVector<QGraphicsItem *>>> regionsWithDots(const QGraphicsScene &scene)
{
    QVector<QPair<QGraphicsItem *, QVector<QGraphicsItem *>>> regions;
    QGraphicsItem *network = nullptr;
    for (QGraphicsItem *item : scene.items()) {
        if (dynamic_cast<PedestrianNetworkItem *>(item))
            network = item;
    }
    if (!network)
        return regions;
    for (QGraphicsItem *item : network->childItems()) {
        QVector<QGraphicsItem *> dots;
        for (QGraphicsItem *child : item->childItems()) {
            if (dynamic_cast<HostRegionSizeDot *>(child))
                dots.append(child);
        }
        if (!dots.isEmpty())
            regions.append({item, dots});
    }
    return regions;
}

bool anyVisible(const QVector<QGraphicsItem *> &items)
{
    return std::any_of(items.begin(), items.end(), [](QGraphicsItem *item) { return item->isVisible(); });
}

// The view shown at that size; false when it never appears.
bool exposed(QWidget &view, const QSize &size)
{
    view.resize(size);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// How many pixels of two pictures of one size are more than `steps` apart
// in a colour.
int pixelsApart(const QImage &shown, const QImage &expected, int steps)
{
    int apart = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > steps || std::abs(qGreen(a) - qGreen(b)) > steps
                || std::abs(qBlue(a) - qBlue(b)) > steps)
                ++apart;
        }
    }
    return apart;
}

// The same picture, but for rounding: where smoothed edges are blended in
// one image instead of one by one, a colour may come out a step or two
// apart.
bool alike(const QImage &shown, const QImage &expected, int steps = 1)
{
    return shown.size() == expected.size() && pixelsApart(shown, expected, steps) == 0;
}

// Alike but where many smoothed lines cross: drawn in one place and moved
// to another, each line's edge may round a step apart, and where lines
// pile up the steps add up. Those are a few pixels in a thousand; a part
// drawn in the wrong place, or not at all, differs over many more.
bool alikeButWhereLinesPileUp(const QImage &shown, const QImage &expected)
{
    return shown.size() == expected.size() && pixelsApart(shown, expected, 2) * 100 <= shown.width() * shown.height();
}

// Rows of links of two lanes, each joined to the next in its row.
void buildRows(TROVA_NET::RoadNet &net, int columns, int rows)
{
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const qreal x = column * 120.0;
            const qreal y = row * 80.0;
            TROVA_NET::RoadLink *link = net.addLink({{x, y}, {x + 100, y}});
            net.addLane(link->id(), 3.5);
            net.addLane(link->id(), 3.5);
            if (column > 0) {
                TROVA_NET::RoadConnector *connector = net.addConnector(link->id() - 1, link->id());
                net.addLaneConnector(connector->id(), net.link(link->id() - 1)->lanes()[0]->id(),
                                     link->lanes()[0]->id());
            }
        }
    }
}

// Links of a lane strewn over a square, every which way, so that a part
// of the picture put in the wrong place shows.
void strewLinks(TROVA_NET::RoadNet &net, int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<qreal> place(0, 10000);
    std::uniform_real_distribution<qreal> reach(-150, 150);
    for (int i = 0; i < count; ++i) {
        const QPointF from(place(random), place(random));
        TROVA_NET::RoadLink *link = net.addLink({from, from + QPointF(reach(random), reach(random))});
        net.addLane(link->id(), 3.5);
    }
}

QImage shown(QGraphicsView &view)
{
    return view.viewport()->grab().toImage();
}

// The view with the road tiles as items of their own over a viewport filled
// first, as the scene drew them before it drew them in its background.
QImage shownAsTileItems(QGraphicsView &view)
{
    QList<QGraphicsItem *> tiles;
    for (QGraphicsItem *item : view.scene()->items()) {
        if (dynamic_cast<RoadNetworkTile *>(item))
            tiles.append(item);
    }
    const auto drawnAsItems = [&](bool items) {
        view.viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !items);
        for (QGraphicsItem *tile : tiles)
            tile->setVisible(items);
    };
    drawnAsItems(true);
    const QImage image = shown(view);
    drawnAsItems(false);
    return image;
}

} // namespace

void TestHostNetworkView::clickedRegionShowsItsSizeDots()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("plaza"), net);
    // A sidewalk west of the plaza, a second region with dots.
    TROVA_NET::RoadPedestrianRegion sidewalk;
    sidewalk.kind = TROVA_NET::RoadPedestrianRegionKind::Sidewalk;
    sidewalk.points = {{0, -80}, {20, -80}, {40, -70}};
    sidewalk.layerId = net.pedestrians().layers().first().id;
    sidewalk.width = 3;
    QVERIFY(net.pedestrians().addRegion(sidewalk));
    RoadNetworkScene scene;
    scene.showNetwork(net);
    RoadNetworkView view(&scene);
    QVERIFY(exposed(view, QSize(900, 700)));
    view.trovaAutoFitNetwork();

    const auto regions = regionsWithDots(scene);
    QVERIFY(regions.size() >= 2);
    for (const auto &region : regions)
        QVERIFY(!anyVisible(region.second));

    // A point inside the first region and in no other.
    const auto &picked = regions.first();
    QPointF inside;
    const QRectF bounds = picked.first->sceneBoundingRect();
    for (int step = 1; step < 100 && inside.isNull(); ++step) {
        const QPointF candidate(bounds.left() + bounds.width() * (step % 10 + 0.5) / 10,
                                bounds.top() + bounds.height() * (step / 10 + 0.5) / 10);
        const auto onlyThere = std::none_of(regions.begin() + 1, regions.end(), [&](const auto &other) {
            return other.first->contains(other.first->mapFromScene(candidate));
        });
        if (picked.first->contains(picked.first->mapFromScene(candidate)) && onlyThere)
            inside = candidate;
    }
    QVERIFY(!inside.isNull());

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(inside));
    QVERIFY(anyVisible(picked.second));
    QVERIFY(
        std::all_of(picked.second.begin(), picked.second.end(), [](QGraphicsItem *dot) { return dot->isVisible(); }));
    for (auto other = regions.begin() + 1; other != regions.end(); ++other)
        QVERIFY(!anyVisible(other->second));

    // A click beside every region hides them again.
    const QPointF outside = scene.itemsBoundingRect().topLeft() - QPointF(50, 50);
    view.centerOn(outside);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(outside));
    for (const auto &region : regions)
        QVERIFY(!anyVisible(region.second));
}


// Road works and an accident each close one lane: one hatched band each,
// over that lane's stretch.
void TestHostNetworkView::zonesAreDrawnOverTheLanesTheyClose()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    const TROVA_NET::RoadNetSamples::ZoneCounts counts = TROVA_NET::RoadNetSamples::addZones(net);
    QCOMPARE(counts.roadWorkZones, 1);
    QCOMPARE(counts.accidentZones, 1);
    RoadNetworkScene scene;
    scene.showNetwork(net);
    QVector<QGraphicsPolygonItem *> zones;
    for (QGraphicsItem *item : scene.items()) {
        if (item->data(0).toString() == QLatin1String("zone"))
            zones.append(qgraphicsitem_cast<QGraphicsPolygonItem *>(item));
    }
    QCOMPARE(zones.size(), 2);
    const TROVA_NET::RoadWorkZone works = net.roadWorkZones().first();
    const TROVA_NET::RoadLane *closed = net.link(works.stretch.linkId)->lanes()[works.stretch.laneNumber];
    const QPointF middle =
        TROVA_NET::RoadGeometry::pointAt(closed->centerLine(), works.stretch.location + works.stretch.length / 2);
    QVERIFY(std::any_of(zones.begin(), zones.end(), [&](QGraphicsPolygonItem *zone) {
        return zone && zone->polygon().containsPoint(middle, Qt::OddEvenFill);
    }));
}

// The network's items are kept as pixmaps between paints: a lamp that
// changes colour and a theme switch still show.
void TestHostNetworkView::shownNetworkFollowsLampsAndTheme()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    QVERIFY(TROVA_NET::RoadNetSamples::addSignalPlans(net) > 0);
    QVERIFY(!net.signalLamps().isEmpty());
    RoadNetworkScene scene;
    scene.showNetwork(net);
    RoadNetworkView view(&scene);
    QVERIFY(exposed(view, QSize(400, 400)));
    const TROVA_NET::RoadSignalLamp *lamp = net.signalLamps().first();
    const QPointF lampCentre = lamp->position();
    QVERIFY(view.trovaAutoFitSceneRect(QRectF(lampCentre - QPointF(4, 4), QSizeF(8, 8))));
    const auto shownAt = [&view](const QPointF &scenePoint) {
        return shown(view).pixelColor(view.mapFromScene(scenePoint));
    };
    const QColor dark = shownAt(lampCentre);

    auto frame = std::make_shared<TROVA_MODEL::SimulationFrame>();
    frame->lamps.append({lamp->id(), TROVA_MODEL::LampColour::Green});
    scene.showTraffic(frame);
    QCOMPARE(shownAt(lampCentre), lampColour(TROVA_MODEL::LampColour::Green, QColor()));
    scene.clearTraffic();
    QCOMPARE(shownAt(lampCentre), dark);

    const TROVA_NET::RoadLink *link = net.links().first();
    const QPointF onLink = link->polygon().boundingRect().center();
    QVERIFY(view.trovaAutoFitSceneRect(QRectF(onLink - QPointF(20, 20), QSizeF(40, 40))));
    const QColor darkLink = shownAt(onLink);
    scene.setLightTheme(true);
    QVERIFY(shownAt(onLink) != darkLink);
}

// What is drawn cheaper draws the same picture, at every zoom: the lamps,
// drawn by one layer from a kept image, as a cached disc item per lamp,
// also after a frame has changed some of their colours (only those
// redrawn), and zoomed far out as marks of their colours; the road tiles in the view's cached background, the viewport
// left unfilled under it, as cached tile items over a viewport filled
// first.
void TestHostNetworkView::cheaperDrawingKeepsThePicture()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::buildGrid(net, 4, 200);
    QVERIFY(TROVA_NET::RoadNetSamples::addSignalPlans(net) > 0);
    RoadNetworkScene scene;
    scene.showNetwork(net);
    RoadNetworkView view(&scene);
    QVERIFY(exposed(view, QSize(500, 400)));
    SignalLampLayerItem *layer = nullptr;
    for (QGraphicsItem *item : scene.items())
        layer = layer ? layer : dynamic_cast<SignalLampLayerItem *>(item);
    QVERIFY(layer);
    QVERIFY(layer->count() > 16);
    // The same lamps as disc items of their own, drawn as the scene drew
    // them before the layer.
    const auto asDiscItems = [&] {
        QVector<QGraphicsEllipseItem *> discs;
        for (int i = 0; i < layer->count(); ++i) {
            const SignalLampLayerItem::Lamp &lamp = layer->lampAt(i);
            const qreal r = SignalLampLayerItem::Radius;
            auto *disc = scene.addEllipse(QRectF(lamp.position - QPointF(r, r), QSizeF(2 * r, 2 * r)), Qt::NoPen,
                                          QColor::fromRgba(lamp.colour));
            disc->setZValue(layer->zValue());
            disc->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
            discs.append(disc);
        }
        layer->hide();
        const QImage image = shown(view);
        qDeleteAll(discs);
        layer->show();
        return image;
    };
    const auto coloured = [&](int shift) {
        auto frame = std::make_shared<TROVA_MODEL::SimulationFrame>();
        const TROVA_MODEL::LampColour colours[] = {TROVA_MODEL::LampColour::Green, TROVA_MODEL::LampColour::Red,
                                                   TROVA_MODEL::LampColour::Amber, TROVA_MODEL::LampColour::Red};
        int i = shift;
        for (const TROVA_NET::RoadSignalLamp *lamp : net.signalLamps()) {
            if (i % 5 != 4)
                frame->lamps.append({lamp->id(), colours[i % 4]});
            i += i % 3 == 0 ? 1 : 0;
            ++i;
        }
        return frame;
    };
    // Zoomed far out each lamp is a mark: the pixel where it stands shows
    // its colour, or that of a lamp whose mark reaches over it.
    const auto asMarks = [&](const QImage &shown) {
        const qreal reach = DeviceMarks::BelowPixels / view.transform().m11();
        for (int i = 0; i < layer->count(); ++i) {
            const QPoint at = view.mapFromScene(layer->lampAt(i).position);
            bool found = false;
            for (int j = 0; j < layer->count() && !found; ++j) {
                const SignalLampLayerItem::Lamp &near = layer->lampAt(j);
                found = QLineF(near.position, layer->lampAt(i).position).length() <= reach
                        && shown.pixel(at) == QColor::fromRgba(near.colour).rgb();
            }
            if (!found)
                return false;
        }
        return true;
    };
    const QPointF lamp = net.signalLamps().first()->position();
    const struct
    {
        const char *zoom;
        QRectF shown;
        bool marks;
    } zooms[] = {{"the whole network", scene.networkRect(), true},
                 {"a junction", QRectF(lamp - QPointF(23.3, 17.1), QSizeF(47.9, 36.2)), false},
                 {"a lamp", QRectF(lamp - QPointF(3.1, 2.7), QSizeF(6.3, 5.4)), false}};
    const auto drawnAlike = [&](const QImage &shown, bool marks) {
        return marks ? asMarks(shown) : alike(shown, asDiscItems());
    };
    for (const auto &zoom : zooms) {
        QVERIFY(view.trovaAutoFitSceneRect(zoom.shown));
        QVERIFY2(alike(shown(view), shownAsTileItems(view), 2), zoom.zoom);
        scene.showTraffic(coloured(0));
        const QImage first = shown(view);
        QVERIFY2(drawnAlike(first, zoom.marks), zoom.zoom);
        // Colours changed on the kept image.
        scene.showTraffic(coloured(1));
        const QImage changed = shown(view);
        QVERIFY2(changed != first, zoom.zoom);
        QVERIFY2(drawnAlike(changed, zoom.marks), zoom.zoom);
        scene.clearTraffic();
        QVERIFY2(drawnAlike(shown(view), zoom.marks), zoom.zoom);
    }
}

// Zoomed far out, a vehicle of a pixel or two is a square mark of its
// colour; close up, its rectangle turned the way it faces.
void TestHostNetworkView::vehiclesShowTheirColourAtEveryZoom()
{
    using Vehicle = TROVA_MODEL::SimulationFrame::Vehicle;
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    RoadNetworkScene scene;
    scene.showNetwork(net);
    RoadNetworkView view(&scene);
    QVERIFY(exposed(view, QSize(400, 400)));
    const auto shownAt = [&view](const QPointF &scenePoint) {
        return shown(view).pixelColor(view.mapFromScene(scenePoint));
    };

    struct Kind
    {
        bool nonMotor;
        Vehicle::Role role;
        bool driven;
        QColor colour;
    };
    const Kind kinds[] = {{false, Vehicle::Role::Network, false, QColor(0x4f, 0xc3, 0xf7)},
                          {true, Vehicle::Role::Background, false, QColor(0x8b, 0xd1, 0x6b)},
                          {false, Vehicle::Role::Ego, false, QColor(0xff, 0x4f, 0xd8)},
                          {false, Vehicle::Role::Ego, true, QColor(0xff, 0x00, 0xff)}};
    const QPointF centre = scene.networkRect().center();
    auto frame = std::make_shared<TROVA_MODEL::SimulationFrame>();
    qint64 id = 0;
    for (const Kind &kind : kinds) {
        Vehicle vehicle{};
        vehicle.id = ++id;
        vehicle.nonMotor = kind.nonMotor;
        vehicle.role = kind.role;
        vehicle.driven = kind.driven;
        vehicle.position = centre + QPointF(60.3 * id - 150, 41.7 * id - 100);
        vehicle.heading = M_PI / 4;
        vehicle.length = 4.5;
        vehicle.width = 1.8;
        frame->vehicles.append(vehicle);
    }
    scene.showTraffic(frame);

    // About 0.2 pixels a metre: each vehicle is under a pixel long.
    QVERIFY(view.trovaAutoFitSceneRect(QRectF(centre - QPointF(1000, 1000), QSizeF(2000, 2000))));
    for (int i = 0; i < frame->vehicles.size(); ++i)
        QCOMPARE(shownAt(frame->vehicles[i].position), kinds[i].colour);

    // 40 pixels a metre: inside the turned rectangle to its corners, and
    // nothing beyond its sides and its ends.
    const Vehicle &close = frame->vehicles.first();
    QVERIFY(view.trovaAutoFitSceneRect(QRectF(close.position - QPointF(5, 5), QSizeF(10, 10))));
    const QPointF along(std::cos(close.heading), std::sin(close.heading));
    const QPointF across(-along.y(), along.x());
    QCOMPARE(shownAt(close.position), kinds[0].colour);
    QCOMPARE(shownAt(close.position + 2 * along), kinds[0].colour);
    QCOMPARE(shownAt(close.position - 2 * along - 0.7 * across), kinds[0].colour);
    QCOMPARE(shownAt(close.position + 2 * along + 0.7 * across), kinds[0].colour);
    QVERIFY(shownAt(close.position + 1.2 * across) != kinds[0].colour);
    QVERIFY(shownAt(close.position + 2.6 * along) != kinds[0].colour);
}

// A file may hold points far beyond the network's reach (the makers refuse
// them, the loader does not): at every zoom and on the canvas too, the
// scroll bars keep a range their style can paint (one of 2^31 pixels
// divided by zero), and the view paints.
void TestHostNetworkView::farContentsLeaveTheScrollBarsPaintable()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    for (const QPointF far : {QPointF(-1e308, -10), QPointF(2147483647, 1e20), QPointF(3e9, -2.2e9)}) {
        TROVA_NET::RoadPedestrianNode node;
        node.position = far;
        QVERIFY(net.pedestrians().addNode(node));
    }
    QVERIFY(net.addLink({{-1e308, -1e308}, {3e9, 1e308}}));
    RoadNetworkScene scene;
    scene.showNetwork(net);
    RoadNetworkView view(&scene);
    QVERIFY(exposed(view, QSize(1260, 645)));
    const auto paintable = [&view](const char *where) {
        for (const QScrollBar *bar : {view.horizontalScrollBar(), view.verticalScrollBar()}) {
            const qint64 range = qint64(bar->maximum()) - bar->minimum();
            if (range >= (qint64(1) << 30)) {
                qWarning("%s: a scroll bar spans %lld pixels", where, range);
                return false;
            }
        }
        return !view.grab().isNull();
    };
    QVERIFY(paintable("shown"));
    for (const qreal factor : {0.5, 1e-3, 1e3, 400.0, 1e-6}) {
        view.scale(factor, factor);
        QVERIFY(paintable("scaled"));
    }
    view.resetTransform();
    view.trovaAutoPrepareCanvas();
    QVERIFY(view.trovaAutoFitNetwork());
    QVERIFY(paintable("fitted"));
    for (int step = 0; step < 12; ++step) {
        view.trovaAutoScaleAt(3, view.viewport()->rect().center());
        QVERIFY(paintable("zoomed in"));
    }
    view.trovaAutoRestoreCanvasInput();
    QVERIFY(paintable("restored"));
}

// A crosswalk of 100 km paints, in a view of 100 m, what one of 100 m does:
// the stripes in view while they show apart, one band when they do not.
void TestHostNetworkView::longCrosswalkPaintsWhatIsShown()
{
    const auto crosswalk = [](qreal length) {
        TROVA_NET::RoadPedestrianRegion record;
        record.id = 1;
        record.kind = TROVA_NET::RoadPedestrianRegionKind::Crosswalk;
        record.points = {{0, 0}, {length, 0}};
        record.width = 4;
        return std::make_unique<HostPedestrianCrossWalkRegion>(record);
    };
    // The painter's commands, recorded, for the view's 100 m at that zoom.
    const auto painted = [](HostPedestrianCrossWalkRegion &item, qreal pixelsPerMetre) {
        QPicture picture;
        QPainter painter(&picture);
        painter.scale(pixelsPerMetre, pixelsPerMetre);
        QStyleOptionGraphicsItem option;
        option.exposedRect = QRectF(20, -10, 100, 20);
        item.paint(&painter, &option, nullptr);
        painter.end();
        return picture.size();
    };
    const auto shortOne = crosswalk(150);
    const auto longOne = crosswalk(1e5);
    QVERIFY(painted(*shortOne, 10) > painted(*shortOne, 0.5));
    QVERIFY(painted(*longOne, 10) <= painted(*shortOne, 10) * 1.1);
    QVERIFY(painted(*longOne, 0.5) <= painted(*shortOne, 0.5) * 1.1);
    // Its white blocks, as scripts read them, are all there still.
    QCOMPARE(longOne->getWhiteBlockPolygons().size(), 100000);
}

// Rows of links far more than a tile holds, joined by connectors: far out
// each link still shows where it runs and between the rows nothing does;
// close up, a double click's link is the one under the pointer, whatever
// tile holds it.
void TestHostNetworkView::largeNetworkShowsAndFindsEveryLink()
{
    constexpr int Columns = 40;
    constexpr int Rows = 100;
    TROVA_NET::RoadNet net;
    buildRows(net, Columns, Rows);
    RoadNetworkScene scene;
    scene.showNetwork(net);
    RoadNetworkView view(&scene);
    QVERIFY(exposed(view, QSize(500, 500)));
    view.trovaAutoFitNetwork();
    const QImage far = shown(view);
    const QColor background = far.pixelColor(view.mapFromScene(QPointF(-30, -30)));
    // Under a pixel wide, a road falls on the pixel of its middle or one
    // next to it.
    const auto shownNear = [&view, &background](const QImage &image, const QPointF &scenePoint) {
        const QPoint at = view.mapFromScene(scenePoint);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (image.pixelColor(at + QPoint(dx, dy)) != background)
                    return true;
            }
        }
        return false;
    };
    for (const TROVA_NET::RoadLink *link : net.links()) {
        if (link->id() % 97 != 0)
            continue;
        QVERIFY2(shownNear(far, link->polygon().boundingRect().center()),
                 qPrintable(QStringLiteral("link %1").arg(link->id())));
        QCOMPARE(far.pixelColor(view.mapFromScene(link->polygon().boundingRect().center() + QPointF(0, 40))), background);
    }

    const TROVA_NET::RoadLink *picked = net.link(Columns * (Rows / 2) + Columns / 2);
    const QPointF middle = picked->polygon().boundingRect().center();
    QVERIFY(view.trovaAutoFitSceneRect(QRectF(middle - QPointF(60, 60), QSizeF(120, 120))));
    QSignalSpy doubleClicked(&view, &RoadNetworkView::linkDoubleClicked);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(middle));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(middle + QPointF(0, 20)));
    QCOMPARE(doubleClicked.size(), 1);
    QCOMPARE(doubleClicked.first().first().toLongLong(), picked->id());
    const QImage close = shown(view);
    QVERIFY(close.pixelColor(view.mapFromScene(middle)) != background);
    QCOMPARE(close.pixelColor(view.mapFromScene(middle + QPointF(0, 20))), background);
}

// The workbench resets the view's cached content after every zoom and
// overlay change: the network's picture is drawn again only when what it
// shows changed. A pan shifts it and draws what it uncovers in its place.
void TestHostNetworkView::pictureIsDrawnAgainOnlyWhenItChanges()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::buildGrid(net, 4, 200);
    RoadNetworkScene scene;
    scene.showNetwork(net);
    RoadNetworkView view(&scene);
    const QSize size(500, 400);
    QVERIFY(exposed(view, size));
    TROVA_NET::RoadLink *link = net.links().first();
    const QPointF middle = link->polygon().boundingRect().center();
    QVERIFY(view.trovaAutoFitSceneRect(QRectF(middle - QPointF(60, 50), QSizeF(120, 100))));
    shown(view);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 37);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() - 23);
    const QImage panned = shown(view);
    RoadNetworkView fresh(&scene);
    QVERIFY(exposed(fresh, size));
    fresh.setTransform(view.transform());
    fresh.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value());
    fresh.verticalScrollBar()->setValue(view.verticalScrollBar()->value());
    QCOMPARE(fresh.viewportTransform(), view.viewportTransform());
    QVERIFY(alike(panned, shown(fresh), 2));

    // Moved behind the scene's back, the link shows where it went only once
    // the picture is drawn again.
    QVector<QPointF> line = link->centerLine();
    for (QPointF &point : line)
        point += QPointF(0, 6);
    link->setCenterLine(line);
    view.resetCachedContent();
    scene.update();
    view.viewport()->repaint();
    QCOMPARE(shown(view), panned);
    scene.setLightTheme(true);
    scene.setLightTheme(false);
    QVERIFY(!alike(shown(view), panned));
}

// A network too large to draw in one paint is drawn a part per paint, the
// window turning between them, and comes out as drawn in one go, panned
// meanwhile or not.
void TestHostNetworkView::largeNetworkIsDrawnInParts()
{
    TROVA_NET::RoadNet net;
    strewLinks(net, 25000);
    RoadNetworkScene scene;
    scene.showNetwork(net);
    RoadNetworkView view(&scene);
    // As on the workbench's canvas: bars coming and going would resize
    // the picture.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QVERIFY(exposed(view, QSize(500, 500)));
    // Shown alike what the scene draws in one go, once the parts stop
    // coming.
    const auto drawnWhole = [&view, &scene] {
        QImage whole = shown(view);
        QImage before;
        if (!QTest::qWaitFor([&] { return (before = std::exchange(whole, shown(view))) == whole; }))
            return false;
        QImage oneGo(whole.size(), QImage::Format_RGB32);
        QPainter painter(&oneGo);
        painter.fillRect(oneGo.rect(), view.viewport()->palette().brush(view.viewport()->backgroundRole()));
        painter.setRenderHints(view.renderHints());
        painter.setWorldTransform(view.viewportTransform());
        scene.drawBackgroundPart(&painter, view.mapToScene(view.viewport()->rect()).boundingRect(), 0,
                                 std::numeric_limits<int>::max());
        return alikeButWhereLinesPileUp(whole, oneGo);
    };
    view.trovaAutoFitNetwork();
    const QImage part = shown(view);
    QVERIFY(drawnWhole());
    QVERIFY(part != shown(view));

    QVERIFY(view.trovaAutoFitSceneRect(scene.networkRect().adjusted(0, 0, -1000, -1000)));
    shown(view);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 41);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 17);
    QVERIFY(drawnWhole());
}

void TestHostNetworkView::layoutMadeOnAReadingThreadDrawsTheSame_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"crossroads", "ring", "grid", "plaza", "shanghai-test-field"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// A network opened from a file is laid out on the thread that read it; the
// view shows it as one laid out by the scene itself: the same tiles with
// the same members, the same bounds and the same picture.
void TestHostNetworkView::layoutMadeOnAReadingThreadDrawsTheSame()
{
    QFETCH(QString, kind);
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(kind, net));
    RoadNetworkScene measured;
    measured.showNetwork(net);
    RoadNetworkScene laidOut;
    laidOut.showNetwork(net, std::async(std::launch::async, [&net] {
                                 return RoadNetworkTiles::plainLayout(net);
                             }).get());

    QCOMPARE(laidOut.networkRect(), measured.networkRect());
    QCOMPARE(laidOut.sceneRect(), measured.sceneRect());
    const auto tilesOf = [](const QGraphicsScene &scene) {
        QVector<const RoadNetworkTile *> tiles;
        for (const QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
            if (const auto *tile = dynamic_cast<const RoadNetworkTile *>(item))
                tiles.append(tile);
        }
        return tiles;
    };
    const QVector<const RoadNetworkTile *> expected = tilesOf(measured);
    const QVector<const RoadNetworkTile *> tiles = tilesOf(laidOut);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(tiles.size(), expected.size());
    for (int i = 0; i < tiles.size(); ++i) {
        QCOMPARE(tiles[i]->kind(), expected[i]->kind());
        QCOMPARE(tiles[i]->boundingRect(), expected[i]->boundingRect());
        QCOMPARE(tiles[i]->members().size(), expected[i]->members().size());
        for (int member = 0; member < tiles[i]->members().size(); ++member) {
            const RoadNetworkTile::Member &got = tiles[i]->members()[member];
            const RoadNetworkTile::Member &want = expected[i]->members()[member];
            QCOMPARE(got.id, want.id);
            QCOMPARE(got.bounds, want.bounds);
            QCOMPARE(got.first, want.first);
            QCOMPARE(got.count, want.count);
            QCOMPARE(got.hostLanes, want.hostLanes);
        }
    }
    const auto picture = [](QGraphicsScene &scene) {
        QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene.render(&painter, image.rect(), scene.sceneRect());
        return image;
    };
    QCOMPARE(picture(laidOut), picture(measured));
}

QTEST_MAIN(TestHostNetworkView)
#include "tst_hostnetworkview.moc"
