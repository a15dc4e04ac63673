/*
 * Feeds made-up snapshots to the controller and reads its run monitors back through their item
 * models, detail maps and signals. runMap() builds a snapshot from a run generation, a time,
 * vehicles and events, and refreshFromWorkspaceSnapshot() carries it into the models. A new
 * generation clears what the monitors hold, while a repeated one adds to it. The order and times
 * of the snapshots therefore matter within a test: they decide the row order, the history samples
 * and whether a running snapshot rebuilds the rows. The log folder is shared by the tests of the
 * program.
 */
#include "LogRecords.h"
#include "MessageCapture.h"
#include "OwnRuntimeFolder.h"
#include "TrovaAutoVehicleMetricHistory.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <utility>

// The run monitors fed with snapshots: the metric rows, the collision list,
// the vehicle monitor and its history, the trigger warnings, the selections
// and the rebuild throttle of a steady run.

using namespace WorkspaceFixture;

namespace {

// The role numbers are part of what the models offer and have to stay in step with them. Their
// meaning differs by model: NameRole is a label in the metric rows but the time of a collision in
// the event list.
constexpr int IdRole = Qt::UserRole + 1;
constexpr int NameRole = Qt::UserRole + 2;
constexpr int TypeRole = Qt::UserRole + 3;
constexpr int StatusRole = Qt::UserRole + 4;
constexpr int SummaryRole = Qt::UserRole + 5;
constexpr int LevelRole = Qt::UserRole + 6;

QVariant cell(QAbstractItemModel *model, int row, int role)
{
    return model->data(model->index(row, 0), role);
}

// Reads the rows from top to bottom, so comparing the result checks the order and the number of
// rows as well as their texts.
QStringList column(QAbstractItemModel *model, int role)
{
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << cell(model, row, role).toString();
    return values;
}

// The type can be replaced to make an event of another kind, such as a near miss, which must not
// show up as a collision.
QVariantMap collision(const QString &id, qint64 timeMs, qint64 first, qint64 second, double x = 0, double y = 0,
                      const QString &type = QStringLiteral("collision"))
{
    return {{"id", id},
            {"type", type},
            {"timeMs", timeMs},
            {"primaryVehicleId", first},
            {"secondaryVehicleId", second},
            {"positionX", x},
            {"positionY", y}};
}

// The speed is in metres per second; the monitor shows km/h, so the default 10 appears as 36.00.
// An empty front id means that no vehicle is ahead, and the gap is then to be ignored although the
// key is present.
QVariantMap vehicle(qint64 id, double speed = 10, const QString &front = QString(), double gap = 0)
{
    return {{"id", QString::number(id)},
            {"rawId", id},
            {"hasStatus", true},
            {"speed", speed},
            {"acce", 0.5},
            {"hasFrontVehicle", !front.isEmpty()},
            {"frontVehicleId", front},
            {"frontVehicleGap", gap}};
}

// The same vehicle with the ego role set, so a vehicle can change its role between two snapshots
// under one id.
QVariantMap ego(qint64 id)
{
    QVariantMap map = vehicle(id);
    map.insert("trovaAutoVehicleRole", "ego");
    return map;
}

// A stopped run's snapshot: never held back by the throttle.
QVariantMap runMap(quint64 generation, qint64 timeMs, const QVariantList &vehicles, const QVariantList &events = {})
{
    QVariantMap map = library();
    // The session token is the same in all of these snapshots, so the generation alone tells one
    // run from the next.
    map.insert("projectSessionToken", 7);
    map.insert("runGeneration", generation);
    map.insert("simulationTimeMs", timeMs);
    map.insert("vehicleItems", vehicles);
    map.insert("runtimeEventItems", events);
    return map;
}

} // namespace

class TestRunMonitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void metricRows_data();
    void metricRows();
    void participantCountRows();
    void collisionsNewestFirst();
    void filterAndSelectionRules();
    void vehicleRowsAndHistory();
    void historiesGrowApart();
    void vehiclesThatLeftAreMarkedOnce();
    void vehicleRowsStayAndOnlyChangesSignal();
    void triggerWarningsOncePerRun();
    void steadyRunRebuildsTwiceASecond();

private:
    // Members of the test object, so both folders exist for as long as its tests run.
    OwnRuntimeFolder mRuntime;
    QTemporaryDir mLogs;
};

