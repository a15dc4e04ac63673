/*
 * Drives the canvas controller through its public calls and checks the draft, the signals, the
 * logged messages and the drawn items that result. The usual path is to begin a creation, append
 * points, edit them, and then commit or cancel; a trajectory edit can interrupt that path and hand
 * back to it. Cases that need a controller build their own, so draft state does not leak between
 * them, while the temporary folder with the log is shared by the whole run. Most cases run without
 * a canvas, and those that look at graphics items attach a CanvasFixture.
 */
#include "CanvasFixture.h"
#include "MessageCapture.h"
#include "TrovaAutoCanvasController.h"
#include "TrovaAutoTrajectoryCurve.h"

#include <QtTest>

// Route drafting, the committed route item, the route commit payload and
// trajectory editing of the canvas controller.

namespace {

// Builds bare points with x and y only. Without handle keys in them, the curve code has to compute
// the handles itself, which the curve and edit tests rely on.
QVariantList anchors(const QVector<QPointF> &points)
{
    QVariantList list;
    for (const QPointF &point : points)
        list << QVariantMap{{"x", point.x()}, {"y", point.y()}};
    return list;
}

// Reads one Bézier handle from the flat keys of a point, such as incomingControlX. A missing key
// reads as 0, so an absent handle looks like one at (0, 0); tests that must tell these apart check
// hasIncomingControl or hasOutgoingControl instead. The index must be within the list.
QPointF handle(const QVariantList &points, int index, bool incoming)
{
    const QVariantMap point = points.at(index).toMap();
    const QString prefix = incoming ? QStringLiteral("incomingControl") : QStringLiteral("outgoingControl");
    return {point.value(prefix + 'X').toDouble(), point.value(prefix + 'Y').toDouble()};
}

// Rounded to three places, as the numbers are given.
QPointF rounded(const QPointF &point)
{
    // QCOMPARE on points tolerates only tiny floating point differences, so a value such as
    // 25.52786 has to become 25.528 before it can match the three decimals in the tables.
    return {std::round(point.x() * 1000) / 1000, std::round(point.y() * 1000) / 1000};
}

// Returns the draft history messages in log order. The log is shared by the run, so entries of
// earlier tests are included; callers take the last one or skip the count they noted beforehand.
QStringList historyActions()
{
    QStringList actions;
    for (const LogRecord &record : readLogRecords()) {
        if (record.category == QLatin1String("canvas.route-draft-history"))
            actions << record.message;
    }
    return actions;
}

// A controller drawing a route of that kind and level with the points.
void draw(TrovaAutoCanvasController &c, const QString &kind, const QString &level, const QVector<QPointF> &points)
{
    // The name keeps its outer blanks on purpose: the draft must store them, and the commit
    // payload must trim them. The type code 5 turns up again in the payload tests under several
    // keys.
    c.beginRouteCreation(kind, QStringLiteral("标题"), QStringLiteral("提示"), QStringLiteral(" 路径1 "), 5, level);
    for (const QPointF &point : points)
        c.appendRouteDraftPoint(point.x(), point.y());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls initTestCase first. A
// slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class TestCanvasDraft : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void beginRouteCreation_data();
    void beginRouteCreation();
    void beginAgain();
    void pedestrianFlowDefaults();
    void defaultWaypointSpeeds_data();
    void defaultWaypointSpeeds();
    void rejectedPoints();
    void undoRedoDiscardHistory();
    void cancelCurrentDrawing();
    void valueSetters();
    void waypointEdits();
    void committedRouteItem();
    void committedItemReplacesItsOwnRoute();
    void committedItemOfPedestrianFlow();
    void commitPayload_data();
    void commitPayload();
    void curveNumbers_data();
    void curveNumbers();
    void trajectoryHandlesFollowTheDraft();
    void trajectoryMoves();
    void trajectoryEditRefused_data();
    void trajectoryEditRefused();
    void trajectoryEditResumesCreation();
    void trajectoryEditDropsADrawnCreation();
    void hostDrawsTheDraft();

private:
    // Holds the log and the workspace path. As a member it outlives every test, and its destructor
    // removes the folder after the run.
    QTemporaryDir mDir;
};

void TestCanvasDraft::initTestCase()
{
    // The log has to go to the temporary folder before any controller writes to it, since
    // historyActions reads the records back.
    QVERIFY(logIntoFolder(mDir));
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
}

// An empty warning marks a row that must be accepted. The level is trimmed and lowercased before
// it is checked, so " Lane " is stored as "lane", but the kind must match exactly, so "Motor" is
// refused.
void TestCanvasDraft::beginRouteCreation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("storedLevel");
    QTest::addColumn<QString>("warning");
    QTest::newRow("motor lane") << "motor"
                                << "lane"
                                << "lane" << QString();
    QTest::newRow("level with blanks and capitals") << "motor"
                                                    << " Lane "
                                                    << "lane" << QString();
    QTest::newRow("trigger link") << "trigger"
                                  << "link"
                                  << "link" << QString();
    QTest::newRow("pedestrian trajectory") << "pedestrian"
                                           << "trajectory"
                                           << "trajectory" << QString();
    QTest::newRow("kind in capitals") << "Motor"
                                      << "lane" << QString() << "TROVA DUDA rejected invalid route kind: Motor";
    QTest::newRow("unknown level") << "motor"
                                   << "area" << QString() << "TROVA DUDA rejected invalid route level: area";
    // Ego and obstacle are valid kinds at lane level, as the speed test shows; it is the
    // combination with a trajectory that is refused, with a message of its own.
    QTest::newRow("ego trajectory") << "ego"
                                    << "trajectory" << QString()
                                    << "TROVA DUDA rejected trajectory route participant: ego";
    QTest::newRow("obstacle trajectory") << "obstacle"
                                         << "trajectory" << QString()
                                         << "TROVA DUDA rejected trajectory route participant: obstacle";
}

