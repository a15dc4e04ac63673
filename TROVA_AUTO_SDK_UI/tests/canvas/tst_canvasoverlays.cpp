/*
 * Feeds route, lamp, vehicle, dispatch, interaction and draft data to the canvas and inspects the
 * graphics items it draws into the host's scene: their grouping, pens, positions, texts and, in
 * places, the pixels on screen. A test usually sets data and modes on a CanvasFixture, fetches a
 * layer with f.layer() or a route with routeGroup(), and looks through its children with the
 * helpers at the top. The canvas may rebuild a layer after a setter, so items are fetched again
 * after a change that can replace them. Large imports are drawn and labelled over several turns of
 * the event loop, so those tests wait with the QTRY macros. Workbench points appear in the scene
 * with y negated, while lamps, vehicles and dispatch badges are given in scene coordinates.
 */
#include "CanvasFixture.h"
#include "TrovaAutoCanvasPaint.h"
#include "TrovaAutoCountdownRing.h"
#include "TrovaAutoLampMarkers.h"
#include "TrovaAutoRouteBundle.h"
#include "TrovaAutoRouteMarkers.h"

#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLinearGradient>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QtTest>

#include <algorithm>

namespace {

// Makes the x and y maps used for waypoints, routeGeometry and draft points. The y values are
// workbench ones, so the drawn items show them negated.
QVariantList pointList(const QVector<QPointF> &points)
{
    QVariantList list;
    for (const QPointF &point : points)
        list << QVariantMap{{"x", point.x()}, {"y", point.y()}};
    return list;
}

// Tooltips are rich text. Turning them back into plain text undoes the escaping, so a name with
// markup in it compares equal only if it was escaped and not interpreted.
QString plainTextOf(const QString &toolTip)
{
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}

// The texts of the item and its children: labels, then countdown seconds.
QStringList textsOf(const QGraphicsItem *item)
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem *text : itemsOf<QGraphicsSimpleTextItem>(item))
        texts << text->text();
    for (const TrovaAutoCountdownRing *ring : itemsOf<TrovaAutoCountdownRing>(item))
        texts << ring->text();
    // itemsOf looks below the item and not at the item itself, so a parking ring passed in
    // directly, as parkingRings does, is handled here. Without this its text would be missing.
    if (const auto *ring = dynamic_cast<const TrovaAutoCountdownRing *>(item))
        texts << ring->text();
    return texts;
}

// The direct children of a layer root: one group per lamp, badge, ring or marker.
QList<QGraphicsItem *> groupsOf(const QGraphicsItem *root)
{
    return root ? root->childItems() : QList<QGraphicsItem *>();
}

// The position is in scene coordinates and is not negated. A controller or phase of 0 makes the
// lamp unbound, and an id of 0 keeps it from being drawn.
QVariantMap lamp(qlonglong id, qlonglong controller, qlonglong phase, qreal x, qreal y)
{
    return {{"id", id}, {"controllerId", controller}, {"phaseId", phase}, {"sceneX", x}, {"sceneY", y}};
}

// The one item that holds every lamp marker.
const TrovaAutoLampMarkers *lampMarkers(const CanvasFixture &f)
{
    // A missing layer gives an empty list through groupsOf, so both no layer and more than one
    // child end in a null pointer that the tests can check.
    const QList<QGraphicsItem *> children = groupsOf(f.layer(Layer::SignalLamps));
    return children.size() == 1 ? dynamic_cast<const TrovaAutoLampMarkers *>(children.first()) : nullptr;
}

// The colour on screen at a scene point, give or take pixels.
QColor pixelAt(const CanvasFixture &f, const QPointF &scenePoint, const QPoint &offset = QPoint())
{
    // Grabbing renders the viewport, so pending paint work such as following a new zoom happens
    // here too. The offset is added after mapping and is therefore in screen pixels at every zoom.
    const QImage image = f.viewport()->grab().toImage();
    return image.pixelColor(f.view->mapFromScene(scenePoint) + offset);
}

// The group of the route labels in the route layer.
QGraphicsItem *labelLayer(const CanvasFixture &f)
{
    for (QGraphicsItem *child : groupsOf(f.layer(Layer::Routes))) {
        // Route groups carry their participant kind under data key 1 and the label group has
        // nothing there. The cast leaves out other children without that key, such as the plain
        // path item of a connection.
        if (!child->data(1).isValid() && dynamic_cast<QGraphicsItemGroup *>(child))
            return child;
    }
    return nullptr;
}

// Where the view's centre lies in the scene, to the pixel.
bool centredOn(const CanvasFixture &f, const QPointF &scenePoint)
{
    // Scroll bars hold whole pixels, so the centre can be off by a little; a total of 2 scene
    // units is allowed.
    return (f.view->mapToScene(f.viewport()->rect().center()) - scenePoint).manhattanLength() <= 2;
}

// The route layer's direct route groups, without the label layer.
QList<QGraphicsItem *> routeGroups(const CanvasFixture &f)
{
    QList<QGraphicsItem *> groups;
    for (QGraphicsItem *child : groupsOf(f.layer(Layer::Routes))) {
        // Selects by the same data key that labelLayer uses to rule route groups out, so the two
        // helpers never return the same item. A bundle of imported routes is not counted either.
        if (child->data(1).isValid())
            groups << child;
    }
    return groups;
}

} // namespace

// The overlays the canvas draws into the host's scene, inspected as items.
class TestCanvasOverlays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void routeLayerAndGroups();
    void routeStyles_data();
    void routeStyles();
    void routeMarkersKeepTheirPixelSize();
    void routeIds_data();
    void routeIds();
    void routeFilters_data();
    void routeFilters();
    void connectionRoute();
    void pedestrianRouteWithoutGeometry();
    void markersAndLabel();
    void labelsOfRoutesThatStartTogetherDoNotOverlap();
    void labelsPastAScreenAboveTheirRouteAreHidden();
    void manyLabelsShowOnceAllAreLaidOut();
    void manyRoutesAreDrawnOverSeveralTurns();
    void importedRoutesAreOneItem();
    void obstacleStripes();
    void themeRecoloursLabels();
    void routeBlink();
    void clearedSceneDropsOverlays();
    void destroyedSceneDropsOverlays();
    void signalLampMarkers();
    void signalLampBlink();
    void dispatchBadges_data();
    void dispatchBadges();
    void parkingRings();
    void vehicleBubble();
    void ttcMarkers();
    void draftOverlay_data();
    void draftOverlay();

private:
    // Lives as long as the test object, so the log folder stays in place until the last test is
    // over.
    QTemporaryDir mDir;
};

// Runs once before all other tests; if it fails, Qt Test skips them.
void TestCanvasOverlays::initTestCase()
{
    QVERIFY(logIntoFolder(mDir));
}

// Fixes how route groups are tagged and when the layer exists at all. Hiding removes the layer,
// whereas a scale of 0 leaves an empty one.
void TestCanvasOverlays::routeLayerAndGroups()
{
    CanvasFixture f;
    // The first list holds the scene's routes and the second the draft-bound ones; the group
    // records which list it came from.
    f.canvas->setRouteOverlayItems(
        {routeItem(1, "motor", "Lane ", {{0, 0}, {50, 0}}, {{"hasTrigger", true}, {"scope", "scene"}})},
        {routeItem(2, "ego", "", {{0, 10}, {50, 10}}, {{"level", "LINK"}, {"scope", "network"}})});
    QGraphicsItem *root = f.layer(Layer::Routes);
    QVERIFY(root);
    QVERIFY(dynamic_cast<QGraphicsItemGroup *>(root));
    QVERIFY(labelLayer(f));
    // Above the route groups, which have 0 or, when highlighted, 2, so that labels are never
    // covered by a line.
    QCOMPARE(labelLayer(f)->zValue(), 10.0);
    QGraphicsItem *scene = routeGroup(f, 1);
    QGraphicsItem *bound = routeGroup(f, 2);
    QVERIFY(scene && bound);
    // The keys are 0 for the id, 1 for the participant kind, 2 for whether it is a scene route, 3
    // for the scope, 4 for the level and 5 for the trigger. The level is stored trimmed and in
    // lower case: "Lane " becomes "lane" and, below, "LINK" becomes "link".
    QCOMPARE(
        (QVariantList{scene->data(0), scene->data(1), scene->data(2), scene->data(3), scene->data(4), scene->data(5)}),
        (QVariantList{1LL, "motor", true, "scene", "lane", true}));
    QCOMPARE((QVariantList{bound->data(2), bound->data(3), bound->data(4), bound->data(5)}),
             (QVariantList{false, "network", "link", false}));

    // The master switch empties the layer; every other layer stays empty
    // without its mode.
    f.canvas->setBusinessRouteOverlayVisible(false);
    QVERIFY(!f.layer(Layer::Routes));
    for (qreal z : {Layer::Draft, Layer::SignalLamps, Layer::Parking, Layer::Dispatch, Layer::Ttc, Layer::VehicleInfo})
        QVERIFY(!f.layer(z));
    // Both routes return without being set again, so the canvas keeps its lists while the overlay
    // is off.
    f.canvas->setBusinessRouteOverlayVisible(true);
    QCOMPARE(routeGroups(f).size(), 2);

    // An invalid scale draws nothing but the empty layer.
    f.view->sceneScale = 0;
    // The route is a valid one, so the scale alone is the reason that no group appears.
    f.canvas->setRouteOverlayItems({routeItem(3, "motor", "lane", {{0, 0}, {50, 0}})}, {});
    QVERIFY(f.layer(Layer::Routes));
    QVERIFY(routeGroups(f).isEmpty());
}

// Widths and diameters are in pixels. Highlighting makes a link's band 3 pixels wider, 8.5 to
// 11.5, raises its alpha from 65 to 115 and enlarges end and inner dots by 2 pixels each.
void TestCanvasOverlays::routeStyles_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<qreal>("bandWidth");
    QTest::addColumn<int>("bandAlpha");
    QTest::addColumn<qreal>("lineWidth");
    QTest::addColumn<qreal>("endDiameter");
    QTest::addColumn<qreal>("innerDiameter");
    QTest::newRow("link, highlighted") << "link" << true << 11.5 << 115 << 5.0 << 12.0 << 9.0;
    QTest::newRow("link") << "link" << false << 8.5 << 65 << 3.6 << 10.0 << 7.0;
    QTest::newRow("lane, highlighted") << "lane" << true << 10.0 << 115 << 4.0 << 12.0 << 9.0;
    QTest::newRow("trajectory") << "trajectory" << false << 7.0 << 65 << 2.8 << 10.0 << 7.0;
}