// Qt Test calls this once before the other slots, so the logging setup holds for all of them.
void TestRunMonitors::initTestCase()
{
    // The folder is named before the logger is configured, so that its records go to the temporary
    // place. Debug level is needed because the vehicle monitor's records, counted in a later test,
    // are written at that level.
    qputenv("TROVA_LOG_DIR", mLogs.filePath(QStringLiteral("logs")).toLocal8Bit());
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

void TestRunMonitors::metricRows_data()
{
    // "snapshotKeys" are laid over the library, while "editorData" goes in as saved run settings.
    // A row names one metric and the status text expected for it.
    QTest::addColumn<QVariantMap>("snapshotKeys");
    QTest::addColumn<QVariantMap>("editorData");
    QTest::addColumn<QString>("metricId");
    QTest::addColumn<QString>("status");

    const QVariantMap none;
    QTest::newRow("time 1500 ms") << QVariantMap{{"simulationTimeMs", 1500}} << none << "metric:time" << "1.50 秒";
    QTest::newRow("time 0") << none << none << "metric:time" << "0.00 秒";
    // A multiplier of 0 is no usable speed, so it is shown as unknown and not as "0x".
    QTest::newRow("multiplier 0") << QVariantMap{{"simulationMultiplier", 0}} << none << "metric:multiplier" << "--";
    QTest::newRow("multiplier 5") << QVariantMap{{"simulationMultiplier", 5}} << none << "metric:multiplier" << "5x";
    // A missing accuracy and an accuracy of 0 are different cases: the first falls back to 20, the
    // second shows "--".
    QTest::newRow("accuracy missing") << none << none << "metric:fps" << "20 FPS";
    QTest::newRow("accuracy 0") << none << QVariantMap{{"simulationAccuracy", 0}} << "metric:fps" << "--";
    QTest::newRow("accuracy 50") << none << QVariantMap{{"simulationAccuracy", 50}} << "metric:fps" << "50 FPS";
    QTest::newRow("egos running") << QVariantMap{{"egoVehicleRunningCount", 2}} << none << "metric:ego-running"
                                  << "2";
    QTest::newRow("pedestrians") << QVariantMap{{"pedestrianRunningCount", 4}} << none
                                 << "metric:pedestrian-running" << "4";
    QTest::newRow("signal lamps") << QVariantMap{{"signalLampCount", 12}} << none << "metric:signal-count" << "12";
    // An obstacle counts when its scope is "scene" and its scene id is the selected one. The
    // second entry fails on the id and the third on the scope, which leaves one.
    QTest::newRow("obstacles of scene 1 only")
        << QVariantMap{{"obstacleItems",
                        QVariantList{QVariantMap{{"scope", "scene"}, {"fragmentSceneId", 1}},
                                     QVariantMap{{"scope", "scene"}, {"fragmentSceneId", 2}},
                                     QVariantMap{{"scope", "network"}, {"fragmentSceneId", 1}}}}}
        << none << "metric:obstacle-count" << "1";
    // A participant counts when its scriptType is present and not 0. Of 1, 0, missing and 2 that
    // leaves two.
    QTest::newRow("triggers: scripted participants")
        << QVariantMap{{"fragmentSceneItems",
                        QVariantList{QVariantMap{{"id", "scene:1"},
                                                 {"rawId", 1},
                                                 {"name", "Cut-in"},
                                                 {"participants", QVariantList{QVariantMap{{"scriptType", 1}},
                                                                              QVariantMap{{"scriptType", 0}},
                                                                              QVariantMap{},
                                                                              QVariantMap{{"scriptType", 2}}}}}}}}
        << none << "metric:trigger-count" << "2";
}

void TestRunMonitors::metricRows()
{
    QFETCH(QVariantMap, snapshotKeys);
    QFETCH(QVariantMap, editorData);
    QFETCH(QString, metricId);
    QFETCH(QString, status);

    OpenProject p;
    // The network's run settings, saved before a scene is chosen.
    if (!editorData.isEmpty())
        emit p.controller.configuration().runSettingsSaved(editorData);
    // The scene is selected before the snapshot, since the obstacle and trigger counts refer to
    // the selected scene.
    p.controller.selectScene(QStringLiteral("scene:1"));
    QVariantMap map = library();
    map.insert(snapshotKeys);
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map));

    QAbstractItemModel *metrics = p.controller.metricModel();
    // The set of rows and their order are the same for each table row: a value that is not
    // reported still has its line.
    QCOMPARE(column(metrics, IdRole),
             (QStringList{"metric:mode", "metric:time", "metric:fps", "metric:multiplier", "metric:ego-running",
                          "metric:motor-running", "metric:nonmotor-running", "metric:pedestrian-running",
                          "metric:signal-count", "metric:obstacle-count", "metric:trigger-count"}));
    // The row is looked up by id, so the expectation does not depend on its position.
    const int row = column(metrics, IdRole).indexOf(metricId);
    QCOMPARE(cell(metrics, row, StatusRole).toString(), status);
    QCOMPARE(cell(metrics, row, LevelRole).toString(), QStringLiteral("info"));
    // The first row repeats the mode text of the controller, whatever else the snapshot holds.
    QCOMPARE(cell(metrics, 0, StatusRole).toString(), p.controller.simulationModeText());
}