void TestCanvasDraft::beginRouteCreation()
{
    QFETCH(QString, kind);
    QFETCH(QString, level);
    QFETCH(QString, storedLevel);
    QFETCH(QString, warning);
    TrovaAutoCanvasController c;
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    MessageCapture messages;
    c.beginRouteCreation(kind, QStringLiteral("标题"), QStringLiteral("提示"), QStringLiteral("名"), 9, level);
    // Comparing the full list of warnings also proves that an accepted request logs none.
    QCOMPARE(messages.of(QtWarningMsg), warning.isEmpty() ? QStringList() : QStringList(warning));
    QCOMPARE(c.routeCreationActive(), warning.isEmpty());
    QCOMPARE(c.routeDraftLevel(), storedLevel);
    // A refused request must leave no trace: no change signal, no stored level, and the state a
    // controller without a canvas starts in.
    if (!warning.isEmpty()) {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(c.canvasState(), QStringLiteral("CanvasDetached"));
        return;
    }
    QCOMPARE(c.routeDraftKind(), kind);
    QCOMPARE(c.routeDraftTitle(), QStringLiteral("标题"));
    QCOMPARE(c.routeDraftName(), QStringLiteral("名"));
    QCOMPARE(c.routeDraftVehicleTypeCode(), 9);
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasRouteDraft"));
    QCOMPARE(messages.of(QtInfoMsg),
             QStringList(QStringLiteral("TROVA DUDA native route draft started: %1 %2 名").arg(kind, storedLevel)));
}

// Beginning again while points exist must not lose work. The same kind and level count as
// continuing the draft; another kind or level is refused until the points are gone.
void TestCanvasDraft::beginAgain()
{
    TrovaAutoCanvasController c;
    draw(c, "motor", "lane", {{0, 0}, {10, 0}});
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    MessageCapture messages;
    // Only the title and the hint are taken from this call. The points, the name and the type code
    // belong to the draft and stay, so "别名" and 77 are ignored, and the refresh costs one signal.
    c.beginRouteCreation("motor", "新标题", "新提示", "别名", 77, "lane");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(c.routeDraftPointCount(), 2);
    QCOMPARE(c.routeDraftName(), QStringLiteral(" 路径1 "));
    QCOMPARE(c.routeDraftVehicleTypeCode(), 5);
    QCOMPARE(c.routeDraftTitle(), QStringLiteral("新标题"));
    QCOMPARE(c.routeDraftHint(), QStringLiteral("新提示"));
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA native route draft started:")), 1);

    // One call changes the kind, the other only the level. Both are refused with the same warning,
    // and the signal count stays at the 1 from the accepted call above.
    c.beginRouteCreation("nonmotor", "t", "h", "n", 1, "lane");
    c.beginRouteCreation("motor", "t", "h", "n", 1, "link");
    QCOMPARE(messages.of(QtWarningMsg),
             QStringList(QVector<QString>(
                             2, QStringLiteral("TROVA DUDA rejected route kind or level switch with non-empty draft."))
                             .toList()));
    QCOMPARE(c.routeDraftKind(), QStringLiteral("motor"));
    QCOMPARE(changed.count(), 1);

    // With the points discarded the switch is allowed, and this time the name comes from the
    // arguments, as in a new creation. The two signals are counted from the clear onwards, so the
    // one from discarding is not among them.
    c.discardRouteDraftPoints();
    changed.clear();
    c.beginRouteCreation("nonmotor", "t", "h", "n", 1, "lane");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(c.routeDraftName(), QStringLiteral("n"));
    QCOMPARE(c.routeDraftKind(), QStringLiteral("nonmotor"));
}

// A pedestrian route at lane level is a flow and starts with 3600 seconds and 1000 objects. At
// trajectory level both start at 0, which also shows that the flow values do not survive a cancel.
void TestCanvasDraft::pedestrianFlowDefaults()
{
    TrovaAutoCanvasController c;
    c.beginRouteCreation("pedestrian", "t", "h", "n", 3, "lane");
    QCOMPARE(c.routeDraftDispatchTimeSec(), 3600.0);
    QCOMPARE(c.routeDraftObjectCount(), 1000);
    c.cancelRouteCreation();
    c.beginRouteCreation("pedestrian", "t", "h", "n", 3, "trajectory");
    QCOMPARE(c.routeDraftDispatchTimeSec(), 0.0);
    QCOMPARE(c.routeDraftObjectCount(), 0);
}