void TestCanvasOverlays::routeStyles()
{
    QFETCH(QString, level);
    QFETCH(bool, highlighted);
    QFETCH(int, bandAlpha);
    CanvasFixture f;
    const QVariantList waypoints = pointList({{0, 0}, {25, 5}, {50, 0}});
    // The waypoints contain a middle point that the two route points lack, so three dots below
    // prove that dots are made from the waypoints.
    f.canvas->setRouteOverlayItems({routeItem(4, "motor", level, {{0, 0}, {50, 0}}, {{"waypoints", waypoints}})}, {});
    // The first argument is the highlighted id, with 0 for none.
    f.canvas->setRouteDisplayState(highlighted ? 4 : 0, {});
    QGraphicsItem *group = routeGroup(f, 4);
    QVERIFY(group);
    // A highlighted group is raised so that crossing routes do not cover it, but it stays below
    // the labels at 10.
    QCOMPARE(group->zValue(), highlighted ? 2.0 : 0.0);
    const QList<QGraphicsPathItem *> paths = itemsOf<QGraphicsPathItem>(group);
    QCOMPARE(paths.size(), 2);
    // Children come in drawing order: the wide, translucent band first, then the line on top of
    // it. Other tests rely on this when they take last() for the line.
    const QPen band = paths.at(0)->pen();
    const QPen line = paths.at(1)->pen();
    QTEST(band.widthF(), "bandWidth");
    QCOMPARE(band.color(), QColor(0x65, 0xc4, 0x66, bandAlpha));
    // Cosmetic pens keep their width in pixels at any zoom, which is why the widths above can be
    // compared directly.
    QVERIFY(band.isCosmetic() && line.isCosmetic());
    QCOMPARE(band.capStyle(), Qt::RoundCap);
    QTEST(line.widthF(), "lineWidth");
    QCOMPARE(line.color(), QColor("#65c466"));
    // One item draws the route's waypoint dots.
    const QList<TrovaAutoRouteMarkers *> markers = itemsOf<TrovaAutoRouteMarkers>(group);
    QCOMPARE(markers.size(), 1);
    const QVector<TrovaAutoRouteMarkers::Dot> dots = markers.first()->dots();
    QCOMPARE(dots.size(), 3);
    QTEST(dots.at(0).diameter, "endDiameter");
    QTEST(dots.at(1).diameter, "innerDiameter");
    QTEST(dots.at(2).diameter, "endDiameter");
    // The waypoint (25, 5) appears at (25, -5), since y is turned round between workbench and
    // scene.
    QCOMPARE(dots.at(1).position, QPointF(25, -5));
    QCOMPARE(dots.at(1).penWidth, 1.6);
    QCOMPARE(dots.at(0).penWidth, 2.0);
    QCOMPARE(dots.at(1).colour, QColor("#65c466"));
}

// A waypoint's dot keeps its pixel size at any zoom, and the item's bounds
// follow the zoom: a repaint of the dot's pixels alone finds it.
void TestCanvasOverlays::routeMarkersKeepTheirPixelSize()
{
    CanvasFixture f;
    const QVariantList waypoints = pointList({{0, 0}, {0, 400}, {0, 800}});
    // The route runs straight up, so the samples taken to the left and right of the inner dot
    // leave the line and test the dot itself.
    f.canvas->setRouteOverlayItems({routeItem(4, "motor", "lane", {{0, 0}, {0, 800}}, {{"waypoints", waypoints}})},
                                   {});
    const TrovaAutoRouteMarkers *markers = itemsOf<TrovaAutoRouteMarkers>(routeGroup(f, 4)).value(0);
    QVERIFY(markers);
    const QColor green("#65c466");
    const QPointF inner(0, -400);
    for (qreal zoom : {0.25, 1.0, 4.0}) {
        f.view->resetTransform();
        f.view->scale(zoom, zoom);
        f.view->centerOn(inner);
        // Taken 40 pixels beside the route in the same grabbed state, this is the colour that the
        // sample 7 pixels out has to match.
        const QColor background = pixelAt(f, inner, QPoint(40, 0));
        // 7 pixels wide and its pen: filled 3 pixels from its centre, not 7.
        QCOMPARE(pixelAt(f, inner, QPoint(3, 0)), green);
        QCOMPARE(pixelAt(f, inner, QPoint(-3, 0)), green);
        QCOMPARE(pixelAt(f, inner, QPoint(7, 0)), background);
        // Half of the 7 pixel diameter plus half of the 1.6 pixel pen gives 3.5 + 0.8 = 4.3
        // pixels. In scene units that is 17.2 at zoom 0.25 and 1.075 at zoom 4, and the item's
        // bounds have to cover it or a partial repaint would miss the dot.
        const qreal radius = 4.3 / zoom;
        QVERIFY(markers->boundingRect().contains(
            QRectF(inner - QPointF(radius, radius), inner + QPointF(radius, radius))));
    }
}

// The id is the first positive value among routingId, rawId and pathId, in that order. Zero and
// negative values are skipped as if missing, and 0 is returned when none is left.
void TestCanvasOverlays::routeIds_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<qlonglong>("id");
    QTest::newRow("routingId") << QVariantMap{{"routingId", 5}, {"rawId", 7}} << 5LL;
    QTest::newRow("rawId after a routingId of 0") << QVariantMap{{"routingId", 0}, {"rawId", 7}} << 7LL;
    QTest::newRow("pathId after negative ids") << QVariantMap{{"routingId", -1}, {"rawId", -2}, {"pathId", 3}} << 3LL;
    QTest::newRow("none") << QVariantMap{{"routingId", 0}} << 0LL;
}

void TestCanvasOverlays::routeIds()
{
    QFETCH(QVariantMap, item);
    QTEST(TrovaAutoNativeCanvasHost::overlayRouteId(item), "id");
}

// Each row has one route and at most one option switched off. The opacity is compared only for
// drawn routes, so the 1.0 in rows that are not drawn has no effect.
void TestCanvasOverlays::routeFilters_data()
{
    QTest::addColumn<QVariantMap>("route");
    QTest::addColumn<bool>("runtime");
    QTest::addColumn<int>("hiddenOption");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<qreal>("opacity");
    const QVector<QPointF> line{{0, 0}, {50, 0}};
    // The mobility model puts this pedestrian route under the pedestrian area option and not under
    // the lane option, though its level is lane.
    QVariantMap flow = routeItem(5, "pedestrian", "lane", line, {{"mobilityModel", "pedestrian_flow"}});
    // Options in the setter's order: dispatch, parking, TTC, lane, link,
    // pedestrian area, trajectory; -1 hides none.
    QTest::newRow("hidden route") << routeItem(6, "motor", "lane", line) << false << -1 << false << 1.0;
    // While a simulation runs a route is faded to 0.18 so that the vehicles stand out.
    QTest::newRow("runtime lane route") << routeItem(5, "motor", "lane", line) << true << -1 << true << 0.18;
    QTest::newRow("runtime lane route, lanes off") << routeItem(5, "motor", "lane", line) << true << 3 << false << 1.0;
    QTest::newRow("runtime link route, links off") << routeItem(5, "motor", "link", line) << true << 4 << false << 1.0;
    // Shows that the lane option leaves link routes alone; the row before shows that the link
    // option hides them.
    QTest::newRow("runtime link route, lanes off") << routeItem(5, "motor", "link", line) << true << 3 << true << 0.18;
    QTest::newRow("runtime pedestrian area route off") << flow << true << 5 << false << 1.0;
    QTest::newRow("runtime trajectory off")
        << routeItem(5, "nonmotor", "trajectory", line) << true << 6 << false << 1.0;
    // No option is off here: obstacles are left out at run time regardless of the options.
    QTest::newRow("runtime obstacle") << routeItem(5, "obstacle", "lane", line) << true << -1 << false << 1.0;
    QTest::newRow("obstacle") << routeItem(5, "obstacle", "lane", line) << false << -1 << true << 1.0;
    QTest::newRow("options count only at run time") << routeItem(5, "motor", "lane", line) << false << 3 << true << 1.0;
}

void TestCanvasOverlays::routeFilters()
{
    QFETCH(QVariantMap, route);
    QFETCH(bool, runtime);
    QFETCH(int, hiddenOption);
    QFETCH(bool, drawn);
    CanvasFixture f;
    TrovaAutoVisualizationOptions options;
    // Pointers in the order that the data slot's hiddenOption numbers, so index 3 is the lane
    // option. Changing one order without the other would make rows test the wrong option.
    bool *const flags[] = {&options.dispatchProgressVisible, &options.parkingCountdownVisible,
                           &options.triggerTtcVisible,       &options.laneRouteVisible,
                           &options.linkRouteVisible,        &options.pedestrianAreaRouteVisible,
                           &options.trajectoryRouteVisible};
    if (hiddenOption >= 0)
        *flags[hiddenOption] = false;
    f.canvas->setRuntimeVisualizationOptions(options);
    f.canvas->setRuntimeOverlayMode(runtime);
    // Hides id 6, used by the first row only; the other rows have id 5.
    f.canvas->setRouteDisplayState(0, {6});
    f.canvas->setRouteOverlayItems({route}, {});
    QGraphicsItem *group = routeGroup(f, TrovaAutoNativeCanvasHost::overlayRouteId(route));
    QCOMPARE(group != nullptr, drawn);
    // Whether the group should exist has been compared already, and a missing one has no opacity
    // to check.
    if (!group)
        return;
    QTEST(group->opacity(), "opacity");
    // No labels while a simulation runs.
    QCOMPARE(textsOf(f.layer(Layer::Routes)).isEmpty(), runtime || route.value("participantKind") == "obstacle");
}