// Running and created participants by kind, rebuilt with the metric rows
// and emptied with the run data.
void TestRunMonitors::participantCountRows()
{
    OpenProject p;
    QVariantMap map = library();
    // Running and created numbers differ for three of the four kinds, so a mix-up of the two
    // columns would show.
    map.insert({{"egoVehicleRunningCount", 1},
                {"egoVehicleCreatedCount", 1},
                {"backgroundMotorVehicleRunningCount", 2},
                {"backgroundMotorVehicleCreatedCount", 5},
                {"backgroundNonMotorVehicleRunningCount", 0},
                {"backgroundNonMotorVehicleCreatedCount", 3},
                {"pedestrianRunningCount", 4},
                {"pedestrianCreatedCount", 9}});
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map));

    QAbstractItemModel *counts = p.controller.evaluationMetricModel();
    QCOMPARE(column(counts, IdRole), (QStringList{"evaluation:ego-count", "evaluation:motor-count",
                                                  "evaluation:nonmotor-count", "evaluation:pedestrian-count"}));
    QCOMPARE(column(counts, NameRole), (QStringList{"主车", "背景机动车", "背景非机动车", "背景行人"}));
    // The status column has the participants running now and the summary column those created so
    // far. A count of 0 is shown as "0", not as unknown.
    QCOMPARE(column(counts, StatusRole), (QStringList{"1", "2", "0", "4"}));
    QCOMPARE(column(counts, SummaryRole), (QStringList{"1", "5", "3", "9"}));
    QCOMPARE(column(counts, TypeRole).join(','), QStringLiteral("participantCount,participantCount,participantCount,"
                                                                "participantCount"));
    QCOMPARE(column(counts, LevelRole).join(','), QStringLiteral("info,info,info,info"));

    // A steady run holds both tables back alike.
    const auto tick = [&](qint64 stampMs, int motorsRunning) {
        // The simulation time and the snapshot stamp get the same value. The running flag matters:
        // a stopped run's snapshot would not be held back.
        QVariantMap running = runMap(1, stampMs, {});
        running.insert({{"simulationRunning", true},
                        {"simulationMode", "preview"},
                        {"snapshotTimestampMs", stampMs},
                        {"backgroundMotorVehicleRunningCount", motorsRunning}});
        p.controller.refreshFromWorkspaceSnapshot(snapshot(running, true));
        // Row 5 of the metric table and row 1 of this one both show the running motor vehicles, so
        // the two texts have to agree.
        return QStringList{cell(p.controller.metricModel(), 5, StatusRole).toString(),
                           cell(counts, 1, StatusRole).toString()};
    };
    QCOMPARE(tick(10000, 6), (QStringList{"6", "6"}));
    // Later rebuilds refresh the same rows: nothing is made anew.
    QSignalSpy metricResets(p.controller.metricModel(), &QAbstractItemModel::modelReset);
    // 200 ms after the last rebuild both tables keep the old 6, although the snapshot says 7.
    QCOMPARE(tick(10200, 7), (QStringList{"6", "6"}));
    // 600 ms after the last rebuild the tables are refreshed again. The 7 in between is skipped
    // and not shown later.
    QCOMPARE(tick(10600, 8), (QStringList{"8", "8"}));
    QCOMPARE(metricResets.count(), 0);

    // Switching the runtime monitoring drops the run data, and this table becomes empty instead of
    // showing zeros.
    emit p.controller.configuration().runtimeMonitoringToggled();
    QCOMPARE(counts->rowCount(), 0);
}

void TestRunMonitors::collisionsNewestFirst()
{
    OpenProject p;
    QAbstractItemModel *events = p.controller.runtimeEventModel();
    // Created before the first snapshot, so the signals of the first fill are counted too.
    QSignalSpy resets(events, &QAbstractItemModel::modelReset);
    QSignalSpy selected(&p.controller, &TrovaAutoWorkspaceController::selectedRuntimeEventChanged);
    // The list is ordered by time, as the host sends it, with the near miss in the middle, so that
    // leaving it out and reversing the rest are both visible.
    QVariantList list{collision("1", 12500, 3, 7, 10.5, -2.25),
                      collision("2", 13000, 4, 5, 0, 0, QStringLiteral("nearMiss")),
                      collision("3", 14000, 8, 9)};
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 14000, {}, list)));

    // The near miss gets no row; the later collision comes first.
    QCOMPARE(column(events, IdRole), (QStringList{"3", "1"}));
    QCOMPARE(cell(events, 1, NameRole).toString(), QStringLiteral("12.50 秒"));
    // In this list the type and status columns carry the ids of the two vehicles: 3 is the primary
    // and 7 the secondary one.
    QCOMPARE(cell(events, 1, TypeRole).toString(), QStringLiteral("3"));
    QCOMPARE(cell(events, 1, StatusRole).toString(), QStringLiteral("7"));
    QCOMPARE(cell(events, 1, SummaryRole).toString(), QStringLiteral("约 X 10.50 m / Y -2.25 m"));
    QCOMPARE(cell(events, 1, LevelRole).toString(), QStringLiteral("error"));
    // Nothing was selected by hand; the newest collision is chosen when the list is first filled,
    // with one signal.
    QCOMPARE(p.controller.selectedRuntimeEventDetail().value("id").toString(), QStringLiteral("3"));
    QCOMPARE(selected.count(), 1);

    p.controller.selectRuntimeEvent(QStringLiteral("1"));
    const QVariantMap detail = p.controller.selectedRuntimeEventDetail();
    QCOMPARE(detail.value("hasData").toBool(), true);
    QCOMPARE(detail.value("participantText").toString(), QStringLiteral("车辆 ID 3 / 7"));
    QCOMPARE(detail.value("timeText").toString(), QStringLiteral("12.50 秒"));

    // The same list again changes nothing.
    resets.clear();
    selected.clear();
    // The time moves on by 500 ms while the events stay the same. Neither a model reset nor a
    // selection signal may follow, or an open view would jump at each refresh.
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 14500, {}, list)));
    QCOMPARE(resets.count(), 0);
    QCOMPARE(selected.count(), 0);

    // Two more collisions of the same run go on top; the selection stays.
    list << collision("4", 15000, 1, 2) << collision("5", 16000, 2, 6);
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 16000, {}, list)));
    // 5 and 4 are placed above the rows already there. The near miss with id 2 is still left out.
    QCOMPARE(column(events, IdRole), (QStringList{"5", "4", "3", "1"}));
    // The user's choice of 1 outlives the arrivals; the newest is not selected again within the
    // same run.
    QCOMPARE(p.controller.selectedRuntimeEventDetail().value("id").toString(), QStringLiteral("1"));

    // A new run rebuilds in full: the selected event is gone, the newest
    // takes its place; with no collision left the no-data detail.
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(2, 1000, {}, {collision("1", 900, 5, 6)})));
    // Run 2 uses the id "1" again. The time text below proves that the detail is that of the new
    // event at 900 ms, not the earlier one at 12500 ms.
    QCOMPARE(column(events, IdRole), (QStringList{"1"}));
    QCOMPARE(p.controller.selectedRuntimeEventDetail().value("timeText").toString(), QStringLiteral("0.90 秒"));
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(3, 1000, {}, {})));
    QCOMPARE(events->rowCount(), 0);
    // The detail is never an empty map: views can rely on hasData and on a summary text to show.
    QCOMPARE(p.controller.selectedRuntimeEventDetail(),
             (QVariantMap{{"hasData", false}, {"summary", QStringLiteral("暂无真实运行事件。")}}));
}