// The default speed depends on the kind and on the index of the waypoint: 0 at the start, a ramp
// value, then the cruising speed. The fourth value repeats the third to show that the ramp ends
// there.
void TestCanvasDraft::defaultWaypointSpeeds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<double>>("speeds");
    QTest::newRow("ego") << "ego" << QList<double>{0, 30, 60, 60};
    QTest::newRow("motor") << "motor" << QList<double>{0, 30, 60, 60};
    QTest::newRow("nonmotor") << "nonmotor" << QList<double>{0, 10, 15, 15};
    QTest::newRow("pedestrian") << "pedestrian" << QList<double>{0, 3, 5, 5};
    QTest::newRow("obstacle") << "obstacle" << QList<double>{0, 30, 60, 60};
}

void TestCanvasDraft::defaultWaypointSpeeds()
{
    QFETCH(QString, kind);
    QFETCH(QList<double>, speeds);
    TrovaAutoCanvasController c;
    draw(c, kind, "lane", {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    for (int i = 0; i < speeds.size(); ++i) {
        // The query by index and the value stored in the appended point must agree, so both are
        // compared with the same table entry.
        QCOMPARE(c.defaultWaypointSpeedKmh(i), speeds.at(i));
        const QVariantMap point = c.routeDraftPoints().at(i).toMap();
        QCOMPARE(point.value("desiredSpeedKmh").toDouble(), speeds.at(i));
        QCOMPARE(point.value("stopTimeSec").toDouble(), 0.0);
    }
}

void TestCanvasDraft::rejectedPoints()
{
    TrovaAutoCanvasController c;
    MessageCapture messages;
    // The coordinates are valid here; the point is refused because no creation is active.
    c.appendRouteDraftPoint(1, 2);
    QCOMPARE(messages.of(QtWarningMsg), QStringList("TROVA DUDA rejected resolved route point: 1 2"));
    QCOMPARE(c.routeDraftPointCount(), 0);

    draw(c, "motor", "lane", {});
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    // Three ways for a coordinate to be unusable: infinite, text that is not a number, and absent.
    // The missing x must not be read as 0. The count of 4 below includes the refusal from before
    // the creation began.
    c.appendResolvedRoutePoint({{"x", qInf()}, {"y", 0}});
    c.appendResolvedRoutePoint({{"x", "east"}, {"y", 0}});
    c.appendResolvedRoutePoint({{"y", 0}});
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA rejected resolved route point:")), 4);
    QCOMPARE(changed.count(), 0);
    // A resolved point keeps every key it brings.
    const QVariantMap resolved{{"x", 4}, {"y", 5}, {"desiredSpeedKmh", 20}, {"routeGeometry", QVariantList{1, 2}}};
    // The whole map is compared, so the test also fails if a default, such as a stop time of 0,
    // were added to a point the host has already resolved.
    c.appendResolvedRoutePoint(resolved);
    QCOMPARE(c.routeDraftPoints(), QVariantList{resolved});
}

void TestCanvasDraft::undoRedoDiscardHistory()
{
    TrovaAutoCanvasController c;
    draw(c, "motor", "lane", {});
    // Counted after the creation has begun, so the comparison at the end sees only the actions of
    // this test.
    const int before = historyActions().size();
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    c.undoRouteDraftPoint();
    c.redoRouteDraftPoint();
    QCOMPARE(changed.count(), 0);

    // Points and redo points go 2/0 after the two appends, then 1/1, 0/2 and 1/1 through undo,
    // undo and redo. The last undone point, (0, 0), comes back first. The append at 20 then gives
    // 2/0.
    c.appendRouteDraftPoint(0, 0);
    c.appendRouteDraftPoint(10, 0);
    c.undoRouteDraftPoint();
    c.undoRouteDraftPoint();
    c.redoRouteDraftPoint();
    QCOMPARE(c.routeDraftPointCount(), 1);
    QCOMPARE(c.routeDraftPoints().first().toMap().value("x").toDouble(), 0.0);
    c.appendRouteDraftPoint(20, 0);
    // The new point cleared the redo point.
    c.redoRouteDraftPoint();
    QCOMPARE(c.routeDraftPointCount(), 2);
    c.discardRouteDraftPoints();
    QCOMPARE(c.routeDraftPointCount(), 0);
    QVERIFY(c.routeCreationActive());
    QCOMPARE(c.routeDraftKind(), QStringLiteral("motor"));
    // Skipped undo and redo calls are logged too, though they emit no signal. Appending writes no
    // entry to this history, so the list goes from redo straight to the skipped redo.
    QCOMPARE(historyActions().mid(before),
             (QStringList{
                 "action=undo-skipped kind=motor points=0 redoPoints=0",
                 "action=redo-skipped kind=motor points=0 redoPoints=0", "action=undo kind=motor points=1 redoPoints=1",
                 "action=undo kind=motor points=0 redoPoints=2", "action=redo kind=motor points=1 redoPoints=1",
                 "action=redo-skipped kind=motor points=2 redoPoints=0",
                 "action=discard-points-preserve-tool kind=motor points=0 redoPoints=0"}));
    // Not drawing: discarding does nothing.
    c.cancelRouteCreation();
    // The last entry must still be the cancel, which proves that the discard was not even logged.
    c.discardRouteDraftPoints();
    QCOMPARE(historyActions().mid(before).last(), QStringLiteral("action=cancel kind=motor points=0 redoPoints=0"));
}

// Cancelling the current drawing drops the points and resets the interaction mode but keeps the
// tool active, whereas cancelling the route creation ends it. With nothing drawn, the first is a
// no-op without a signal.
void TestCanvasDraft::cancelCurrentDrawing()
{
    TrovaAutoCanvasController c;
    draw(c, "motor", "trajectory", {});
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    c.cancelCurrentRouteDrawing();
    QCOMPARE(changed.count(), 0);
    c.appendRouteDraftPoint(0, 0);
    c.setRouteDraftTrajectoryInteractionMode(1);
    MessageCapture messages;
    c.cancelCurrentRouteDrawing();
    QCOMPARE(c.routeDraftPointCount(), 0);
    QCOMPARE(c.routeDraftTrajectoryInteractionMode(), 0);
    QVERIFY(c.routeCreationActive());
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasRouteDraft"));
    // The number in the message is the count of points before they were dropped, hence 1 here and
    // 0 for the later cancel, while the history entry records the counts afterwards.
    QCOMPARE(messages.of(QtInfoMsg), QStringList("TROVA DUDA current route drawing cancelled: motor 1"));
    QCOMPARE(historyActions().last(), QStringLiteral("action=cancel-current-drawing kind=motor points=0 redoPoints=0"));

    c.cancelRouteCreation();
    QVERIFY(!c.routeCreationActive());
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));
    QCOMPARE(messages.of(QtInfoMsg).last(), QStringLiteral("TROVA DUDA native route draft cancelled: motor 0"));
}

