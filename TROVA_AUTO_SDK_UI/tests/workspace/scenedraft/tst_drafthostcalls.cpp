/*
 * Feeds canned answers to a fixture's host and checks both the typed results the route calls build
 * from them and the payloads the host recorded. History state, the kind of a draft change and the
 * next free item name are checked from plain values, with no host. Each method ending in _data
 * fills a table, and Qt Test runs the method of the same name once per row; columns are fetched by
 * name and type, so both halves must change together. The tests that need a host open their own
 * link, so no recorded command carries over from one row to the next.
 */
#include "TrovaAutoDraftHostCalls.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoRouteDrawing.h"
#include "TrovaAutoRouteHostCalls.h"
#include "TrovaAutoSceneHistory.h"
#include "host/HostLinkFixture.h"

#include <QTemporaryDir>
#include <QtTest>

// The scene drafts' typed host calls: the payload a command sends and the
// struct its answer is read into; and the numbered names of new routes.

namespace Command = TrovaAutoHostProtocol::Command;

namespace {

// The members of a made object, as a map to compare; an absent optional
// member is an invalid value.
QVariantMap fieldsOf(const TrovaAutoCreatedObject &made)
{
    // An absent member must stay distinct from a zero or empty one: an obstacle id of 0 gives a
    // valid variant holding 0, a missing id an invalid variant.
    const auto optional = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
    // The raw data is reduced to whether there was any, so the rows need not repeat it.
    return {{"success", made.answer.success},
            {"routingId", made.routingId},
            {"createdPathId", made.createdPathId},
            {"waypointCount", made.waypointCount},
            {"routeName", made.routeName},
            {"signalLampId", made.signalLampId},
            {"signalLampName", made.signalLampName},
            {"obstacleId", optional(made.obstacleId)},
            {"name", optional(made.name)},
            {"draftDirty", optional(made.draftDirty)},
            {"areaDraftDirty", optional(made.areaDraftDirty)},
            {"keepsData", !made.data.isEmpty()}};
}

// The expected members of a successful answer that carries data, with a row's differences laid
// over them. The keys must match those of fieldsOf(), since whole maps are compared: a member
// added to one function alone fails every row.
QVariantMap fields(const QVariantMap &changes)
{
    // Empty braces make an invalid variant, the same value fieldsOf() gives for an absent member.
    QVariantMap all{{"success", true}, {"routingId", 0},    {"createdPathId", 0},   {"waypointCount", 0},
                    {"routeName", ""}, {"signalLampId", 0}, {"signalLampName", ""}, {"obstacleId", {}},
                    {"name", {}},      {"draftDirty", {}},  {"areaDraftDirty", {}}, {"keepsData", true}};
    // Inserting replaces the default under the same key. A misspelt key would add an entry
    // instead, and the comparison would fail.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

} // namespace

class TestDraftHostCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createdObjectFromTheAnswer_data();
    void createdObjectFromTheAnswer();
    void previewSendsOneMorePoint();
    void historyStateFromTheMap_data();
    void historyStateFromTheMap();
    void changeOfAnUpdate_data();
    void changeOfAnUpdate();
    void nextAvailableItemName_data();
    void nextAvailableItemName();

private:
    // Removes the directory with its logs when the test object is destroyed, so it has to be a
    // member and not a local of initTestCase().
    QTemporaryDir mDir;
};