// A connection has neither an id nor a participant kind and is drawn as a plain path directly in
// the layer, not as a route group.
void TestCanvasOverlays::connectionRoute()
{
    CanvasFixture f;
    const QVariantMap connection{{"routeRole", "continuousConnection"}, {"points", pointList({{0, 0}, {40, 20}})}};
    const QVariantMap single{{"routeRole", "continuousConnection"}, {"points", pointList({{0, 0}})}};
    f.canvas->setRouteOverlayItems({connection, single}, {});
    const QList<QGraphicsItem *> children = groupsOf(f.layer(Layer::Routes));
    // One path and the label group: the connection with a single point has no line to draw and
    // adds nothing.
    QCOMPARE(children.size(), 2);
    auto *path = dynamic_cast<QGraphicsPathItem *>(children.first());
    QVERIFY(path);
    // Below the route groups at 0, so the dashed line never covers a route.
    QCOMPARE(path->zValue(), -1.0);
    QCOMPARE(path->pen().color(), QColor("#2f9bff"));
    QCOMPARE(path->pen().widthF(), 2.5);
    QCOMPARE(path->pen().style(), Qt::DashLine);
    // Mouse buttons are declined so that the path does not take clicks meant for something beneath
    // it.
    QCOMPARE(path->acceptedMouseButtons(), Qt::NoButton);
    QCOMPARE(path->path().currentPosition(), QPointF(40, -20));

    // Connections are left out during a run, and just one child remains.
    f.canvas->setRuntimeOverlayMode(true);
    QCOMPARE(groupsOf(f.layer(Layer::Routes)).size(), 1);
}

// Three cases of a pedestrian route: a geometry too short to draw with an error text from the
// host, no geometry and no text, and a usable geometry. The first two are marked with a tooltip
// that says why.
void TestCanvasOverlays::pedestrianRouteWithoutGeometry()
{
    CanvasFixture f;
    // Contains tags and an ampersand on purpose, so that any missing escaping changes the text
    // that plainTextOf returns.
    const QString error = QStringLiteral("<b>路径</b> & <i>面域</i>");
    f.canvas->setRouteOverlayItems(
        {routeItem(7, "pedestrian", "lane", {{0, 0}, {30, 0}},
                   {{"mobilityModel", "pedestrian_flow"},
                    {"routeGeometry", pointList({{0, 0}})},
                    {"routeGeometryError", error}}),
         routeItem(8, "pedestrian", "lane", {{0, 10}, {30, 10}}, {{"mobilityModel", "pedestrian_flow"}}),
         routeItem(
             9, "pedestrian", "lane", {{0, 20}, {30, 20}},
             {{"mobilityModel", "pedestrian_flow"}, {"routeGeometry", pointList({{0, 30}, {15, 40}, {30, 30}})}})},
        {});
    QGraphicsItem *missing = routeGroup(f, 7);
    // last() is the line and not the band beneath it. Red and dashed marks a route that could not
    // be resolved.
    const QPen line = itemsOf<QGraphicsPathItem>(missing).last()->pen();
    QCOMPARE(line.color(), QColor("#ef4444"));
    QCOMPARE(line.style(), Qt::DashLine);
    // The host's text is shown as it is, never as markup.
    QCOMPARE(plainTextOf(missing->toolTip()), error);
    // Without an error text from the host the canvas supplies its own message.
    QCOMPARE(plainTextOf(routeGroup(f, 8)->toolTip()),
             QStringLiteral("行人路径当前无法规划，请检查途经点和行人面域。"));
    // A resolved route follows its geometry.
    QGraphicsItem *resolved = routeGroup(f, 9);
    QCOMPARE(resolved->toolTip(), QString());
    // Three path elements match the three geometry points, while the route itself has only two.
    QCOMPARE(itemsOf<QGraphicsPathItem>(resolved).last()->path().elementCount(), 3);
    QCOMPARE(itemsOf<QGraphicsPathItem>(resolved).last()->pen().color(), QColor("#a56cff"));
}

// Covers three labels' worth of input: a name with markup and outer blanks, a route whose
// waypoints are all invalid, and a name of blanks only.
void TestCanvasOverlays::markersAndLabel()
{
    CanvasFixture f;
    // The blanks around the name must be trimmed and the tags must show up as typed.
    const QString name = QStringLiteral(" <b>bold</b> route ");
    QVariantList invalid;
    // Rebuilds the points with pointValid set to false; such waypoints get no dot, and route 11 is
    // left without any marker.
    for (const QVariant &point : pointList({{0, 40}, {30, 40}}))
        invalid << QVariantMap{{"x", point.toMap().value("x")}, {"y", 40}, {"pointValid", false}};
    f.canvas->setRouteOverlayItems(
        {routeItem(10, "nonmotor", "lane", {{0, 0}, {10, 5}, {30, 0}}, {{"hasTrigger", true}, {"routingName", name}}),
         routeItem(11, "motor", "lane", {{0, 40}, {30, 40}}, {{"waypoints", invalid}}),
         routeItem(12, "ego", "lane", {{0, 80}, {30, 80}}, {{"name", "  "}})},
        {});
    // No waypoints: end markers on the first and last point, red for a trigger.
    const QVector<TrovaAutoRouteMarkers::Dot> dots = itemsOf<TrovaAutoRouteMarkers>(routeGroup(f, 10)).value(0)->dots();
    // Two dots for three points: without waypoints only the ends are marked and the middle point
    // (10, 5) gets none.
    QCOMPARE(dots.size(), 2);
    QCOMPARE(dots.first().position, QPointF(0, 0));
    QCOMPARE(dots.last().position, QPointF(30, 0));
    QCOMPARE(dots.first().colour, QColor("#ff4d5e"));
    QVERIFY(itemsOf<TrovaAutoRouteMarkers>(routeGroup(f, 11)).isEmpty());

    // Labels are plain text, one per route with a marker, and the trigger
    // badge (a ring and a dot) widens the plate.
    QGraphicsItem *labels = labelLayer(f);
    // Route 11 has no marker and therefore no label, so two texts remain. The blank name is
    // replaced by a placeholder text.
    QCOMPARE(textsOf(labels), (QStringList{"<b>bold</b> route", "未命名对象"}));
    const QList<QGraphicsItem *> plates = labels->childItems();
    // The label is anchored at the route's first point; the plate and text are offset from there
    // in pixels.
    QCOMPARE(plates.first()->pos(), QPointF(0, 0));
    // This flag keeps the label at its pixel size while its anchor moves with the scene.
    QVERIFY(plates.first()->flags().testFlag(QGraphicsItem::ItemIgnoresTransformations));
    QCOMPARE(itemsOf<QGraphicsEllipseItem>(plates.first()).size(), 2);
    QVERIFY(itemsOf<QGraphicsEllipseItem>(plates.last()).isEmpty());
    auto *text = itemsOf<QGraphicsSimpleTextItem>(plates.first()).first();
    auto *plate = itemsOf<QGraphicsRectItem>(plates.first()).first();
    QCOMPARE(text->pos(), QPointF(10, -22));
    QCOMPARE(text->font().pixelSize(), 10);
    // The right edge is the text's end plus 5 pixels of padding plus 18 for the trigger badge.
    QCOMPARE(plate->rect().right(), text->pos().x() + text->boundingRect().right() + 5 + 18);
    QCOMPARE(plate->brush().color(), QColor(0x07, 0x18, 0x27, 210));
    QCOMPARE(plate->pen().color(), QColor("#ffb43b"));
    // Negative, so that the plate is painted behind the text, its sibling in the same label.
    QCOMPARE(plate->zValue(), -1.0);
}

// A lead and a following vehicle start a few metres apart: their labels,
// which keep their pixel size, are stacked, at any zoom.
void TestCanvasOverlays::labelsOfRoutesThatStartTogetherDoNotOverlap()
{
    CanvasFixture f;
    // Three routes start within two units of each other and the fourth 300 units away. The labels
    // of the first three would cover each other if they stayed at their anchors.
    f.canvas->setRouteOverlayItems({routeItem(1, "ego", "lane", {{0, 0}, {0, 200}}, {{"name", "Ego route"}}),
                                    routeItem(2, "motor", "lane", {{1, 0}, {1, 200}}, {{"name", "Following"}}),
                                    routeItem(3, "motor", "lane", {{0, 2}, {0, 200}}, {{"name", "Lead"}}),
                                    routeItem(4, "motor", "lane", {{300, 0}, {300, 200}}, {{"name", "Far"}})},
                                   {});
    // deviceTransform takes the ignored view scale into account, so the rectangles are the pixels
    // really covered. Scene rectangles would be wrong for items of fixed pixel size.
    const auto platesOnScreen = [&f] {
        QVector<QRectF> rects;
        for (QGraphicsItem *label : labelLayer(f)->childItems())
            rects << label->deviceTransform(f.view->viewportTransform()).mapRect(label->childrenBoundingRect());
        return rects;
    };
    for (const qreal zoom : {1.0, 0.2, 8.0}) {
        f.canvas->zoomAt(zoom, f.viewport()->rect().center());
        const QVector<QRectF> rects = platesOnScreen();
        QCOMPARE(rects.size(), 4);
        for (int i = 0; i < rects.size(); ++i) {
            // Every pair is compared once, six pairs for four labels.
            for (int j = i + 1; j < rects.size(); ++j)
                QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(QStringLiteral("labels %1 and %2 at zoom %3").arg(i).arg(j).arg(zoom)));
        }
    }
    // The first label and one with room keep their place.
    QVERIFY(labelLayer(f)->childItems().first()->transform().isIdentity());
    QVERIFY(labelLayer(f)->childItems().last()->transform().isIdentity());

    // The view zooms by itself too (kept fitted as the window is resized):
    // the labels follow at its next paint.
    f.view->scale(0.1, 0.1);
    f.viewport()->grab();
    const QVector<QRectF> rects = platesOnScreen();
    // Here the other labels are compared with the first one only, which keeps its place at the
    // bottom of the stack.
    for (int i = 1; i < rects.size(); ++i)
        QVERIFY2(!rects[i].intersects(rects[0]), qPrintable(QStringLiteral("label %1 after the view zoomed").arg(i)));
}