// Setters do nothing without an active creation, stay silent on values they refuse, and signal
// only on a real change.
void TestCanvasDraft::valueSetters()
{
    TrovaAutoCanvasController c;
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    c.setRouteDraftName(QStringLiteral("x"));
    c.setRouteDraftObjectCount(5);
    QCOMPARE(changed.count(), 0);

    draw(c, "pedestrian", "lane", {});
    changed.clear();
    MessageCapture messages;
    // Seven calls that must change nothing: a count of 0, a negative time and NaN are out of
    // range, and the others repeat the current value. The time of 3600 * (1 + 1e-14) differs by
    // about 4e-11, so times have to be compared with a tolerance rather than exactly.
    c.setRouteDraftObjectCount(0);
    c.setRouteDraftObjectCount(1000);
    c.setRouteDraftDispatchTimeSec(-1);
    c.setRouteDraftDispatchTimeSec(qQNaN());
    c.setRouteDraftDispatchTimeSec(3600 * (1 + 1e-14));
    c.setRouteDraftVehicleTypeCode(5);
    c.setRouteDraftName(QStringLiteral(" 路径1 "));
    QCOMPARE(changed.count(), 0);
    QVERIFY(messages.messages.isEmpty());
    // Four real changes give one signal each. The name is stored with its blanks, so that typing a
    // blank in a text field is not undone; trimming waits for the payload.
    c.setRouteDraftName(QStringLiteral("  行人  "));
    c.setRouteDraftObjectCount(20);
    c.setRouteDraftDispatchTimeSec(12.5);
    c.setRouteDraftVehicleTypeCode(8);
    QCOMPARE(changed.count(), 4);
    QCOMPARE(c.routeDraftName(), QStringLiteral("  行人  "));
    QCOMPARE(c.routeDraftDispatchTimeSec(), 12.5);
}

void TestCanvasDraft::waypointEdits()
{
    TrovaAutoCanvasController c;
    draw(c, "motor", "lane", {{0, 0}, {10, 0}});
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    // A waypoint with a stop time is held at speed 0, so the later request for 20 leaves the speed
    // at 0.
    c.setRouteDraftWaypointStopTime(0, 5);
    QCOMPARE(c.routeDraftPoints().at(0).toMap().value("desiredSpeedKmh").toDouble(), 0.0);
    c.setRouteDraftWaypointSpeed(0, 20);
    QCOMPARE(c.routeDraftPoints().at(0).toMap().value("desiredSpeedKmh").toDouble(), 0.0);
    c.setRouteDraftWaypointSpeed(1, 45);
    c.setRouteDraftWaypointSpeed(1, 45);
    QCOMPARE(c.routeDraftPoints().at(1).toMap().value("desiredSpeedKmh").toDouble(), 45.0);
    // Four accepted calls give four signals, including the 20 that was overruled and the repeated
    // 45. Unlike the setters for the whole route, the waypoint setters do not filter out unchanged
    // values.
    QCOMPARE(changed.count(), 4);

    MessageCapture messages;
    // Two points make 0 and 1 the valid indexes. Each call breaks one rule, by its index or by its
    // value, and gets a warning with both numbers but no signal.
    c.setRouteDraftWaypointSpeed(2, 10);
    c.setRouteDraftWaypointSpeed(1, -1);
    c.setRouteDraftWaypointStopTime(-1, 1);
    c.setRouteDraftWaypointStopTime(1, qInf());
    QCOMPARE(
        messages.of(QtWarningMsg),
        (QStringList{"TROVA DUDA rejected waypoint speed: 2 10", "TROVA DUDA rejected waypoint speed: 1 -1",
                     "TROVA DUDA rejected waypoint stop time: -1 1", "TROVA DUDA rejected waypoint stop time: 1 inf"}));
    QCOMPARE(changed.count(), 4);
}