void TestRunMonitors::filterAndSelectionRules()
{
    OpenProject p;
    MessageCapture capture;
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 2000, {vehicle(1), vehicle(2)},
                                                              {collision("1", 1000, 1, 2), collision("2", 1500, 2, 1)})));
    QSignalSpy filter(&p.controller, &TrovaAutoWorkspaceController::runtimeEventFilterChanged);
    QSignalSpy event(&p.controller, &TrovaAutoWorkspaceController::selectedRuntimeEventChanged);
    QSignalSpy vehicleSpy(&p.controller, &TrovaAutoWorkspaceController::selectedVehicleMetricChanged);

    // Filter names are case-sensitive. A wrong one is logged as a warning and ignored, without a
    // change signal.
    p.controller.setRuntimeEventFilter(QStringLiteral("Collision"));
    QCOMPARE(filter.count(), 0);
    QCOMPARE(capture.of(QtWarningMsg, "Invalid TROVA DUDA runtime event filter: Collision").size(), 1);
    p.controller.setRuntimeEventFilter(QStringLiteral("nearCollision"));
    QCOMPARE(filter.count(), 1);
    QCOMPARE(p.controller.runtimeEventFilter(), QStringLiteral("nearCollision"));
    // The filter is stored and announced, but it does not take rows out of the model.
    QCOMPARE(p.controller.runtimeEventModel()->rowCount(), 2);

    // One selection attempt: the action, the spy of the signal it concerns, how often that may
    // fire, and the selection and message afterwards. An empty userMessage means that the message
    // has to stay as it was.
    struct Case
    {
        const char *what;
        std::function<void()> act;
        QSignalSpy *spy;
        int emitted;
        std::function<QString()> selected;
        QString expected;
        QString userMessage;
    };
    const auto eventId = [&] { return p.controller.selectedRuntimeEventDetail().value("id").toString(); };
    const auto vehicleId = [&] { return p.controller.selectedMetricVehicleId(); };
    // The cases build on each other. At the start the newest event "2" and the vehicle "2" are
    // selected; an unknown id leaves the selection alone, another known one replaces it, and an
    // empty one clears it.
    const Case cases[] = {
        {"same event id", [&] { p.controller.selectRuntimeEvent("2"); }, &event, 0, eventId, "2", {}},
        {"unknown event", [&] { p.controller.selectRuntimeEvent("9"); }, &event, 0, eventId, "2",
         QStringLiteral("未找到所选运行事件，详情保持当前选择。")},
        {"empty event id", [&] { p.controller.selectRuntimeEvent(""); }, &event, 1, eventId, "", {}},
        {"same vehicle id", [&] { p.controller.selectMetricVehicle("2"); }, &vehicleSpy, 0, vehicleId, "2", {}},
        {"unknown vehicle", [&] { p.controller.selectMetricVehicle("9"); }, &vehicleSpy, 0, vehicleId, "2",
         QStringLiteral("未找到所选车辆指标，详情保持当前选择。")},
        {"other vehicle", [&] { p.controller.selectMetricVehicle("1"); }, &vehicleSpy, 1, vehicleId, "1", {}},
        {"empty vehicle id", [&] { p.controller.selectMetricVehicle(""); }, &vehicleSpy, 1, vehicleId, "", {}},
    };
    for (const Case &c : cases) {
        // Cleared for each case, as the spies are shared and would otherwise carry the count over.
        c.spy->clear();
        // Read before the action, because a case without a message of its own still sees the text
        // left by an earlier one.
        const QString messageBefore = p.controller.lastUserMessage();
        c.act();
        QVERIFY2(c.spy->count() == c.emitted, c.what);
        QVERIFY2(c.selected() == c.expected, c.what);
        QVERIFY2(p.controller.lastUserMessage() == (c.userMessage.isEmpty() ? messageBefore : c.userMessage), c.what);
    }
    // The last case cleared the vehicle selection, so the summary has to report that it has no
    // data.
    QCOMPARE(p.controller.selectedVehicleMetricSummary().value("hasData").toBool(), false);
    // The failed vehicle selection is logged as well as shown, and just once.
    QCOMPARE(capture.of(QtWarningMsg, "TROVA DUDA vehicle metric selection not found: 9").size(), 1);
}