// Hundreds of routes side by side: labels stack up to a screen's height
// above their route, the rest hide, and come back when a zoom spreads them.
void TestCanvasOverlays::labelsPastAScreenAboveTheirRouteAreHidden()
{
    CanvasFixture f;
    QVariantList routes;
    // The routes start 10 units apart on one vertical line. At scale 0.01 all 300 starts fall
    // within 30 pixels; at scale 10 they are 100 pixels apart.
    for (int i = 0; i < 300; ++i)
        routes << routeItem(i + 1, "motor", "lane", {{0, i * 10.0}, {100, i * 10.0}}, {{"name", QString("car %1").arg(i)}});
    f.canvas->setRouteOverlayItems(routes, {});
    const qreal screenHeight = f.view->screen()->geometry().height();
    // Returns the rectangles of the visible labels, or an empty list as soon as a rule is broken:
    // a label moved down, lifted by more than a screen's height, or overlapping another. The
    // checks on the count then fail.
    const auto shownLabels = [&f, screenHeight] {
        QVector<QRectF> rects;
        for (QGraphicsItem *label : labelLayer(f)->childItems()) {
            if (!label->isVisible())
                continue;
            // Screen y runs downwards, so a label that is moved up has a negative dy and a
            // positive lift.
            const qreal lift = -label->transform().dy();
            if (lift < 0 || lift > screenHeight)
                return QVector<QRectF>{};
            rects << label->deviceTransform(f.view->viewportTransform()).mapRect(label->childrenBoundingRect());
        }
        for (int i = 0; i < rects.size(); ++i)
            for (int j = i + 1; j < rects.size(); ++j)
                if (rects[i].intersects(rects[j]))
                    return QVector<QRectF>{};
        return rects;
    };
    // setTransform replaces the scale where scale() would multiply it, so the later switch to 10
    // does not depend on this one.
    f.view->setTransform(QTransform::fromScale(0.01, 0.01));
    f.viewport()->grab();
    const int crowded = shownLabels().size();
    // More than 5 shows that labels do stack, and fewer than 300 that the rest are hidden. The
    // exact number depends on the screen and the font, so it is only printed.
    QVERIFY2(crowded > 5 && crowded < 300, qPrintable(QString::number(crowded)));
    QVERIFY(labelLayer(f)->childItems().first()->isVisible());

    f.view->setTransform(QTransform::fromScale(10, 10));
    f.viewport()->grab();
    // Hidden labels come back once there is room, so hiding must not remove them from the layer.
    QCOMPARE(shownLabels().size(), 300);
}