void TestCanvasDraft::committedRouteItem()
{
    TrovaAutoCanvasController c;
    draw(c, "motor", "trajectory", {{0, 0}, {30, 0}});
    c.setRouteDraftTrajectoryInteractionMode(1);
    // Hidden in advance, so the test can see that the commit lifts the hiding for its own route.
    c.setRouteDisplayVisible(7, false);
    c.endRouteCreation(7, QStringLiteral("背景机动车路径1"), QStringLiteral("motor"), QStringLiteral("scene:4"));
    // Made visible and highlighted; drawing is over.
    QVERIFY(c.hiddenRouteIds().isEmpty());
    QCOMPARE(c.highlightedRouteId(), 7);
    QVERIFY(!c.routeCreationActive());
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));
    CanvasFixture f;
    // The canvas is attached only after the commit. The item must still appear, so the controller
    // has to keep committed routes itself and draw them when a host arrives.
    c.setNativeCanvasHost(f.canvas);
    QGraphicsItem *group = routeGroup(f, 7);
    QVERIFY(group);
    // The route group carries its kind in data slot 1 and its level in slot 4; the level comes
    // from the draft, since endRouteCreation is not given one.
    QCOMPARE(group->data(1).toString(), QStringLiteral("motor"));
    QCOMPARE(group->data(4).toString(), QStringLiteral("trajectory"));
}

// A committed route is identified by its kind together with its id. The same id under another kind
// is a separate route, while the same kind and id replaces the earlier item.
void TestCanvasDraft::committedItemReplacesItsOwnRoute()
{
    CanvasFixture f;
    TrovaAutoCanvasController c;
    c.setNativeCanvasHost(f.canvas);
    draw(c, "nonmotor", "lane", {{0, 0}, {10, 0}});
    c.endRouteCreation(7, "a", "nonmotor", QString());
    draw(c, "motor", "lane", {{0, 0}, {10, 0}});
    c.endRouteCreation(7, "b", "motor", QString());
    draw(c, "motor", "lane", {{0, 50}, {10, 50}});
    c.endRouteCreation(7, "c", "motor", QString());
    // Only a route with two points or more is added.
    draw(c, "motor", "lane", {{0, 80}});
    c.endRouteCreation(8, "d", "motor", QString());
    QVERIFY(!routeGroup(f, 8));
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));
    // Three commits under id 7 and one refused commit leave two items: the nonmotor route and the
    // second motor route, which took the place of the first.
    QCOMPARE(c.applyWorkspaceSnapshot(), 2);
}

void TestCanvasDraft::committedItemOfPedestrianFlow()
{
    CanvasFixture f;
    TrovaAutoCanvasController c;
    c.setNativeCanvasHost(f.canvas);
    draw(c, "pedestrian", "lane", {});
    const QVariantList geometry{QVariantMap{{"x", 0}, {"y", 0}}, QVariantMap{{"x", 5}, {"y", 5}},
                                QVariantMap{{"x", 10}, {"y", 0}}};
    c.appendRouteDraftPoint(0, 0);
    // The last point carries the geometry of the whole line, including its start, not just the
    // piece that leads to it.
    c.appendResolvedRoutePoint({{"x", 10}, {"y", 0}, {"routeGeometry", geometry}});
    c.endRouteCreation(12, "行人", "pedestrian", "scene:3");
    QGraphicsItem *group = routeGroup(f, 12);
    QVERIFY(group);
    // Drawn along the host's geometry, not the two clicks.
    QCOMPARE(group->data(1).toString(), QStringLiteral("pedestrian"));
    const QList<QGraphicsPathItem *> lines = itemsOf<QGraphicsPathItem>(group);
    QVERIFY(!lines.isEmpty());
    // The scene's y axis points the other way, so the peak at y = 5 lies at -5 and the bounds run
    // from -5 to 0. A straight line between the two clicks would have a height of 0.
    QCOMPARE(lines.first()->path().boundingRect(), QRectF(0, -5, 10, 5));
}

// Lists what a kind adds to the common payload. The type code 5 reappears as compositionCode,
// phaseId or obstacleId, depending on the kind. The duration of a pedestrian flow is a whole
// number, so 2.5 seconds become 3. The text "stripped" is only a marker that the test replaces
// with the real waypoints.
void TestCanvasDraft::commitPayload_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QVariantMap>("extra");
    const QVariantMap none;
    QTest::newRow("ego") << "ego"
                         << "lane" << none;
    QTest::newRow("motor trajectory") << "motor"
                                      << "trajectory" << none;
    QTest::newRow("trigger") << "trigger"
                             << "link" << none;
    QTest::newRow("pedestrian trajectory") << "pedestrian"
                                           << "trajectory" << none;
    QTest::newRow("pedestrian flow") << "pedestrian"
                                     << "lane"
                                     << QVariantMap{{"compositionCode", 5LL},
                                                    {"durationSec", 3LL},
                                                    {"pedestrianCount", 40},
                                                    {"waypoints", "stripped"}};
    QTest::newRow("signal") << "signal"
                            << "lane" << QVariantMap{{"phaseId", 5LL}};
    QTest::newRow("obstacle") << "obstacle"
                              << "lane"
                              << QVariantMap{{"obstacleId", 5LL},
                                             {"name", "路径1"},
                                             {"isStatic", true},
                                             {"startTime", 0},
                                             {"endTime", 999999}};
}