void TestRunMonitors::vehicleRowsAndHistory()
{
    OpenProject p;
    QAbstractItemModel *vehicles = p.controller.vehicleMetricModel();
    // bg1, then ego1, then bg2 appear: egos first, the latest first.
    QVariantMap nameless = vehicle(42);
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 1000, {nameless})));
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 1000, {nameless, ego(5)})));
    QVariantMap external = vehicle(6);
    external.insert("external", true);
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 1500, {nameless, ego(5), vehicle(7), external})));
    // 6 arrived last and counts as an ego through its external flag, without the ego role. So the
    // egos 6 and 5 come first, then the background vehicles 7 and 42, the later arrival on top in
    // both groups.
    QCOMPARE(column(vehicles, IdRole), (QStringList{"6", "5", "7", "42"}));
    QCOMPARE(column(vehicles, TypeRole), (QStringList{"主车", "主车", "背景车", "背景车"}));
    QCOMPARE(cell(vehicles, 3, NameRole).toString(), QStringLiteral("ID 42"));
    QCOMPARE(cell(vehicles, 3, SummaryRole).toString(), QStringLiteral("速度 36.00 km/h；加速度 0.50 m/s^2"));
    // The first vehicle seen was selected and stays selected while others arrive above it.
    QCOMPARE(p.controller.selectedMetricVehicleId(), QStringLiteral("42"));

    // Two distinct times: two samples, the name made from the raw id.
    QVariantMap summary = p.controller.selectedVehicleMetricSummary();
    QCOMPARE(summary.value("name").toString(), QStringLiteral("车辆 #42"));
    QCOMPARE(summary.value("speedText").toString(), QStringLiteral("36.00 km/h"));
    QCOMPARE(summary.value("frontVehicleGapText").toString(), QStringLiteral("暂无前车"));
    QVariantList series = summary.value("series").toList();
    // Three snapshots but two samples: the first two share the time 1000, and a time already
    // recorded adds nothing.
    QCOMPARE(series.size(), 2);
    QCOMPARE(series.first().toMap().value("speed").toDouble(), 36.0);
    // Without a vehicle ahead the sample has no gap at all, so a chart leaves a hole instead of
    // drawing 0.
    QVERIFY(!series.first().toMap().contains("frontVehicleGap"));

    // Front vehicles A, A, A, B, none, B: segments 0, 0, 0, 1, 1, 2.
    const QStringList fronts{"A", "A", "A", "B", "", "B"};
    for (int i = 0; i < fronts.size(); ++i)
        p.controller.refreshFromWorkspaceSnapshot(
            snapshot(runMap(2, 1000 * (i + 1), {vehicle(1, 10, fronts.at(i), 5.0 + i)})));
    // Generation 2 has dropped the earlier vehicles, so the selection has moved to vehicle 1 by
    // itself.
    summary = p.controller.selectedVehicleMetricSummary();
    QCOMPARE(summary.value("id").toString(), QStringLiteral("1"));
    QStringList segments;
    for (const QVariant &point : summary.value("series").toList())
        segments << point.toMap().value("frontVehicleSegment").toString();
    // The segment number rises when a front vehicle appears that does not continue the previous
    // sample. The step without one keeps 1, and B after that pause starts segment 2, so a chart
    // does not join the two stretches.
    QCOMPARE(segments, (QStringList{"0", "0", "0", "1", "1", "2"}));
    // The gaps are 5.0 + i, so the fourth sample, with i = 3, holds 8.0.
    QCOMPARE(summary.value("series").toList().at(3).toMap().value("frontVehicleGap").toDouble(), 8.0);

    // 121 distinct times keep the last 120.
    for (int i = 0; i < 121; ++i)
        p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(3, 100 * (i + 1), {vehicle(1)})));
    series = p.controller.selectedVehicleMetricSummary().value("series").toList();
    QCOMPARE(series.size(), 120);
    // The samples run from 0.1 to 12.1 seconds. With the oldest one dropped, the series begins at
    // 0.2.
    QCOMPARE(series.first().toMap().value("timeSeconds").toDouble(), 0.2);
    QCOMPARE(series.last().toMap().value("timeSeconds").toDouble(), 12.1);

    // Kept in a ring: past the limit several times over, still the last
    // 120 in order, oldest first.
    for (int i = 121; i < 400; ++i)
        p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(3, 100 * (i + 1), {vehicle(1)})));
    // The same run continues, so 400 samples have been taken by now, at 0.1 to 40.0 seconds. The
    // last 120 start at 28.1, which is 281 / 10 for k = 0, and end at 40.0 for k = 119.
    series = p.controller.selectedVehicleMetricSummary().value("series").toList();
    QCOMPARE(series.size(), 120);
    for (int k = 0; k < series.size(); ++k)
        QCOMPARE(series.at(k).toMap().value("timeSeconds").toDouble(), (281 + k) / 10.0);
}