// An import's thousands of labels are laid out over several turns: they show
// only once all are laid out for the view's zoom, never half of them still
// where the zoom before put them, also when the zoom changes meanwhile.
void TestCanvasOverlays::manyLabelsShowOnceAllAreLaidOut()
{
    CanvasFixture f;
    QVariantList routes;
    for (int i = 0; i < 6000; ++i)
        routes << routeItem(i + 1, "motor", "lane", {{0, i * 10.0}, {100, i * 10.0}}, {{"name", QString("car %1").arg(i)}});
    // Set before the routes so that the first layout is already made for this zoom.
    f.view->setTransform(QTransform::fromScale(10, 10));
    f.canvas->setRouteOverlayItems(routes, {});
    // Waiting spins the event loop, which the canvas needs to draw the next batches. The limit of
    // 120000 milliseconds leaves room for slow machines and is no expected duration.
    QTRY_COMPARE_WITH_TIMEOUT(routeGroups(f).size(), 6000, 120000);
    QGraphicsItem *labels = labelLayer(f);
    QVERIFY(labels);
    // The labels the layout shows; empty if any two overlap (all start at
    // one x and are as high: neighbours by height are enough to compare).
    const auto laidOut = [&f, labels] {
        QVector<QRectF> rects;
        for (QGraphicsItem *label : labels->childItems()) {
            // Visibility is asked relative to the label group, because the whole group is hidden
            // while a layout is under way. isVisible() would then be false for every label,
            // whatever the layout decided for it.
            if (label->isVisibleTo(labels))
                rects << label->deviceTransform(f.view->viewportTransform()).mapRect(label->childrenBoundingRect());
        }
        // Sorting by height makes it enough to compare neighbours. Testing every pair of 6000
        // labels would take about 18 million comparisons.
        std::sort(rects.begin(), rects.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
        for (int i = 1; i < rects.size(); ++i) {
            if (rects[i].intersects(rects[i - 1]))
                return QVector<QRectF>{};
        }
        return rects;
    };
    // The group as a whole becomes visible only when the last label has its place.
    QTRY_VERIFY_WITH_TIMEOUT(labels->isVisible(), 120000);
    QCOMPARE(laidOut().size(), 6000);

    // Crowded: the labels stack up to a screen's height, the rest hide.
    f.view->setTransform(QTransform::fromScale(0.01, 0.01));
    f.viewport()->grab();
    // The paint at the new zoom must hide the group at once, before any label is laid out anew, so
    // that no mixture of old and new places is seen.
    QVERIFY(!labels->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(labels->isVisible(), 120000);
    const int crowded = laidOut().size();
    QVERIFY2(crowded > 5 && crowded < 6000, qPrintable(QString::number(crowded)));

    // Spread out again, and crowded once more before that layout is done:
    // the last zoom's layout is the one shown.
    f.view->setTransform(QTransform::fromScale(10, 10));
    f.viewport()->grab();
    f.view->setTransform(QTransform::fromScale(0.01, 0.01));
    f.viewport()->grab();
    QTRY_VERIFY_WITH_TIMEOUT(labels->isVisible(), 120000);
    // The same number as at this zoom before, so the layout that was cut short left nothing behind
    // that changes the result.
    QCOMPARE(laidOut().size(), crowded);
    f.view->setTransform(QTransform::fromScale(10, 10));
    f.viewport()->grab();
    QTRY_VERIFY_WITH_TIMEOUT(labels->isVisible(), 120000);
    QCOMPARE(laidOut().size(), 6000);
}

// An import's many thousand routes: a batch per turn of the event loop, the
// window answering between them; routes set anew meanwhile replace the
// rest of the old.
void TestCanvasOverlays::manyRoutesAreDrawnOverSeveralTurns()
{
    CanvasFixture f;
    QVariantList routes;
    for (int i = 0; i < 20000; ++i)
        routes << routeItem(i + 1, "motor", "trajectory", {{0, i * 10.0}, {100, i * 10.0}});
    f.canvas->setRouteOverlayItems(routes, {});
    // Counted before the event loop runs again, so this is what the setter draws by itself: at
    // least 500 routes, so that something shows at once, but not all of them.
    const int first = routeGroups(f).size();
    QVERIFY2(first >= 500 && first < 20000, qPrintable(QString::number(first)));
    QTRY_COMPARE_WITH_TIMEOUT(routeGroups(f).size(), 20000, 120000);
    // Labels are created along with the routes, one for each, even if they have yet to be laid
    // out.
    QCOMPARE(labelLayer(f)->childItems().size(), 20000);

    // The same routes move to the draft-bound list, which starts the drawing over: right after the
    // call some are still outstanding.
    f.canvas->setRouteOverlayItems({}, routes);
    QVERIFY(routeGroups(f).size() < 20000);
    // Replaces the lists while the batches of the call before are still pending.
    f.canvas->setRouteOverlayItems({routeItem(7, "motor", "lane", {{0, 0}, {50, 0}})}, {});
    QCOMPARE(routeGroups(f).size(), 1);
    // Gives leftover batches a chance to run. If the old work were not cancelled, its routes would
    // now appear beside route 7.
    QTest::qWait(100);
    QCOMPARE(routeGroups(f).size(), 1);
    QVERIFY(routeGroup(f, 7));
}

// An import's routes are one item, drawn, selected, hidden, highlighted and
// located as routes of their own would be; a hand-drawn route beside them
// stays a group of its own.
void TestCanvasOverlays::importedRoutesAreOneItem()
{
    CanvasFixture f;
    // Has no importBatchId, which keeps it out of the bundle and gives it a group of its own.
    QVariantList routes{routeItem(1, "ego", "lane", {{0, -200}, {0, -100}})};
    // Route i has the id i + 10 and lies at y = i * 10, so id 13 is car_3 at y = 30 and the hidden
    // id 12 lies at y = 20.
    for (int i = 0; i < 3000; ++i)
        routes << routeItem(i + 10, "motor", "trajectory", {{0, i * 10.0}, {100, i * 10.0}},
                            {{"importBatchId", "7"}, {"name", QString("car_%1").arg(i)}});
    // Set before the routes, so the bundle is built without route 12 from the start.
    f.canvas->setRouteDisplayState(0, {12});
    f.canvas->setRouteOverlayItems(routes, {});
    const QList<TrovaAutoRouteBundle *> bundles = itemsOf<TrovaAutoRouteBundle>(f.layer(Layer::Routes));
    QCOMPARE(bundles.size(), 1);
    const TrovaAutoRouteBundle *bundle = bundles.first();
    // The bundle exists before it is ready and shows itself only when it is complete, so its
    // contents are read after this wait.
    QTRY_VERIFY(bundle->isVisible());
    // The 3000 imported routes less the hidden one. indexOf gives -1 for a route that the bundle
    // does not hold.
    QCOMPARE(bundle->routeCount(), 2999);
    QCOMPARE(bundle->indexOf(12), -1);
    QCOMPARE(bundle->route(bundle->indexOf(13)).label, QStringLiteral("car_3"));
    QCOMPARE(routeGroups(f).size(), 1);
    QVERIFY(routeGroup(f, 1));

    // Drawn in the motor colour where its line is, nothing between lines.
    const QColor motor = TrovaAutoCanvasPaint::participantColor(QStringLiteral("motor"));
    // A point on route 13, whose y of 30 is -30 in the scene. The colour may differ by less than
    // 40 summed over the three channels, as smoothing and the band mix into it.
    const QColor onLine = pixelAt(f, QPointF(50, -30));
    QVERIFY2(std::abs(onLine.red() - motor.red()) + std::abs(onLine.green() - motor.green())
                     + std::abs(onLine.blue() - motor.blue())
                 < 40,
             qPrintable(onLine.name()));
    // The first point is halfway between the lines at 30 and 40, the second lies far from any
    // route; equal colours mean that nothing is drawn between the lines.
    QCOMPARE(pixelAt(f, QPointF(80, -35)), pixelAt(f, QPointF(80, 150)));

    // A click near a line selects its route; a hidden route is never chosen.
    QSignalSpy selected(f.canvas, &TrovaAutoNativeCanvasHost::businessRouteSelected);
    // The first click is 2 units from route 13 and 8 from route 14, so the nearer one must win.
    // The second is exactly on the hidden route 12 and has to fall to one of its neighbours.
    for (const QPoint &at : {f.at(50, 32), f.at(50, 20)}) {
        QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(!selected.isEmpty());
    }
    QCOMPARE(selected.at(0), (QVariantList{13LL, "motor"}));
    QVERIFY(selected.at(1).at(0).toLongLong() != 12);
    // The kind tells a selected neighbour from an empty selection, which would also satisfy the
    // check that the id is not 12.
    QCOMPARE(selected.at(1).at(1).toString(), QStringLiteral("motor"));

    // The highlighted route leaves the bundle for a group of its own.
    f.canvas->setRouteDisplayState(15, {12});
    // Fetched again because the change of display state may have replaced the bundle, which would
    // leave the earlier pointer invalid.
    const TrovaAutoRouteBundle *rebuilt = itemsOf<TrovaAutoRouteBundle>(f.layer(Layer::Routes)).value(0);
    QVERIFY(rebuilt);
    QTRY_VERIFY(rebuilt->isVisible());
    QCOMPARE(rebuilt->indexOf(15), -1);
    // A group of its own lets the highlighted route be raised and styled like any single route, so
    // it must no longer be drawn in the bundle as well.
    QVERIFY(routeGroup(f, 15));

    // A bundled route is located as any other.
    QVERIFY(f.canvas->locateRoute(20));
    // Id 20 is the route at y = 100 from x = 0 to 100, so its centre in the scene is (50, -100).
    QVERIFY(centredOn(f, QPointF(50, -100)));
    QVERIFY(!f.canvas->locateRoute(12));
}

// Compares a small obstacle with an enormous one. The stripes have a fixed real width, so their
// number grows with the size and has to be capped.
void TestCanvasOverlays::obstacleStripes()
{
    CanvasFixture f;
    // A 6 m square: half its side is 3 m, five stripe pairs of 0.3 m.
    f.canvas->setRouteOverlayItems({routeItem(20, "obstacle", "lane", {{0, 0}, {6, 0}, {6, 6}, {0, 6}}),
                                    routeItem(21, "obstacle", "lane", {{0, 0}, {100000, 0}, {100000, 80000}})},
                                   {});
    // Highlights the large obstacle only; the small one therefore stays a single path without a
    // glow.
    f.canvas->setRouteDisplayState(21, {});
    const QList<QGraphicsPathItem *> small = itemsOf<QGraphicsPathItem>(routeGroup(f, 20));
    QCOMPARE(small.size(), 1);
    const QGradientStops stops = small.first()->brush().gradient()->stops();
    // Five pairs are ten stripes with one gradient stop each. A stripe of 0.3 m takes up 0.3 / 3 =
    // 0.1 of the gradient, which is the offset of the second stop.
    QCOMPARE(stops.size(), 10);
    QCOMPARE(stops.at(0), QGradientStop(0, QColor("#4b525b")));
    QCOMPARE(stops.at(1).first, 0.1);
    QCOMPARE(stops.at(1).second, QColor("#737b85"));
    QCOMPARE(small.first()->pen().widthF(), 0.14);
    // This outline is measured in scene units and shrinks with the zoom, unlike the highlighted
    // one below, which is cosmetic.
    QVERIFY(!small.first()->pen().isCosmetic());
    QCOMPARE(small.first()->zValue(), 0.1);

    // A 100 km obstacle gets a bounded number of stripes, and, highlighted,
    // a glow and a pixel-wide outline.
    const QList<QGraphicsPathItem *> huge = itemsOf<QGraphicsPathItem>(routeGroup(f, 21));
    // The glow comes first and the striped shape last, in drawing order.
    QCOMPARE(huge.size(), 2);
    QCOMPARE(huge.first()->pen().color(), QColor(0xc3, 0xc9, 0xd0, 105));
    QCOMPARE(huge.first()->pen().widthF(), 9.0);
    // At 0.3 m each, an obstacle of this size would need more than a hundred thousand stripes. The
    // lower bound of 500 shows that the count is held near the cap and does not fall back to a
    // few.
    QVERIFY(huge.last()->brush().gradient()->stops().size() <= 512);
    QVERIFY(huge.last()->brush().gradient()->stops().size() >= 500);
    QCOMPARE(huge.last()->pen().widthF(), 3.2);
    QVERIFY(huge.last()->pen().isCosmetic());
    // A closed triangle has at least four elements: the start, two corners and the line back to
    // the start.
    QVERIFY(huge.last()->path().elementCount() >= 4);
}

void TestCanvasOverlays::themeRecoloursLabels()
{
    CanvasFixture f;
    f.canvas->setRouteOverlayItems({routeItem(1, "motor", "lane", {{0, 0}, {50, 0}})}, {});
    // Fetches the text item on every call, as a theme change may rebuild the labels and leave an
    // older pointer invalid.
    auto labelColour = [&f] {
        return itemsOf<QGraphicsSimpleTextItem>(f.layer(Layer::Routes)).first()->brush().color();
    };
    QCOMPARE(labelColour(), QColor("#f4f9ff"));
    // The routes are not set again, so the canvas has to bring the existing labels into the new
    // colour by itself.
    f.canvas->setLightTheme(true);
    QCOMPARE(labelColour(), QColor("#202020"));
}

void TestCanvasOverlays::routeBlink()
{
    CanvasFixture f;
    f.canvas->setRouteOverlayItems(
        {routeItem(1, "motor", "lane", {{100, 0}, {200, 0}}), routeItem(2, "motor", "lane", {{0, 50}, {40, 50}})}, {});
    f.canvas->setRouteDisplayState(0, {2});
    // locateRoute refuses a hidden route, the id 0 and an id it does not know, and reports that by
    // returning false.
    QVERIFY(!f.canvas->locateRoute(2));
    QVERIFY(!f.canvas->locateRoute(0));
    QVERIFY(!f.canvas->locateRoute(99));
    QVERIFY(f.canvas->locateRoute(1));
    // Route 1 runs from x = 100 to 200, so the view must be centred on its middle.
    QVERIFY(centredOn(f, QPointF(150, 0)));
    // The first faint phase is set within the call, before any timer tick, so the route reacts at
    // once.
    QCOMPARE(routeGroup(f, 1)->opacity(), 0.28);
    // Odd ticks full, even ticks faint.
    QTRY_COMPARE(routeGroup(f, 1)->opacity(), 1.0);
    QTRY_COMPARE(routeGroup(f, 1)->opacity(), 0.08);
    // A rebuild during the blink keeps its phase.
    f.canvas->setRouteDisplayState(1, {2});
    // A tick may have come in between, so both phases are accepted. The faint one is 0.28 for the
    // now highlighted route and not the 0.08 seen before.
    const qreal phase = routeGroup(f, 1)->opacity();
    QVERIFY(phase == 1.0 || phase == 0.28);
    // Long enough for the blink to run out; it has to end at full opacity and not on a faint tick.
    QTest::qWait(3200);
    QCOMPARE(routeGroup(f, 1)->opacity(), 1.0);

    // Highlighting another route ends a blink at once.
    QVERIFY(f.canvas->locateRoute(1));
    // There is no route 3, yet changing the highlighted id is enough to stop the blink.
    f.canvas->setRouteDisplayState(3, {2});
    QCOMPARE(routeGroup(f, 1)->opacity(), 1.0);
    // Another tick would fall within this wait; the opacity must stay full, so the timer has
    // really been stopped.
    QTest::qWait(300);
    QCOMPARE(routeGroup(f, 1)->opacity(), 1.0);

    // After clearing, nothing can be located.
    f.canvas->setSignalLampBindingModeActive(true);
    f.canvas->setSignalLampBindingItems({lamp(41, 5, 1, 0, 0)});
    f.canvas->clearOverlays();
    QVERIFY(!f.canvas->locateRoute(1));
    QVERIFY(!f.canvas->locateSignalLamp(41));
    QVERIFY(!f.canvas->locateSignalController(5));
}

// The host clears its scene while the view is embedded: the overlays go
// with it, and the canvas draws them anew without touching the old ones.
void TestCanvasOverlays::clearedSceneDropsOverlays()
{
    CanvasFixture f;
    f.canvas->setRouteOverlayItems({routeItem(1, "motor", "lane", {{0, 0}, {50, 0}})}, {});
    f.canvas->setRouteDraft(true, QStringLiteral("motor"), QStringLiteral("lane"), pointList({{0, 0}}));
    f.canvas->setSignalLampBindingModeActive(true);
    f.canvas->setSignalLampBindingItems({lamp(41, 5, 1, 0, 0)});
    QVERIFY(f.canvas->locateRoute(1));
    // QGraphicsScene::clear() deletes all items, the canvas's own included. Every item pointer the
    // canvas holds is invalid from here on, so it has to notice this and let go of them without
    // deleting them again.
    f.view->scene()->clear();
    QVERIFY(f.view->scene()->items().isEmpty());
    // Asked before the event loop runs, when nothing has been drawn again yet. The calls must
    // return false and not reach for the deleted items.
    QVERIFY(!f.canvas->locateRoute(1));
    QVERIFY(!f.canvas->locateSignalLamp(41));
    // The host shows its scene anew after a clear (a save does): the
    // overlays come back on the next turn, the same lists drawn again.
    QTest::qWait(300);
    QVERIFY(routeGroup(f, 1));
    QVERIFY(f.layer(Layer::Draft));
    QVERIFY(f.canvas->locateSignalLamp(41));

    f.canvas->setRouteOverlayItems({routeItem(1, "motor", "lane", {{0, 0}, {60, 0}})}, {});
    // An active draft keeps its layer even without points.
    f.canvas->setRouteDraft(true, QStringLiteral("motor"), QStringLiteral("lane"), {});
    QVERIFY(routeGroup(f, 1));
    QVERIFY(f.layer(Layer::Draft));
    QVERIFY(f.canvas->detachGraphicsView());
    // Detaching takes all of the canvas's items out of the host's scene, so nothing of the canvas
    // is left in a scene it does not own.
    QVERIFY(f.view->scene()->items().isEmpty());
}

void TestCanvasOverlays::destroyedSceneDropsOverlays()
{
    CanvasFixture f;
    f.canvas->setRouteOverlayItems({routeItem(1, "motor", "lane", {{0, 0}, {50, 0}})}, {});
    f.canvas->setRuntimeOverlayMode(true);
    // Needs a running countdown, remaining and total both above 0, for a parking ring to be drawn
    // in the first scene.
    f.canvas->setRuntimeVehicleItems({QVariantMap{{"rawId", 3},
                                                  {"id", "v3"},
                                                  {"x", 0},
                                                  {"y", 0},
                                                  {"parkingCountdownActive", true},
                                                  {"parkingRemainingSeconds", 3},
                                                  {"parkingTotalSeconds", 6}}});
    QVERIFY(f.layer(Layer::Parking));
    QGraphicsScene *old = f.view->scene();
    // The view gets its new scene before the old one is deleted. Deleting the old scene destroys
    // the overlays in it, so the canvas must drop its pointers here too.
    auto *fresh = new QGraphicsScene(f.view);
    f.view->setScene(fresh);
    delete old;
    f.canvas->setRuntimeVehicleItems({});
    // Even an empty vehicle list creates the layer anew, now in the fresh scene; a pointer kept
    // from the old one would be invalid.
    QVERIFY(f.layer(Layer::Parking));
    QVERIFY(!f.canvas->locateRoute(1));
    f.canvas->setRouteOverlayItems({routeItem(1, "motor", "lane", {{0, 0}, {70, 0}})}, {});
    QVERIFY(routeGroup(f, 1));
}

void TestCanvasOverlays::signalLampMarkers()
{
    CanvasFixture f;
    // Five lamps, of which the one with id 0 is dropped. Lamp 43 has no phase and lamp 44 no
    // controller, so both are drawn as unbound.
    f.canvas->setSignalLampBindingItems({lamp(41, 5, 2, 0, 0), lamp(42, 5, 3, 10, 20), lamp(43, 5, 0, 90, 90),
                                         lamp(0, 5, 2, 50, 50), lamp(44, 0, 2, -30, 0)});
    // Lamps set outside the binding mode are kept but not drawn; switching the mode on in the next
    // line shows them without a new list.
    QVERIFY(!f.layer(Layer::SignalLamps));
    f.canvas->setSignalLampBindingModeActive(true);
    const TrovaAutoLampMarkers *markers = lampMarkers(f);
    QVERIFY(markers);
    QCOMPARE(markers->lamps().size(), 4);
    const TrovaAutoLampMarkers::Lamp &second = markers->lamps().at(1);
    QCOMPARE((QVariantList{second.id, second.controllerId, second.phaseId, second.position}),
             (QVariantList{42LL, 5LL, 3LL, QPointF(10, 20)}));
    const QColor blue("#249dff");
    const QColor orange("#ff9f43");
    // Sampled well away from all lamps as the colour to expect outside a disc.
    const QColor background = pixelAt(f, QPointF(-60, -60));
    // Discs 14 pixels wide at any zoom; without a phase or a controller a
    // lamp is unbound, orange.
    for (qreal zoom : {1.0, 4.0}) {
        f.view->resetTransform();
        f.view->scale(zoom, zoom);
        f.view->centerOn(0, 0);
        QCOMPARE(pixelAt(f, QPointF(0, 0)), blue);
        QCOMPARE(pixelAt(f, QPointF(0, 0), QPoint(-5, 0)), blue);
        QCOMPARE(pixelAt(f, QPointF(0, 0), QPoint(-10, 0)), background);
        // At 7 pixels, the disc's radius, lies its rim in a colour of its own; 5 pixels is inside
        // and 10 outside.
        QCOMPARE(pixelAt(f, QPointF(0, 0), QPoint(-7, 0)), QColor("#ccecff"));
        QCOMPARE(pixelAt(f, QPointF(-30, 0)), orange);
    }
    // Clicks within 13 pixels of a lamp hit it, the lamp drawn on top first.
    const QTransform toViewport = f.view->viewportTransform();
    const QPointF centre = toViewport.map(QPointF(0, 0));
    // A lamp is hit within a circle: 12.5 pixels straight up is inside the 13, while (-10, -10) in
    // the next check is about 14.1 pixels away and misses, although each of its parts is below 13.
    QCOMPARE(markers->lampAt(centre + QPointF(0, -12.5), toViewport), 41LL);
    QCOMPARE(markers->lampAt(centre + QPointF(-10, -10), toViewport), 0LL);
    QCOMPARE(markers->lampAt(toViewport.map(QPointF(-30, 0)), toViewport), 44LL);
    // Zoomed far out, the item's bounds grow to hold the discs' pixels.
    f.view->scale(0.01, 0.01);
    f.viewport()->grab();
    // The click radius of 13 pixels is 13 / 0.04 = 325 scene units at this zoom, so the bounds
    // must reach at least to -355 left of the lamp at -30. The new bounds may arrive after the
    // paint, hence the wait.
    QTRY_VERIFY(markers->boundingRect().left() <= -30 - 13 / 0.04);
    f.view->resetTransform();
    QCOMPARE(pixelAt(f, QPointF(90, 90)), orange);
    // (5, 10) is about 11.2 pixels from both lamp 41 and lamp 42, so both are in reach. The later
    // one is drawn on top and wins.
    QCOMPARE(markers->lampAt(f.view->viewportTransform().map(QPointF(5, 10)), f.view->viewportTransform()), 42LL);

    // The controller's centre is that of its bound lamps only.
    QVERIFY(f.canvas->locateSignalController(5));
    // The mean of lamp 41 at (0, 0) and lamp 42 at (10, 20). Lamp 43 belongs to the same
    // controller but has no phase; counting it would move the centre far away.
    QVERIFY(centredOn(f, QPointF(5, 10)));
    QVERIFY(!f.canvas->locateSignalController(7));
    // An unbound lamp can still be located by its own id.
    QVERIFY(f.canvas->locateSignalLamp(44));
    QVERIFY(centredOn(f, QPointF(-30, 0)));

    // Hidden while a simulation runs, back when it ends.
    f.canvas->setRuntimeOverlayMode(true);
    QVERIFY(!f.layer(Layer::SignalLamps));
    QVERIFY(!f.canvas->locateSignalLamp(44));
    f.canvas->setRuntimeOverlayMode(false);
    // Fetched anew because the markers were removed for the run and the pointer from before is no
    // longer valid.
    QVERIFY(lampMarkers(f));
    QCOMPARE(lampMarkers(f)->lamps().size(), 4);
}

void TestCanvasOverlays::signalLampBlink()
{
    CanvasFixture f;
    f.canvas->setSignalLampBindingModeActive(true);
    // Two lamps belong to controller 5 and one to controller 6, so the blink of a controller can
    // be told from that of a single lamp.
    f.canvas->setSignalLampBindingItems({lamp(41, 5, 2, 0, 0), lamp(42, 5, 3, 10, 20), lamp(43, 6, 1, 50, 0)});
    const TrovaAutoLampMarkers *markers = lampMarkers(f);
    QVERIFY(markers);
    QVERIFY(f.canvas->locateSignalController(5));
    // The opacity is kept per lamp inside the one marker item, so lamps 41 and 42 fade while lamp
    // 43 stays at 1.0.
    QTRY_COMPARE(markers->opacityOf(41), 0.12);
    QCOMPARE(markers->opacityOf(42), 0.12);
    QCOMPARE(markers->opacityOf(43), 1.0);
    QVERIFY(pixelAt(f, QPointF(0, 0)) != QColor("#249dff"));
    QCOMPARE(pixelAt(f, QPointF(50, 0)), QColor("#249dff"));
    QTRY_COMPARE(markers->opacityOf(41), 1.0);
    // Outlasts the blink, after which both lamps must be bright again.
    QTest::qWait(3000);
    QCOMPARE(markers->opacityOf(41), 1.0);
    QCOMPARE(markers->opacityOf(42), 1.0);

    // Locating a controller while one lamp blinks leaves that lamp bright.
    QVERIFY(f.canvas->locateSignalLamp(43));
    QTRY_COMPARE(markers->opacityOf(43), 0.12);
    QCOMPARE(markers->opacityOf(41), 1.0);
    QVERIFY(f.canvas->locateSignalController(5));
    // Only one blink runs at a time. The lamp that loses it must be reset right away, or it could
    // stay faint for good.
    QCOMPARE(markers->opacityOf(43), 1.0);

    // Leaving the binding mode during a blink ends it with the markers.
    f.canvas->setSignalLampBindingModeActive(false);
    QVERIFY(!f.layer(Layer::SignalLamps));
    QVERIFY(!f.canvas->locateSignalController(5));
    // Lets a timer tick that is still due arrive after the markers are gone. Nothing is compared:
    // the point is that the tick does not touch deleted items.
    QTest::qWait(300);
}

// arcSize is the bounding box of the drawn arc on a ring 24 pixels wide, which shows the share of
// time left without comparing angles.
void TestCanvasOverlays::dispatchBadges_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("countdown");
    QTest::addColumn<QSizeF>("arcSize");
    const QVariantMap base{{"departedVehicleCount", 3}, {"plannedVehicleCount", 10}, {"x", 20}, {"y", 30}};
    QVariantMap empty = base;
    empty.insert("nextDepartureRemainingSeconds", 0);
    empty.insert("nextDepartureCountdownTotalSeconds", 10);
    QVariantMap over = base;
    // 12 of 10 seconds are left, so the arc is capped at a full ring, 24 by 24, while the text
    // still says 12.0s.
    over.insert("nextDepartureRemainingSeconds", 12);
    over.insert("nextDepartureCountdownTotalSeconds", 10);
    QVariantMap half = base;
    // 2.5 of 5 seconds is half a ring, so the box is half as wide, 12, and full height, 24.
    half.insert("nextDepartureRemainingSeconds", 2.5);
    half.insert("nextDepartureCountdownTotalSeconds", 5);
    // The arc starts at twelve o'clock and runs clockwise.
    QTest::newRow("no countdown") << base << QStringList{"3/10"} << false << QSizeF();
    QTest::newRow("countdown run out") << empty << QStringList{"3/10", "0.0s"} << true << QSizeF(0, 0);
    QTest::newRow("more left than the countdown") << over << QStringList{"3/10", "12.0s"} << true << QSizeF(24, 24);
    QTest::newRow("half way") << half << QStringList{"3/10", "2.5s"} << true << QSizeF(12, 24);
}

void TestCanvasOverlays::dispatchBadges()
{
    QFETCH(QVariantMap, item);
    QFETCH(bool, countdown);
    CanvasFixture f;
    QVariantMap none = item;
    // A copy with no planned vehicles, which must not get a badge; of the two items passed in, one
    // is left to draw.
    none.insert("plannedVehicleCount", 0);
    f.canvas->setDispatchProgressItems({item, none});
    // The items are given before the run starts, and nothing shows until the runtime mode is on.
    QVERIFY(!f.layer(Layer::Dispatch));
    f.canvas->setRuntimeOverlayMode(true);
    const QList<QGraphicsItem *> badges = groupsOf(f.layer(Layer::Dispatch));
    QCOMPARE(badges.size(), 1);
    // Both values are unchanged, since dispatch items come in scene coordinates.
    QCOMPARE(badges.first()->pos(), QPointF(20, 30));
    QVERIFY(badges.first()->flags().testFlag(QGraphicsItem::ItemIgnoresTransformations));
    QTEST(textsOf(badges.first()), "texts");
    const QList<QGraphicsPathItem *> paths = itemsOf<QGraphicsPathItem>(badges.first());
    const QList<TrovaAutoCountdownRing *> rings = itemsOf<TrovaAutoCountdownRing>(badges.first());
    const QPainterPath pill = paths.first()->path();
    // The pill spans from 38 to 10 pixels above the anchor and ends 12 pixels to its left, so it
    // leaves the anchor point itself free.
    QCOMPARE(pill.boundingRect().top(), -38.0);
    QCOMPARE(pill.boundingRect().height(), 28.0);
    QCOMPARE(pill.boundingRect().right(), -12.0);
    QCOMPARE(paths.first()->brush().color(), QColor(0x07, 0x18, 0x27, 248));
    QCOMPARE(paths.first()->pen().color(), QColor("#65c466"));
    QCOMPARE(itemsOf<QGraphicsSimpleTextItem>(badges.first()).first()->brush().color(), QColor("#65c466").lighter(115));
    QCOMPARE(paths.size(), 1);
    QCOMPARE(rings.size(), countdown ? 1 : 0);
    // Without a countdown there is no ring whose style or arc could be compared.
    if (!countdown)
        return;
    QCOMPARE(rings.first()->style().trackPen.color(), QColor(0x65, 0xc4, 0x66, 70));
    QTEST(rings.first()->arc().boundingRect().size(), "arcSize");
    QCOMPARE(rings.first()->style().arcPen.capStyle(), Qt::RoundCap);
}

void TestCanvasOverlays::parkingRings()
{
    CanvasFixture f;
    f.canvas->setRuntimeOverlayMode(true);
    // Four vehicles, two rings: the third has a total of 0, by which the time left cannot be
    // divided, and the fourth has its countdown switched off.
    f.canvas->setRuntimeVehicleItems({QVariantMap{{"rawId", 1},
                                                  {"x", 5},
                                                  {"y", 6},
                                                  {"external", true},
                                                  {"trovaAutoVehicleRole", "background-nonmotor"},
                                                  {"parkingCountdownActive", true},
                                                  {"parkingRemainingSeconds", 4},
                                                  {"parkingTotalSeconds", 8}},
                                      QVariantMap{{"rawId", 2},
                                                  {"trovaAutoVehicleRole", "background-nonmotor"},
                                                  {"parkingCountdownActive", true},
                                                  {"parkingRemainingSeconds", 4},
                                                  {"parkingTotalSeconds", 8}},
                                      QVariantMap{{"rawId", 3},
                                                  {"parkingCountdownActive", true},
                                                  {"parkingRemainingSeconds", 4},
                                                  {"parkingTotalSeconds", 0}},
                                      QVariantMap{{"rawId", 4},
                                                  {"parkingCountdownActive", false},
                                                  {"parkingRemainingSeconds", 4},
                                                  {"parkingTotalSeconds", 8}}});
    const QList<QGraphicsItem *> rings = groupsOf(f.layer(Layer::Parking));
    QCOMPARE(rings.size(), 2);
    QCOMPARE(rings.first()->pos(), QPointF(5, 6));
    // An external vehicle is an ego vehicle, whatever its role.
    const auto ring = [&rings](int i) { return dynamic_cast<const TrovaAutoCountdownRing *>(rings.at(i)); };
    QVERIFY(ring(0) && ring(1));
    QVERIFY(ring(0)->flags().testFlag(QGraphicsItem::ItemIgnoresTransformations));
    // In pixels from the vehicle's position: 12 to the right and 30 up, so the ring does not cover
    // the vehicle.
    QCOMPARE(ring(0)->rect(), QRectF(12, -30, 30, 30));
    QCOMPARE(ring(0)->style().trackPen.color(), QColor(0x2f, 0x9b, 0xff, 70));
    QCOMPARE(ring(0)->style().face.color(), QColor("#071827"));
    QCOMPARE(ring(0)->style().arcPen.color(), QColor("#2f9bff"));
    // The second vehicle has the same role but is not external, so it gets the non-motor colour.
    QCOMPARE(ring(1)->style().arcPen.color(), QColor("#ffb43b"));
    // Half of the time is left: the arc spans half the ring.
    QCOMPARE(ring(0)->arc().boundingRect().size(), QSizeF(15, 30));
    QCOMPARE(textsOf(rings.first()), QStringList{"4.0s"});

    TrovaAutoVisualizationOptions options;
    options.parkingCountdownVisible = false;
    // Turning the option off takes the layer away at once, without a new vehicle list.
    f.canvas->setRuntimeVisualizationOptions(options);
    QVERIFY(!f.layer(Layer::Parking));
}

void TestCanvasOverlays::vehicleBubble()
{
    CanvasFixture f;
    f.canvas->setRuntimeOverlayMode(true);
    const QVariantMap vehicle{{"rawId", 12}, {"id", "veh-12"}, {"x", 40}, {"y", 15}, {"speed", 10}, {"acce", -1.25}};
    f.canvas->setRuntimeVehicleItems({vehicle});
    // An unknown vehicle id is refused and must not leave an empty bubble behind.
    QVERIFY(!f.canvas->locateRuntimeVehicle(QStringLiteral("veh-99")));
    QVERIFY(!f.layer(Layer::VehicleInfo));
    QVERIFY(f.canvas->locateRuntimeVehicle(QStringLiteral("veh-12")));
    QGraphicsItem *bubble = f.layer(Layer::VehicleInfo);
    QVERIFY(bubble);
    QCOMPARE(bubble->pos(), QPointF(40, 15));
    QVERIFY(bubble->flags().testFlag(QGraphicsItem::ItemIgnoresTransformations));
    const QString text = itemsOf<QGraphicsTextItem>(bubble).first()->toPlainText();
    // The speed is given in metres per second: 10 * 3.6 = 36.0 km/h.
    QVERIFY2(text.contains(QStringLiteral("36.0 km/h")), qPrintable(text));
    // -1.25 lies exactly between two values of one decimal, so either rounding is accepted.
    QVERIFY(text.contains(QStringLiteral("-1.3 m/s²")) || text.contains(QStringLiteral("-1.2 m/s²")));
    QVERIFY(text.contains(QStringLiteral("12")));
    const QGraphicsPathItem *face = itemsOf<QGraphicsPathItem>(bubble).first();
    QCOMPARE(face->pen().color(), QColor("#65c466"));
    // The bubble ends 16 pixels above the vehicle, so it does not hide it.
    QCOMPARE(face->path().boundingRect().bottom(), -16.0);

    // The bubble follows its vehicle, and goes with it.
    f.canvas->setRuntimeVehicleItems({QVariantMap{{"rawId", 12}, {"id", "veh-12"}, {"x", 60}, {"y", 15}}});
    QCOMPARE(f.layer(Layer::VehicleInfo)->pos(), QPointF(60, 15));
    f.canvas->setRuntimeVehicleItems({});
    QVERIFY(!f.layer(Layer::VehicleInfo));
    // The vehicle returns but its bubble does not: once the vehicle disappears the choice is
    // forgotten and has to be made again with locateRuntimeVehicle.
    f.canvas->setRuntimeVehicleItems({vehicle});
    QVERIFY(!f.layer(Layer::VehicleInfo));

    // Outside a run there is nothing to locate.
    QVERIFY(f.canvas->locateRuntimeVehicle(QStringLiteral("veh-12")));
    // The vehicle list is unchanged, so it is the end of the run alone that closes the bubble and
    // makes locating fail.
    f.canvas->setRuntimeOverlayMode(false);
    QVERIFY(!f.layer(Layer::VehicleInfo));
    QVERIFY(!f.canvas->locateRuntimeVehicle(QStringLiteral("veh-12")));
}

void TestCanvasOverlays::ttcMarkers()
{
    CanvasFixture f;
    // Two metres per scene unit, so that a missing conversion shows: the 20 m square has its
    // centre at 10 m, which is (5, -5) in the scene.
    f.view->sceneScale = 2;
    f.canvas->setRuntimeOverlayMode(true);
    const QVariantList square{QVariantMap{{"xMeters", 0}, {"yMeters", 0}}, QVariantMap{{"xMeters", 20}, {"yMeters", 0}},
                              QVariantMap{{"xMeters", 20}, {"yMeters", 20}},
                              QVariantMap{{"xMeters", 0}, {"yMeters", 20}}};
    // A name with a tag in it, which must appear in the tooltip as text.
    const QString name = QStringLiteral("<img src=x> 左转");
    // Six regions give four markers. The one with actualTtcAvailable set and the one with an empty
    // region get none; a value that is no number, or none at all, still gets a marker.
    f.canvas->setInteractionRegionItems(
        {QVariantMap{{"interactionRegion", square},
                     {"currentTtcSeconds", 1.5},
                     {"name", name},
                     {"interactionRegionLocked", true}},
         QVariantMap{{"interactionRegion", square}, {"currentTtcSeconds", "n/a"}},
         QVariantMap{{"interactionRegion", square}, {"currentTtcSeconds", 3}},
         QVariantMap{{"interactionRegion", square}, {"currentTtcSeconds", 0.5}, {"actualTtcAvailable", true}},
         QVariantMap{{"interactionRegion", QVariantList{QVariantMap{{"xMeters", 8}, {"yMeters", 4}}}}},
         QVariantMap{{"interactionRegion", QVariantList()}, {"currentTtcSeconds", 1}}});
    const QList<QGraphicsItem *> markers = groupsOf(f.layer(Layer::Ttc));
    QCOMPARE(markers.size(), 4);
    // Metres to scene units, y negated, at the region's centre.
    QCOMPARE(markers.at(0)->pos(), QPointF(5, -5));
    // A region of one point is its own centre: (8, 4) metres becomes (4, -2).
    QCOMPARE(markers.at(3)->pos(), QPointF(4, -2));
    QStringList tips;
    for (QGraphicsItem *marker : markers)
        tips << plainTextOf(marker->toolTip());
    // Missing and unreadable times get the same pending text; real ones are shown with two
    // decimals. The name appears only where the item has one.
    QCOMPARE(tips, (QStringList{QStringLiteral("关系“%1”的实时 Interaction TTC：1.50 s").arg(name),
                                "Interaction TTC 待计算", "实时 Interaction TTC：3.00 s", "Interaction TTC 待计算"}));
    const QGraphicsEllipseItem *locked = itemsOf<QGraphicsEllipseItem>(markers.at(0)).first();
    const QGraphicsEllipseItem *loose = itemsOf<QGraphicsEllipseItem>(markers.at(2)).first();
    // A locked region is more opaque, 220 against 120, and has a solid outline, where the other
    // one is dashed.
    QCOMPARE(locked->brush().color(), QColor(0xff, 0x33, 0x4d, 220));
    QCOMPARE(locked->pen().style(), Qt::SolidLine);
    QCOMPARE(loose->brush().color(), QColor(0xff, 0x33, 0x4d, 120));
    QCOMPARE(loose->pen().style(), Qt::DashLine);
    QCOMPARE(loose->pen().widthF(), 1.4);
    // Labels at one anchor stack 24 pixels apart; one without a TTC takes no place.
    QCOMPARE(textsOf(markers.at(0)), QStringList{"实时 TTC 1.50 s"});
    // This marker sits at the same anchor between the other two, so giving it a place would push
    // the label of the third from 32 down to 56.
    QVERIFY(textsOf(markers.at(1)).isEmpty());
    QCOMPARE(itemsOf<QGraphicsPathItem>(markers.at(0)).first()->path().boundingRect().top(), 8.0);
    QCOMPARE(itemsOf<QGraphicsPathItem>(markers.at(2)).first()->path().boundingRect().top(), 32.0);
    // At least 58 pixels wide, so that a short text does not make the plate too narrow.
    QVERIFY(itemsOf<QGraphicsPathItem>(markers.at(2)).first()->path().boundingRect().width() >= 58);

    // With a scale of 0 metres cannot be converted, so no marker is placed, as for routes in
    // routeLayerAndGroups.
    f.view->sceneScale = 0;
    f.canvas->setInteractionRegionItems({QVariantMap{{"interactionRegion", square}, {"currentTtcSeconds", 1}}});
    QVERIFY(groupsOf(f.layer(Layer::Ttc)).isEmpty());
}

// pathPoints counts path elements: a straight piece adds one and a curve adds three, plus one for
// the start. Two points in a trigger draft give 2 and three trajectory points give 1 + 3 + 3 = 7.
// The markers are 12 pixels wide for trajectories and 10 otherwise.
void TestCanvasOverlays::draftOverlay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QVariantList>("points");
    QTest::addColumn<int>("markers");
    QTest::addColumn<qreal>("markerSize");
    QTest::addColumn<int>("pathPoints");
    QTest::addColumn<QPointF>("firstMarker");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("handles");
    // The geometry hangs on the last point, as the resolved line of the whole draft. Its ten
    // points make the path, and its start at (-5, 3) is where the first marker is expected, not at
    // the clicked point (0, 0).
    QVariantList snapped = pointList({{0, 0}, {50, 20}, {100, 0}});
    QVariantMap last = snapped.last().toMap();
    QVector<QPointF> geometry;
    for (int i = 0; i < 10; ++i)
        geometry << QPointF(-5 + i * 12, 3);
    last.insert(QStringLiteral("routeGeometry"), pointList(geometry));
    snapped.last() = last;
    QVariantList curved = pointList({{0, 0}, {60, 0}});
    QVariantMap bent = curved.first().toMap();
    bent.insert(QStringLiteral("hasOutgoingControl"), true);
    bent.insert(QStringLiteral("outgoingControlX"), 20);
    bent.insert(QStringLiteral("outgoingControlY"), 30);
    // Flagged without coordinates, and still counted as a handle: the row expects two. The curve
    // to the second point gives 1 + 3 = 4 path elements.
    bent.insert(QStringLiteral("hasIncomingControl"), true);
    curved.first() = bent;
    QTest::newRow("snapped motor draft") << "motor"
                                         << "lane" << snapped << 3 << 10.0 << 10 << QPointF(-5, -3) << "#65c466" << 0;
    // Without a resolved geometry no line is drawn, as a straight one could lead outside the
    // walkable area, but both points still get their markers.
    QTest::newRow("pedestrian area draft, unresolved")
        << "pedestrian"
        << "lane" << pointList({{0, 0}, {30, 0}}) << 2 << 10.0 << 0 << QPointF(0, 0) << "#a56cff" << 0;
    // A path of one point draws nothing at all.
    QTest::newRow("pedestrian area draft, one point")
        << "pedestrian"
        << "lane" << pointList({{7, 8}}) << 1 << 10.0 << 0 << QPointF(7, -8) << "#a56cff" << 0;
    QTest::newRow("trajectory without handles")
        << "nonmotor"
        << "trajectory" << pointList({{0, 0}, {30, 0}, {60, 9}}) << 3 << 12.0 << 7 << QPointF(0, 0) << "#ffb43b" << 0;
    QTest::newRow("trajectory point with both handles")
        << "motor"
        << "trajectory" << curved << 2 << 12.0 << 4 << QPointF(0, 0) << "#65c466" << 2;
    QTest::newRow("trigger draft") << "trigger"
                                   << "lane" << pointList({{0, 0}, {30, 0}}) << 2 << 10.0 << 2 << QPointF(0, 0)
                                   << "#2b8cff" << 0;
    // With no points the layer and its two path items still exist, only empty.
    QTest::newRow("empty draft") << "motor"
                                 << "lane" << QVariantList() << 0 << 0.0 << 0 << QPointF() << "#65c466" << 0;
}