void TestDraftHostCalls::initTestCase()
{
    // A failure here ends the whole run: Qt Test calls no other test once initTestCase() has
    // failed.
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

void TestDraftHostCalls::createdObjectFromTheAnswer_data()
{
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<bool>("defer");
    QTest::addColumn<QVariantMap>("expected");

    // Wraps the data in the envelope of a successful answer; the refused row below builds its own.
    const auto succeeds = [](const QVariantMap &data) {
        return QVariantMap{{"success", true}, {"message", "ok"}, {"data", data}};
    };
    QTest::newRow("vehicle route")
        << succeeds({{"routingId", 7}, {"routeName", "R"}, {"waypointCount", 3}, {"draftDirty", true}}) << true
        << fields({{"routingId", 7}, {"routeName", "R"}, {"waypointCount", 3}, {"draftDirty", true}});
    // The area draft's flag arrives as plain "dirty" and must land in areaDraftDirty, while the
    // vehicle route above sends "draftDirty". Each row leaves the other flag absent.
    QTest::newRow("pedestrian area route") << succeeds({{"createdPathId", 4}, {"dirty", false}}) << true
                                           << fields({{"createdPathId", 4}, {"areaDraftDirty", false}});
    QTest::newRow("signal lamp") << succeeds({{"signalLampId", 2}, {"signalLampName", "L2"}}) << false
                                 << fields({{"signalLampId", 2}, {"signalLampName", "L2"}});
    QTest::newRow("obstacle") << succeeds({{"obstacleId", 9}, {"name", "O"}}) << false
                              << fields({{"obstacleId", 9}, {"name", "O"}});
    // Id 0 counts as given, and the name stays absent instead of turning into an empty string.
    QTest::newRow("obstacle with its id only") << succeeds({{"obstacleId", 0}}) << false << fields({{"obstacleId", 0}});
    // An answer without data is still a success: the ids and counts stay 0, and only keepsData
    // differs from the defaults.
    QTest::newRow("nothing made") << succeeds({}) << false << fields({{"keepsData", false}});
    // A refusal may still carry the draft. Its data is kept, as keepsData remains true, but
    // nothing from it shows up as a made object.
    QTest::newRow("refused, with the draft")
        << QVariantMap{{"success", false}, {"message", "no"}, {"data", QVariantMap{{"active", true}}}} << true
        << fields({{"success", false}});
}

void TestDraftHostCalls::createdObjectFromTheAnswer()
{
    QFETCH(QVariantMap, answer);
    QFETCH(bool, defer);
    QFETCH(QVariantMap, expected);

    HostLinkFixture link;
    QVERIFY(link.openProject());
    link.host->answers.insert(QStringLiteral("routing.create"), answer);
    const QVariantMap payload{{"points", QVariantList{1, 2}}};
    // All rows go through the same command, lamps and obstacles too, so the result depends on the
    // members of the answer and not on the command sent.
    const TrovaAutoCreatedObject made =
        TrovaAutoRouteHostCalls::create(*link.service, Command::RoutingCreate, payload, defer);
    QCOMPARE(fieldsOf(made), expected);
    // Exactly one command may go out, which also makes the call to first() below valid.
    QCOMPARE(link.host->commands.size(), 1);
    QVariantMap sent = payload;
    // The flag is expected only when deferring. Sending it as false would fail the comparison,
    // because the payload must otherwise arrive unchanged.
    if (defer)
        sent.insert(QStringLiteral("deferSnapshotRefresh"), true);
    QCOMPARE(link.host->commands.first().second, sent);
}

// The new point goes after the route's points, with the desired speed of
// its index; the answer's points and line come back with the count sent.
void TestDraftHostCalls::previewSendsOneMorePoint()
{
    HostLinkFixture link;
    QVERIFY(link.openProject());
    const QVariantList placed{QVariantMap{{"x", 0.0}, {"y", 0.0}}, QVariantMap{{"x", 5.0}, {"y", 1.0}}};
    link.host->answers.insert(
        QStringLiteral("pedestrian.preview"),
        {{"success", true}, {"data", QVariantMap{{"points", placed}, {"routeGeometry", placed}}}});
    // The false selects the pedestrian command, as the name checked below shows. One waypoint is
    // already there, so the new point (5, 1) gets index 1 and the speed 10.0 + 1 = 11.0, and two
    // points are sent.
    const TrovaAutoRoutePreview preview = TrovaAutoRouteHostCalls::preview(
        *link.service, false, {{"waypoints", QVariantList{QVariantMap{{"x", 0.0}, {"y", 0.0}}}}}, 5, 1,
        [](int index) { return 10.0 + index; });
    QCOMPARE(preview.sentPointCount, 2);
    QCOMPARE(preview.points, placed);
    QCOMPARE(preview.routeGeometry, placed);
    QCOMPARE(link.host->commands.first().first, QStringLiteral("pedestrian.preview"));
    const QVariantList sent = link.host->commands.first().second.value("waypoints").toList();
    QCOMPARE(sent.last().toMap(), (QVariantMap{{"x", 5.0}, {"y", 1.0}, {"desiredSpeedKmh", 11.0}}));
}

void TestDraftHostCalls::historyStateFromTheMap_data()
{
    QTest::addColumn<QVariantMap>("history");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("dirtyKeys");

    QTest::newRow("empty") << QVariantMap() << QStringList{"撤销", "重做"} << QStringList();
    // The default labels stand in only for missing keys: a redo label that is present but empty
    // stays empty. The dirty keys come back sorted.
    QTest::newRow("labels and unsorted keys") << QVariantMap{{"undoLabel", "撤销移动"},
                                                             {"redoLabel", ""},
                                                             {"dirtySceneKeys", QStringList{"scene:3", "scene:1"}}}
                                              << QStringList{"撤销移动", ""} << QStringList{"scene:1", "scene:3"};
}

void TestDraftHostCalls::historyStateFromTheMap()
{
    QFETCH(QVariantMap, history);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, dirtyKeys);

    const TrovaAutoHistoryState state = TrovaAutoHistoryState::fromMap(history);
    // The inner parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{state.undoLabel, state.redoLabel}), labels);
    QCOMPARE(state.dirtySceneKeys, dirtyKeys);
    QVERIFY(state == TrovaAutoHistoryState::fromMap(history));
}