// Histories grow in steps up to their limit: vehicles that grow at the same
// refreshes, one that arrives later, each past the limit, and a new run
// after them each keep their own samples.
void TestRunMonitors::historiesGrowApart()
{
    OpenProject p;
    // The summary covers the selected vehicle alone, so the helper selects the vehicle before it
    // reads the series. It therefore changes the selection.
    const auto speedsOf = [&p](const QString &id) {
        p.controller.selectMetricVehicle(id);
        QList<double> speeds;
        for (const QVariant &point : p.controller.selectedVehicleMetricSummary().value("series").toList())
            speeds << point.toMap().value("speed").toDouble();
        return speeds;
    };
    // Vehicle n drives at n + the step's number / 1000 m/s: each sample
    // tells whose it is and when it was taken.
    const auto speedAt = [](int id, int step) { return id + step / 1000.0; };
    // Lists the speeds that should still be held, in km/h by the factor 3.6. With the limit of 120
    // and the last step 149, a vehicle present from the start begins at step 30; one first seen at
    // step 40 begins there, as its 110 samples all fit.
    const auto expected = [&speedAt](int id, int first, int last) {
        QList<double> speeds;
        for (int step = qMax(first, last - TrovaAutoVehicleMetricHistory::Limit + 1); step <= last; ++step)
            speeds << speedAt(id, step) * 3.6;
        return speeds;
    };
    const int steps = 150;
    const int lateFrom = 40;
    for (int step = 0; step < steps; ++step) {
        QVariantList vehicles{vehicle(1, speedAt(1, step)), vehicle(2, speedAt(2, step))};
        // The late vehicle's history begins while the others are already growing, so their storage
        // is of different lengths at the same refresh.
        if (step >= lateFrom)
            vehicles << vehicle(3, speedAt(3, step));
        p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 100 * (step + 1), vehicles)));
        // A check while the histories are still short of the limit, with 21 samples each and
        // before vehicle 3 has arrived.
        if (step == 20) {
            QCOMPARE(speedsOf("1"), expected(1, 0, step));
            QCOMPARE(speedsOf("2"), expected(2, 0, step));
        }
    }
    // At the end the first two histories have dropped their oldest 30 samples, and neither may
    // hold a speed of the other.
    QCOMPARE(speedsOf("1"), expected(1, 0, steps - 1));
    QCOMPARE(speedsOf("2"), expected(2, 0, steps - 1));
    QCOMPARE(speedsOf("3"), expected(3, lateFrom, steps - 1));

    // A new run starts every history afresh, under ids seen before too.
    for (int step = 0; step < 20; ++step)
        p.controller.refreshFromWorkspaceSnapshot(
            snapshot(runMap(2, 100 * (step + 1), {vehicle(4, speedAt(4, step)), vehicle(1, speedAt(5, step))})));
    QCOMPARE(speedsOf("4"), expected(4, 0, 19));
    // In the new run the id 1 drives at the speeds of number 5, so a sample left over from run 1
    // would be noticed at once.
    QCOMPARE(speedsOf("1"), expected(5, 0, 19));
}

void TestRunMonitors::vehiclesThatLeftAreMarkedOnce()
{
    OpenProject p;
    QAbstractItemModel *vehicles = p.controller.vehicleMetricModel();
    // Generation 9 is used by this test alone, so the log records counted below cannot come from
    // another test in the same log.
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(9, 1000, {vehicle(1), vehicle(2)})));
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(9, 1500, {vehicle(2)})));
    // A second snapshot without vehicle 1. It must not log the departure again.
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(9, 2000, {vehicle(2)})));
    // A vehicle that left keeps its row and is marked, here in the second row below vehicle 2.
    QCOMPARE(column(vehicles, StatusRole), (QStringList{"运行中", "已驶出"}));
    QCOMPARE(countLogRecords("debug", "simulation.vehicle-monitor",
                             "runGeneration=9 timeMs=1000 vehicleId=1 state=entered"),
             1);
    // The exit carries the time of the first snapshot without the vehicle, 1500, not the time it
    // was last seen.
    QCOMPARE(countLogRecords("debug", "simulation.vehicle-monitor",
                             "runGeneration=9 timeMs=1500 vehicleId=1 state=exited"),
             1);
    // Back again: running, without a second "entered".
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(9, 2500, {vehicle(1), vehicle(2)})));
    QCOMPARE(column(vehicles, StatusRole), (QStringList{"运行中", "运行中"}));
    // Counted without regard to the time in the record, as a second "entered" would carry 2500 and
    // slip past a search for the exact text. The comparison adds 1 for each match.
    int entered = 0;
    for (const LogRecord &record : readLogRecords())
        entered += record.message.contains("runGeneration=9") && record.message.endsWith("vehicleId=1 state=entered");
    QCOMPARE(entered, 1);

    // A new run lists only its own vehicles.
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(10, 100, {vehicle(3)})));
    QCOMPARE(column(vehicles, IdRole), (QStringList{"3"}));
    // The earlier selection belongs to a vehicle of the last run, so the first vehicle of the new
    // one takes its place.
    QCOMPARE(p.controller.selectedMetricVehicleId(), QStringLiteral("3"));
}