void TestCanvasDraft::commitPayload()
{
    QFETCH(QString, kind);
    QFETCH(QString, level);
    QFETCH(QVariantMap, extra);
    TrovaAutoCanvasController c;
    draw(c, kind, level, {{0, 0}});
    const QVariantList geometry{QVariantMap{{"x", 0}, {"y", 0}}, QVariantMap{{"x", 9}, {"y", 1}}};
    c.appendResolvedRoutePoint({{"x", 9}, {"y", 1}, {"routeGeometry", geometry}});
    c.setRouteDraftDispatchTimeSec(2.5);
    c.setRouteDraftObjectCount(40);

    // The points and the dispatch time are read back from the controller, so this checks that the
    // payload passes the draft on unchanged; the trimmed name and the geometry are given
    // literally.
    QVariantMap expected{{"participantKind", kind},
                         {"routeLevel", level},
                         {"routeName", "路径1"},
                         {"sceneId", "scene:3"},
                         {"points", c.routeDraftPoints()},
                         {"vehicleTypeCode", 5LL},
                         {"dispatchTimeSec", c.routeDraftDispatchTimeSec()},
                         {"trajectoryInteractionMode", 0},
                         {"previewResolved", true},
                         {"routeGeometry", geometry}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        expected.insert(it.key(), it.value());
    // The waypoints are the draft points without their geometry. Only the last point was given
    // one, so removing it there is enough.
    if (extra.contains("waypoints")) {
        QVariantList waypoints = c.routeDraftPoints();
        QVariantMap last = waypoints.last().toMap();
        last.remove("routeGeometry");
        waypoints.last() = last;
        expected.insert("waypoints", waypoints);
    }
    const QVariantMap payload = c.buildRouteCommitPayload(QStringLiteral("scene:3"));
    // Comparing the keys first catches additional entries as well as missing ones; the loop then
    // names the key whose value differs.
    QCOMPARE(payload.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(payload.value(it.key()) == it.value(), qPrintable(it.key()));
    // Building the payload must not alter the draft, so a second call gives the same result.
    QCOMPARE(c.buildRouteCommitPayload(QStringLiteral("scene:3")), payload);
}

// A handle at an end lies a third of the way to its neighbour: 30 / 3 = 10. At the corner the
// direction is that from the previous to the next anchor, (30, 60) or (0.447, 0.894) as a unit
// vector, and both handles take a third of the shorter side, 10. This gives (30, 0) plus or minus
// (4.472, 8.944). Anchors at one place must give handles on the anchor, not NaN from a division by
// 0.
void TestCanvasDraft::curveNumbers_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QPointF>("expected");
    const QVector<QPointF> pair{{0, 0}, {30, 0}};
    const QVector<QPointF> corner{{0, 0}, {30, 0}, {30, 60}};
    const QVector<QPointF> same{{4, 4}, {4, 4}};
    QTest::newRow("pair: first outgoing") << pair << "out 0" << QPointF(10, 0);
    QTest::newRow("pair: last incoming") << pair << "in 1" << QPointF(20, 0);
    QTest::newRow("corner: middle incoming") << corner << "in 1" << QPointF(25.528, -8.944);
    QTest::newRow("corner: middle outgoing") << corner << "out 1" << QPointF(34.472, 8.944);
    QTest::newRow("corner: last incoming") << corner << "in 2" << QPointF(30, 40);
    QTest::newRow("same place: outgoing on the anchor") << same << "out 0" << QPointF(4, 4);
    QTest::newRow("same place: incoming on the anchor") << same << "in 1" << QPointF(4, 4);
    // Samples: x is the number of points, y the last point's x.
    QTest::newRow("samples of a pair 30 long") << pair << "samples" << QPointF(13, 30);
    // The counts fit one step per 12 units, held between 12 and 96 steps for each pair: 600 / 12 =
    // 50 steps make 51 points, 2000 is capped at 97 points, and 30 is raised to 13. With two pairs
    // the shared anchor counts once, so 12 + 12 + 1 = 25.
    QTest::newRow("samples of a pair 2000 long")
        << QVector<QPointF>{{0, 0}, {2000, 0}} << "samples" << QPointF(97, 2000);
    QTest::newRow("samples of a pair 600 long") << QVector<QPointF>{{0, 0}, {600, 0}} << "samples" << QPointF(51, 600);
    QTest::newRow("samples of two pairs") << corner << "samples" << QPointF(25, 30);
    QTest::newRow("samples of one place") << same << "samples" << QPointF(13, 4);
}

void TestCanvasDraft::curveNumbers()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QString, probe);
    QFETCH(QPointF, expected);
    QVariantList list = anchors(points);
    // Fills in the handles in place. Sampling comes second because it follows the curve that these
    // handles describe.
    TrovaAutoTrajectoryCurve::smoothHandles(list);
    if (probe == QLatin1String("samples")) {
        const QVariantList samples = TrovaAutoTrajectoryCurve::sample(list);
        QCOMPARE(QPointF(samples.size(), samples.last().toMap().value("x").toDouble()), expected);
        QCOMPARE(samples.first().toMap().value("x").toDouble(), points.first().x());
        return;
    }
    // A probe such as "in 1" names the side and the index of the anchor.
    const QStringList words = probe.split(' ');
    QCOMPARE(rounded(handle(list, words.at(1).toInt(), words.at(0) == QLatin1String("in"))), expected);
}