void TestCanvasOverlays::draftOverlay()
{
    QFETCH(QString, kind);
    QFETCH(QString, level);
    QFETCH(QVariantList, points);
    QFETCH(int, markers);
    QFETCH(QString, colour);
    QFETCH(int, handles);
    CanvasFixture f;
    f.canvas->setRouteDraft(true, kind, level, points);
    QGraphicsItem *root = f.layer(Layer::Draft);
    QVERIFY(root);
    QList<QGraphicsEllipseItem *> anchors;
    QList<QGraphicsEllipseItem *> knobs;
    // Anchors and control knobs are both ellipses and are told apart by size alone: a knob is 8
    // pixels wide, an anchor 10 or 12.
    for (QGraphicsEllipseItem *ellipse : itemsOf<QGraphicsEllipseItem>(root))
        (ellipse->rect().width() == 8 ? knobs : anchors) << ellipse;
    QCOMPARE(anchors.size(), markers);
    QCOMPARE(knobs.size(), handles);
    // Each knob has one line, tying it to its point.
    QCOMPARE(itemsOf<QGraphicsLineItem>(root).size(), handles);
    // An empty draft has no first marker to compare.
    if (markers > 0) {
        QTEST(anchors.first()->rect().width(), "markerSize");
        QTEST(anchors.first()->pos(), "firstMarker");
        QCOMPARE(anchors.first()->brush().color(), QColor(colour));
    }
    const QList<QGraphicsPathItem *> paths = itemsOf<QGraphicsPathItem>(root);
    QCOMPARE(paths.size(), 2);
    QCOMPARE(paths.first()->zValue(), -2.0);
    // The lower path is a wide glow in the draft's colour at alpha 55, placed at -2 beneath
    // everything else in the layer.
    QCOMPARE(paths.first()->pen().color(),
             QColor(QColor(colour).red(), QColor(colour).green(), QColor(colour).blue(), 55));
    QCOMPARE(paths.last()->pen().style(), Qt::DashLine);
    QTEST(paths.last()->path().elementCount(), "pathPoints");

    // While a simulation runs an obstacle draft is not shown; others are.
    f.canvas->setRuntimeOverlayMode(true);
    QVERIFY(f.layer(Layer::Draft));
    f.canvas->setRouteDraft(true, QStringLiteral("obstacle"), level, points);
    QVERIFY(!f.layer(Layer::Draft));
    // An inactive draft shows nothing, even though kind, level and points are still passed along.
    f.canvas->setRouteDraft(false, QStringLiteral("obstacle"), level, points);
    QVERIFY(!f.layer(Layer::Draft));
}

// Supplies the QApplication for widgets and runs the slots in the order they are declared; the moc
// output of the class above has to be included after it.
QTEST_MAIN(TestCanvasOverlays)
#include "tst_canvasoverlays.moc"