// What a view of the vehicle rows is told, one text a signal.
class ModelChanges
{
public:
    // The connections use mContext as their receiver, so they end with this object even if the
    // model lives longer, and the lambdas cannot write to a log that is gone.
    explicit ModelChanges(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::modelReset, &mContext, [this] { mLog << "reset"; });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &mContext,
                         [this](const QModelIndex &, int first, int last) {
                             mLog << QStringLiteral("inserted %1-%2").arg(first).arg(last);
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &mContext,
                         [this](const QModelIndex &, int first, int last) {
                             mLog << QStringLiteral("removed %1-%2").arg(first).arg(last);
                         });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, &mContext,
                         [this](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                             // Qt gives the target as the row before which the moved one is put,
                             // counted before the move. "moved 1 before 4" therefore ends at row
                             // 3.
                             mLog << QStringLiteral("moved %1 before %2").arg(first).arg(to);
                         });
        QObject::connect(model, &QAbstractItemModel::dataChanged, &mContext,
                         [this](const QModelIndex &first, const QModelIndex &last) {
                             mLog << QStringLiteral("changed %1-%2").arg(first.row()).arg(last.row());
                         });
    }
    // Hands out the log and empties it in one go, so each step of a test sees just its own
    // signals.
    QStringList take() { return std::exchange(mLog, {}); }

private:
    // Needed as the receiver that ties the connections to the lifetime of this object, which is
    // not a QObject itself.
    QObject mContext;
    QStringList mLog;
};

// A refresh keeps the rows a view holds: arrivals are inserted, a vehicle
// that becomes an ego moves, and only rows whose values changed are
// reported; a new run starts the list anew.
void TestRunMonitors::vehicleRowsStayAndOnlyChangesSignal()
{
    OpenProject p;
    QAbstractItemModel *vehicles = p.controller.vehicleMetricModel();
    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, 1000, {vehicle(1), vehicle(2), vehicle(3)})));
    // Vehicles that arrive in one snapshot are listed in reverse, as if each had come after the
    // one before it.
    QCOMPARE(column(vehicles, IdRole), (QStringList{"3", "2", "1"}));
    // Points at vehicle 2 and follows it through inserts and moves. A model that rebuilt its rows
    // would make it invalid, which is how the test notices a lost row.
    const QPersistentModelIndex two = vehicles->index(1, 0);
    // Created after the first fill, so that one is not in the log.
    ModelChanges changes(vehicles);

    // Each step starts from the rows the previous one left. A vehicle that leaves changes its row
    // in place, at rows 2 and 4 for vehicles 3 and 1. In the last step, moving vehicle 2 from row
    // 1 to before row 4 turns 5, 2, 4, 3, 1 into 5, 4, 3, 2, 1, so one move serves both role
    // changes.
    const struct
    {
        const char *what;
        QVariantList vehicles;
        QStringList ids;
        QStringList signalled;
    } steps[] = {
        {"a background vehicle and an ego arrive, vehicle 1 speeds up",
         {vehicle(1, 12), vehicle(2), vehicle(3), vehicle(4), ego(5)},
         {"5", "4", "3", "2", "1"},
         {"inserted 0-0", "inserted 1-1", "changed 4-4"}},
        {"nothing changed but the time", {vehicle(1, 12), vehicle(2), vehicle(3), vehicle(4), ego(5)},
         {"5", "4", "3", "2", "1"}, {}},
        {"vehicles 3 and 1 left", {vehicle(2), vehicle(4), ego(5)}, {"5", "4", "3", "2", "1"},
         {"changed 2-2", "changed 4-4"}},
        {"vehicle 2 becomes an ego", {ego(2), vehicle(4), ego(5)}, {"5", "2", "4", "3", "1"},
         {"moved 3 before 1", "changed 1-1"}},
        {"vehicles 2 and 4 swap roles", {vehicle(2), ego(4), ego(5)}, {"5", "4", "3", "2", "1"},
         {"moved 1 before 4", "changed 1-1", "changed 3-3"}},
    };
    qint64 timeMs = 1000;
    for (const auto &step : steps) {
        // The time goes forward in each step, so a step without signals shows that a new time
        // alone does not touch the rows.
        timeMs += 500;
        p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(1, timeMs, step.vehicles)));
        QVERIFY2(column(vehicles, IdRole) == step.ids, step.what);
        QVERIFY2(changes.take() == step.signalled, step.what);
        // The persistent index has to reach the same vehicle after each step, wherever its row
        // went.
        QVERIFY2(vehicles->data(two, IdRole).toString() == QStringLiteral("2"), step.what);
    }
    // 3 and 1 have left but keep their places among the background vehicles.
    QCOMPARE(column(vehicles, StatusRole), (QStringList{"运行中", "运行中", "已驶出", "运行中", "已驶出"}));
    QCOMPARE(column(vehicles, TypeRole), (QStringList{"主车", "主车", "背景车", "背景车", "背景车"}));

    p.controller.refreshFromWorkspaceSnapshot(snapshot(runMap(2, 100, {vehicle(2)})));
    // The list is emptied by a reset and then filled, so the new vehicles are still announced as
    // inserted.
    QCOMPARE(changes.take(), (QStringList{"reset", "inserted 0-0"}));
    QCOMPARE(column(vehicles, IdRole), (QStringList{"2"}));
    // Run 2 also has a vehicle 2, yet the old index must not point to it: the row belonged to the
    // earlier run.
    QVERIFY(!two.isValid());
}