// Handles are derived from all anchors of a new trajectory, so append, undo and redo each have to
// recompute them; the neighbours of the changed point would otherwise keep an outdated tangent.
void TestCanvasDraft::trajectoryHandlesFollowTheDraft()
{
    TrovaAutoCanvasController c;
    draw(c, "motor", "trajectory", {{0, 0}, {30, 0}});
    QVariantMap first = c.routeDraftPoints().first().toMap();
    QVERIFY(!first.value("hasIncomingControl").toBool());
    QVERIFY(first.value("hasOutgoingControl").toBool());
    QVERIFY(first.value("smoothControl").toBool());
    // A third point recomputes every handle of a new trajectory.
    c.appendRouteDraftPoint(30, 60);
    QCOMPARE(rounded(handle(c.routeDraftPoints(), 1, true)), QPointF(25.528, -8.944));
    c.undoRouteDraftPoint();
    // With the third anchor gone, the second is an end again: its incoming handle returns to a
    // third of the straight line, (20, 0), and it loses its outgoing one.
    QCOMPARE(handle(c.routeDraftPoints(), 1, true), QPointF(20, 0));
    QVERIFY(!c.routeDraftPoints().at(1).toMap().value("hasOutgoingControl").toBool());
    c.redoRouteDraftPoint();
    QCOMPARE(rounded(handle(c.routeDraftPoints(), 1, false)), QPointF(34.472, 8.944));
    // Lane routes get no handles.
    TrovaAutoCanvasController lane;
    draw(lane, "motor", "lane", {{0, 0}, {30, 0}});
    QVERIFY(!lane.routeDraftPoints().first().toMap().contains("hasOutgoingControl"));
}

void TestCanvasDraft::trajectoryMoves()
{
    TrovaAutoCanvasController c;
    draw(c, "motor", "trajectory", {{0, 0}, {30, 0}, {60, 0}});
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    c.undoRouteDraftPoint();
    c.redoRouteDraftPoint();
    changed.clear();

    // The middle anchor starts with handles at (20, 0) and (40, 0). Moving it by (5, 5) carries
    // both along by the same amount, so the shape around it is kept.
    c.moveTrajectoryAnchor(1, 35, 5);
    QCOMPARE(handle(c.routeDraftPoints(), 1, true), QPointF(25, 5));
    QCOMPARE(handle(c.routeDraftPoints(), 1, false), QPointF(45, 5));
    c.moveTrajectoryAnchor(1, 30, 0);
    // On a smooth anchor the opposite handle is mirrored through the anchor, in length as well as
    // direction: 2 * (30, 0) - (40, 10) = (20, -10).
    c.moveTrajectoryControl(1, false, 40, 10);
    QCOMPARE(handle(c.routeDraftPoints(), 1, true), QPointF(20, -10));
    // The move cleared the redo point.
    c.redoRouteDraftPoint();
    QCOMPARE(c.routeDraftPointCount(), 3);

    // An edited route keeps the handles it brings.
    c.beginTrajectoryRouteEdit("motor", "r", 1, 9, c.routeDraftPoints(), 0);
    // Recomputing would have put this handle back at (20, 0), so the value proves that stored
    // handles win.
    QCOMPARE(handle(c.routeDraftPoints(), 1, true), QPointF(20, -10));

    changed.clear();
    // The first anchor has no incoming handle and the last no outgoing one; index 3 is past the
    // end and NaN is no position. None of these may emit a signal.
    c.moveTrajectoryControl(0, true, 1, 1);
    c.moveTrajectoryControl(2, false, 1, 1);
    c.moveTrajectoryAnchor(3, 1, 1);
    c.moveTrajectoryAnchor(0, qQNaN(), 1);
    QCOMPARE(changed.count(), 0);
    TrovaAutoCanvasController lane;
    draw(lane, "motor", "lane", {{0, 0}});
    // Moving anchors is reserved for trajectories, so the lane point stays where it is.
    lane.moveTrajectoryAnchor(0, 5, 5);
    QCOMPARE(lane.routeDraftPoints().first().toMap().value("x").toDouble(), 0.0);
}

// Each row breaks one condition: at least two anchors, a routing id other than 0, a kind that can
// have a trajectory, and an interaction mode of 0 or 1.
void TestCanvasDraft::trajectoryEditRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qlonglong>("routingId");
    QTest::addColumn<int>("anchorCount");
    QTest::addColumn<int>("mode");
    QTest::newRow("one anchor") << "motor" << 9LL << 1 << 0;
    QTest::newRow("routing id 0") << "motor" << 0LL << 2 << 0;
    QTest::newRow("ego") << "ego" << 9LL << 2 << 0;
    QTest::newRow("mode 2") << "nonmotor" << 9LL << 2 << 2;
}

void TestCanvasDraft::trajectoryEditRefused()
{
    QFETCH(QString, kind);
    QFETCH(qlonglong, routingId);
    QFETCH(int, anchorCount);
    QFETCH(int, mode);
    TrovaAutoCanvasController c;
    // A lane draft with one point is in progress, so the checks at the end can show that a refused
    // edit does not disturb it.
    draw(c, "motor", "lane", {{1, 1}});
    QSignalSpy changed(&c, &TrovaAutoCanvasController::routeDraftChanged);
    MessageCapture messages;
    c.beginTrajectoryRouteEdit(kind, "r", 1, routingId, anchors(QVector<QPointF>(anchorCount)), mode);
    QCOMPARE(messages.of(QtWarningMsg),
             QStringList(QStringLiteral("TROVA DUDA rejected trajectory edit request: %1 %2 %3 %4")
                             .arg(kind)
                             .arg(routingId)
                             .arg(anchorCount)
                             .arg(mode)));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(c.routeDraftLevel(), QStringLiteral("lane"));
    QCOMPARE(c.routeDraftPointCount(), 1);
}