void TestDraftHostCalls::changeOfAnUpdate_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<int>("change");

    // Dispatch intervals decide first, even beside a routing id. Without them a routing id of 3
    // means a participant, while 0 counts as no id and leaves the properties. The enum travels as
    // int, so it needs no meta type of its own.
    QTest::newRow("traffic flow") << QVariantMap{{"dispatchIntervals", QVariantList{1}}, {"routingId", 3}}
                                  << int(TrovaAutoDraftChange::TrafficFlow);
    QTest::newRow("participant") << QVariantMap{{"routingId", 3}} << int(TrovaAutoDraftChange::Participant);
    QTest::newRow("properties") << QVariantMap{{"routingId", 0}, {"name", "S"}}
                                << int(TrovaAutoDraftChange::Properties);
}

void TestDraftHostCalls::changeOfAnUpdate()
{
    QFETCH(QVariantMap, changes);
    QFETCH(int, change);
    QCOMPARE(int(TrovaAutoDraftHostCalls::changeOf(changes)), change);
}

void TestDraftHostCalls::nextAvailableItemName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("next");

    QTest::newRow("none") << QStringList() << ""
                          << "障碍物1";
    QTest::newRow("word alone or with letters") << QStringList{"障碍物", "障碍物abc", "障碍物 x1"} << ""
                                                << "障碍物1";
    // Numbers are compared as numbers, not as text: of 2, 10 and 3 the highest is 10, so 11
    // follows.
    QTest::newRow("highest plus one") << QStringList{"障碍物2", "障碍物10", "障碍物3"} << ""
                                      << "障碍物11";
    // With 1 and 3 taken the answer is 4; the free 2 is not filled.
    QTest::newRow("gaps stay") << QStringList{"障碍物1", "障碍物3"} << ""
                               << "障碍物4";
    QTest::newRow("blanks around") << QStringList{"  障碍物 7 "} << ""
                                   << "障碍物8";
    QTest::newRow("word later in the name") << QStringList{"新障碍物5"} << ""
                                            << "障碍物1";
    QTest::newRow("zero and negative") << QStringList{"障碍物0", "障碍物-4"} << ""
                                       << "障碍物1";
    QTest::newRow("other case") << QStringList{"Route4"} << ""
                                << "route1";
    // The separator goes into the new name only. The existing name has none, yet its 2 still
    // counts and gives 3.
    QTest::newRow("separator") << QStringList{"障碍物2"} << "-"
                               << "障碍物-3";
    // The number stops at the top of a signed 32-bit int instead of wrapping to a negative one.
    QTest::newRow("largest number") << QStringList{"障碍物2147483647"} << ""
                                    << "障碍物2147483647";
}

void TestDraftHostCalls::nextAvailableItemName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, separator);
    QFETCH(QString, next);

    QVariantList items;
    for (const QString &name : names)
        items << QVariantMap{{"name", name}, {"other", 1}};
    // The table has no prefix column, so the prefix is read off the expected name. A row for a
    // third prefix needs a change here.
    const QString prefix = next.startsWith(QLatin1String("route")) ? QStringLiteral("route") : QStringLiteral("障碍物");
    QCOMPARE(TrovaAutoRouteDrawing::nextAvailableItemName(prefix, items, separator), next);
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestDraftHostCalls)
#include "tst_drafthostcalls.moc"