void TestRunMonitors::triggerWarningsOncePerRun()
{
    OpenProject p;
    // The same two entries in ten snapshots of one run. The first is trimmed before it is compared
    // and shown, and the blank one is dropped.
    for (int i = 0; i < 10; ++i) {
        QVariantMap map = runMap(4, 1000 + 100 * i, {});
        map.insert("runtimeWarnings", QVariantList{"  触发器 A 无法命中目标  ", "   "});
        p.controller.refreshFromWorkspaceSnapshot(snapshot(map, true));
    }
    QCOMPARE(operationTitles(p.controller).count(QStringLiteral("触发器运行警告")), 1);
    // The running flag is not set, so no state event is logged and the warning is the single
    // entry.
    QCOMPARE(eventTitles(p.controller), QStringList{QStringLiteral("触发器运行警告")});
    QCOMPARE(lastOperationDetail(p.controller), QStringLiteral("触发器 A 无法命中目标"));

    // A generation of 0 keeps the run; another run reports it again.
    QVariantMap map = runMap(0, 0, {});
    map.insert("runtimeWarnings", QVariantList{"触发器 A 无法命中目标"});
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map));
    // The text is the one already reported, and generation 0 does not start a new run that would
    // clear the remembered warnings.
    QCOMPARE(operationTitles(p.controller).count(QStringLiteral("触发器运行警告")), 1);
    map.insert("runGeneration", 5);
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map));
    QCOMPARE(operationTitles(p.controller).count(QStringLiteral("触发器运行警告")), 2);
}

// Running snapshots 200 ms apart: the rows follow every other one, a pause
// at once, and every one while paused.
void TestRunMonitors::steadyRunRebuildsTwiceASecond()
{
    OpenProject p;
    // Feeds one snapshot of a running preview and returns the text of row 1, the time. That text
    // shows whether the rows were rebuilt or held back.
    const auto tick = [&](qint64 stampMs, bool paused = false, const QVariantList &vehicles = {vehicle(1)}) {
        QVariantMap map = runMap(1, stampMs, vehicles);
        map.insert("simulationRunning", true);
        map.insert("simulationPaused", paused);
        map.insert("simulationMode", "preview");
        map.insert("snapshotTimestampMs", stampMs);
        p.controller.refreshFromWorkspaceSnapshot(snapshot(map, true));
        return cell(p.controller.metricModel(), 1, StatusRole).toString();
    };
    QCOMPARE(tick(10000), QStringLiteral("10.00 秒"));
    // 10200 and 10400 lie 200 and 400 ms after the last rebuild, so the old text stays. 10600 is
    // 600 ms after it and gets through.
    QCOMPARE(tick(10200), QStringLiteral("10.00 秒"));
    QCOMPARE(tick(10400), QStringLiteral("10.00 秒"));
    QCOMPARE(tick(10600), QStringLiteral("10.60 秒"));
    // Just 200 ms after the last rebuild, but the pause has to be seen at once, so the wait does
    // not apply.
    QCOMPARE(tick(10800, true), QStringLiteral("10.80 秒"));
    // Samples were taken at 10000, 10600 and 10800. The snapshots held back leave none behind.
    QCOMPARE(p.controller.selectedVehicleMetricSummary().value("series").toList().size(), 3);
    // Standing still, the run's list is read again all the same.
    tick(10800, true);
    // The time stands still during a pause, but a vehicle added meanwhile still has to appear in
    // the list.
    tick(10800, true, {vehicle(1), vehicle(2)});
    QCOMPARE(column(p.controller.vehicleMetricModel(), IdRole), (QStringList{"2", "1"}));
    // The repeated time 10800 adds no further sample, however often the paused run is reported.
    QCOMPARE(p.controller.selectedVehicleMetricSummary().value("series").toList().size(), 3);
}

QTEST_MAIN(TestRunMonitors)
#include "tst_runmonitors.moc"