// A creation that has no points yet is set aside when a trajectory edit begins and comes back with
// its kind, level, name and type code when the edit ends. The two rounds end it by cancelling and
// by committing, and the second also shows that a resumed creation can be interrupted again.
void TestCanvasDraft::trajectoryEditResumesCreation()
{
    TrovaAutoCanvasController c;
    c.beginRouteCreation("motor", "背景机动车道路级路径创建", "提示", "背景机动车路径3", 12, "link");
    const QVariantList route = anchors({{0, 0}, {30, 0}, {30, 60}});
    for (int round = 0; round < 2; ++round) {
        c.beginTrajectoryRouteEdit("nonmotor", "旧路径", 4, 21, route, 1);
        QCOMPARE(c.routeDraftEditingRoutingId(), 21);
        QCOMPARE(c.routeDraftTitle(), QStringLiteral("轨迹级路径几何编辑"));
        QCOMPARE(c.routeDraftLevel(), QStringLiteral("trajectory"));
        QCOMPARE(c.routeDraftTrajectoryInteractionMode(), 1);
        // The route brings no handles, so they are computed on entry, as for a new trajectory.
        QCOMPARE(rounded(handle(c.routeDraftPoints(), 1, true)), QPointF(25.528, -8.944));
        // While editing, undo and redo do nothing and a point keeps the handles.
        c.moveTrajectoryControl(1, true, 20, 0);
        c.undoRouteDraftPoint();
        QCOMPARE(c.routeDraftPointCount(), 3);
        c.appendRouteDraftPoint(60, 60);
        QCOMPARE(handle(c.routeDraftPoints(), 1, true), QPointF(20, 0));
        c.selectRouteForDisplay(21);

        MessageCapture messages;
        if (round == 0)
            c.cancelCurrentRouteDrawing();
        else
            c.endRouteCreation(21, "旧路径", "nonmotor", "scene:1");
        // Both ways out clear the highlight set just before. That differs from committing a new
        // route, which highlights the committed one.
        QCOMPARE(c.highlightedRouteId(), 0);
        QVERIFY(c.routeCreationActive());
        QCOMPARE(c.canvasState(), QStringLiteral("CanvasRouteDraft"));
        QCOMPARE(c.routeDraftKind(), QStringLiteral("motor"));
        QCOMPARE(c.routeDraftLevel(), QStringLiteral("link"));
        QCOMPARE(c.routeDraftName(), QStringLiteral("背景机动车路径3"));
        QCOMPARE(c.routeDraftVehicleTypeCode(), 12);
        QCOMPARE(c.routeDraftEditingRoutingId(), 0);
        QCOMPARE(c.routeDraftPointCount(), 0);
        QCOMPARE(messages.of(QtInfoMsg).last(),
                 QStringLiteral("TROVA DUDA resumed route creation after trajectory edit: motor link 背景机动车路径3"));
    }
}

// Here the creation already has a point when the edit begins. Cancelling then leaves no active
// tool and an empty kind, so the earlier motor draft does not come back.
void TestCanvasDraft::trajectoryEditDropsADrawnCreation()
{
    TrovaAutoCanvasController c;
    draw(c, "motor", "link", {{5, 5}});
    c.beginTrajectoryRouteEdit("motor", "r", 1, 9, anchors({{0, 0}, {10, 0}}), 0);
    c.cancelRouteCreation();
    QVERIFY(!c.routeCreationActive());
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));
    QCOMPARE(c.routeDraftKind(), QString());
}

void TestCanvasDraft::hostDrawsTheDraft()
{
    CanvasFixture f;
    TrovaAutoCanvasController c;
    c.setNativeCanvasHost(f.canvas);
    draw(c, "ego", "lane", {{0, 0}});
    // Measures the widest path in the draft layer, or 0 if there is none. The layer is looked up
    // anew on each call, so no pointer is held across a redraw.
    const auto drawnWidth = [&f] {
        qreal width = 0;
        for (QGraphicsPathItem *line : itemsOf<QGraphicsPathItem>(f.layer(Layer::Draft)))
            width = std::max(width, line->path().boundingRect().width());
        return width;
    };
    // Checked before the first measurement, since a single point must already be enough for the
    // layer to exist.
    QVERIFY(f.layer(Layer::Draft));
    c.appendRouteDraftPoint(100, 0);
    QCOMPARE(drawnWidth(), 100.0);
    c.undoRouteDraftPoint();
    QCOMPARE(drawnWidth(), 0.0);
    c.cancelRouteCreation();
    // Ending the creation removes the layer itself, not just its contents.
    QVERIFY(!f.layer(Layer::Draft));
}

// Supplies main with the application object that qApp refers to. The moc file has to be included
// below because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(TestCanvasDraft)
#include "tst_canvasdraft.moc"
