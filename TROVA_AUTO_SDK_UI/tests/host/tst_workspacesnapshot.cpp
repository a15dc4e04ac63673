/*
 * Qt Test cases that pin down how a workspace snapshot is filled from a host's key/value map and
 * how its paged events and its vehicles behave on their own. Most cases build a map, pass it to
 * readHostMap with a flag that is false for a full snapshot and true for a runtime one, and then
 * compare members. The flag decides which form of runtime events is accepted, while vehicles are
 * read in either form. Another case fills a runtime snapshot's gaps from a full one with
 * copyFullMembersFrom. Each test function makes its own snapshots, so none depends on another
 * having run.
 */
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QtTest>

namespace {

QVariantMap eventItem(int n)
{
    return {{QStringLiteral("n"), n}};
}

// Items are numbered from 0, so a count of 3 gives n = 0, 1, 2; a count of 0 gives an empty list.
QVariantList eventList(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << eventItem(i);
    return list;
}

} // namespace

// The snapshot value and the paged runtime events.
class TestWorkspaceSnapshot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests; a slot ending in _data only supplies rows to the
    // test of the same name, which then runs once per row.
    void defaults();
    void keysWithDefaultsOfTheirOwn_data();
    void keysWithDefaultsOfTheirOwn();
    void readsConversionsAndKeepsAskedPath();
    void eventsFillPagesOf256();
    void runtimeEventsByReason_data();
    void runtimeEventsByReason();
    void runtimeVehiclesInEitherForm_data();
    void runtimeVehiclesInEitherForm();
    void frameVehiclesSpellTheirTexts();
    void fullMembersCopiedIntoRuntimeSnapshot();
    void registeredUnderItsName();
};

void TestWorkspaceSnapshot::defaults()
{
    const TrovaAutoWorkspaceSnapshot s;
    QVERIFY(!s.valid && !s.runtimeRefresh && !s.network.roadBoundsValid);
    // -1 stands apart from an elapsed time of 0, which a host can really report.
    QCOMPARE(s.run.developerSimulationElapsedMs, qint64(-1));
    QCOMPARE(s.run.simulationMultiplier, 1);
    QCOMPARE(s.snapshotBatch, qint64(0));
    QVERIFY(s.network.roadBounds.isNull());
    QCOMPARE(s.monitor.runtimeEventItems.count, 0);
    QVERIFY(s.monitor.runtimeEventItems.pages.isEmpty());
}

void TestWorkspaceSnapshot::keysWithDefaultsOfTheirOwn_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<qint64>("elapsed");
    // A default other than zero applies only when the key is absent. A key that is present wins
    // even with 0, and text that is no number converts to 0: "fast" gives a multiplier of 0, not
    // 1. That last row has no elapsed key, so -1 stays.
    QTest::newRow("missing") << QVariantMap() << 1 << qint64(-1);
    QTest::newRow("zero") << QVariantMap{{"simulationMultiplier", 0}, {"developerSimulationElapsedMs", 0}} << 0
                          << qint64(0);
    QTest::newRow("not a number") << QVariantMap{{"simulationMultiplier", "fast"}} << 0 << qint64(-1);
}

void TestWorkspaceSnapshot::keysWithDefaultsOfTheirOwn()
{
    QFETCH(QVariantMap, map);
    TrovaAutoWorkspaceSnapshot s;
    s.readHostMap(map, false);
    // QTEST compares with the current row's value in the named column, so these strings must match
    // the names given to addColumn.
    QTEST(s.run.simulationMultiplier, "multiplier");
    QTEST(s.run.developerSimulationElapsedMs, "elapsed");
}

void TestWorkspaceSnapshot::readsConversionsAndKeepsAskedPath()
{
    TrovaAutoWorkspaceSnapshot s;
    // Set before reading, since an empty projectPath in the map must leave the path already there;
    // only a non-empty one replaces it.
    s.projectPath = QStringLiteral("/asked.trova");
    s.readHostMap({{"projectPath", ""},
                   {"projectSessionToken", "18446744073709551615"},
                   {"linkCount", "8"},
                   {"roadBoundsX", -10.5},
                   {"roadBoundsY", 2},
                   {"roadBoundsWidth", 30},
                   {"roadBoundsHeight", "4"},
                   {"roadBoundsValid", true},
                   {"signalItems", QVariantList{QVariantMap{{"id", 3}}}},
                   {"simulationRunning", "true"}},
                  false);
    QCOMPARE(s.projectPath, QStringLiteral("/asked.trova"));
    // The largest 64-bit unsigned value: going through a signed integer or a double would not keep
    // it.
    QCOMPARE(s.projectSessionToken, Q_UINT64_C(18446744073709551615));
    QCOMPARE(s.network.linkCount, 8);
    QCOMPARE(s.network.roadBounds, QRectF(-10.5, 2, 30, 4));
    QVERIFY(s.network.roadBoundsValid && s.run.simulationRunning);
    QCOMPARE(s.scene.signalItems.size(), 1);
    s.readHostMap({{"projectPath", "/reported.trova"}}, false);
    QCOMPARE(s.projectPath, QStringLiteral("/reported.trova"));
    // The second map has no linkCount, so the 8 from the first read falls back to 0. A full read
    // does not merge with what was read before.
    QCOMPARE(s.network.linkCount, 0);
}

void TestWorkspaceSnapshot::eventsFillPagesOf256()
{
    TrovaAutoRuntimeEventItems events;
    for (int i = 0; i < 256; ++i)
        events.append(eventItem(i));
    QCOMPARE(events.pages.size(), 1);
    // The capacity equals the page size, so the 256 appends filled the page without leaving spare
    // room.
    QCOMPARE(events.pages.first().capacity(), 256);
    // The address of the page's storage is kept to show below that adding a second page leaves the
    // first one's items where they are.
    const QVariantMap *firstPageData = events.pages.first().constData();
    events.append(eventItem(256));
    QCOMPARE(events.count, 257);
    QCOMPARE(events.pages.size(), 2);
    QCOMPARE(events.pages.at(1).size(), 1);
    // Item 256 is the 257th, so it opens the second page at index 0.
    QCOMPARE(events.pages.at(1).first(), eventItem(256));
    // The full page was moved with the outer list, not copied.
    QCOMPARE(events.pages.first().constData(), firstPageData);
}

void TestWorkspaceSnapshot::runtimeEventsByReason_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("count");
    TrovaAutoRuntimeEventItems two;
    two.append(eventItem(1));
    two.append(eventItem(2));
    // The list is wrapped in a QVariant explicitly because the streamed type has to match the
    // column's type.
    QTest::newRow("full snapshot, list of three") << QVariant(eventList(3)) << false << 3;
    QTest::newRow("runtime snapshot, typed") << QVariant::fromValue(two) << true << 2;
    // The flag and the form must agree: a plain list in a runtime snapshot, or a typed value in a
    // full one, yields no events instead of being converted.
    QTest::newRow("runtime snapshot, plain list") << QVariant(eventList(3)) << true << 0;
    QTest::newRow("full snapshot, typed value") << QVariant::fromValue(two) << false << 0;
}

void TestWorkspaceSnapshot::runtimeEventsByReason()
{
    QFETCH(QVariant, value);
    QFETCH(bool, typed);
    TrovaAutoWorkspaceSnapshot s;
    s.readHostMap({{"runtimeEventItems", value}}, typed);
    QTEST(s.monitor.runtimeEventItems.count, "count");
    // Without events there is no page to count, so the rows expecting 0 skip this check.
    if (s.monitor.runtimeEventItems.count > 0)
        QCOMPARE(s.monitor.runtimeEventItems.pages.size(), 1);
}

void TestWorkspaceSnapshot::runtimeVehiclesInEitherForm_data()
{
    QTest::addColumn<QVariantList>("maps");
    QTest::addColumn<bool>("typedValue");
    QTest::addColumn<bool>("runtimeSnapshot");
    const QVariantList maps{QVariantMap{{"id", "veh-3"},
                                        {"rawId", 3},
                                        {"name", "小客车 #3"},
                                        {"hasStatus", true},
                                        {"speed", 12.5},
                                        {"acce", -0.5},
                                        {"hasFrontVehicle", true},
                                        {"frontVehicleGap", 7.25},
                                        {"frontVehicleId", "2"},
                                        {"trovaAutoVehicleRole", "ego"},
                                        {"external", true},
                                        {"x", 10.0},
                                        {"y", -4.0},
                                        {"replayEgoVehicle", true},
                                        {"manualDriveSlot", "F1"},
                                        {"parkingCountdownActive", true},
                                        {"parkingRemainingSeconds", 4.0},
                                        {"parkingTotalSeconds", 8.0}},
                            // Only the keys it has come back.
                            QVariantMap{{"rawId", 4}, {"x", 1.5}}};
    QTest::newRow("full snapshot, maps") << maps << false << false;
    QTest::newRow("runtime snapshot, typed") << maps << true << true;
    QTest::newRow("runtime snapshot, maps") << maps << false << true;
}

// Whichever form the host sends, the workbench reads the same vehicles, and
// the typed value reads back as the maps it was made from.
void TestWorkspaceSnapshot::runtimeVehiclesInEitherForm()
{
    QFETCH(QVariantList, maps);
    QFETCH(bool, typedValue);
    QFETCH(bool, runtimeSnapshot);
    const QVariant value = typedValue ? TrovaAutoRuntimeVehicleItems::fromList(maps).toVariant() : QVariant(maps);
    TrovaAutoWorkspaceSnapshot s;
    s.readHostMap({{"vehicleItems", value}}, runtimeSnapshot);
    QCOMPARE(s.monitor.vehicleItems.toList(), maps);
    // QVariant::toList gives an empty list when no conversion exists, so the typed row also proves
    // that the typed value converts to a list.
    QCOMPARE(value.toList(), maps);
    const TrovaAutoRuntimeVehicle &first = s.monitor.vehicleItems.first();
    // The id sent by the host is kept as it is, although rawId is 3.
    QCOMPARE(first.id(), QStringLiteral("veh-3"));
    QCOMPARE(first.frontVehicleId(), QStringLiteral("2"));
    QVERIFY(first.parkingCountdownActive && first.external && first.replayEgoVehicle);
    QCOMPARE(first.manualDriveSlot, QStringLiteral("F1"));
    // The second map has no id, and the vehicle records that absence; this is how toList gives
    // back just rawId and x.
    QVERIFY(!s.monitor.vehicleItems.vehicles.at(1).has(TrovaAutoRuntimeVehicle::Id));

    // A value in neither form empties the vehicles from the first read. The reference taken above
    // is not used past this point.
    s.readHostMap({{"vehicleItems", QStringLiteral("none")}}, runtimeSnapshot);
    QVERIFY(s.monitor.vehicleItems.isEmpty());
}

// A frame's vehicle carries numbers; its texts are made when read, and once
// spelt out they can be changed one by one.
void TestWorkspaceSnapshot::frameVehiclesSpellTheirTexts()
{
    TrovaAutoRuntimeVehicle vehicle;
    vehicle.keys = TrovaAutoRuntimeVehicle::FrameKeys;
    // With this set, id and name are built from rawId: 12 gives "12" and "小客车 #12".
    vehicle.numberedTexts = true;
    vehicle.rawId = 12;
    vehicle.name = QStringLiteral("小客车");
    const QVariantMap alone = vehicle.toMap();
    QCOMPARE(alone.value("id"), QVariant(QStringLiteral("12")));
    QCOMPARE(alone.value("name"), QVariant(QStringLiteral("小客车 #12")));
    // No front vehicle has been set yet, so its text is empty.
    QCOMPARE(alone.value("frontVehicleId"), QVariant(QString()));
    QCOMPARE(alone.size(), 13);
    vehicle.frontRawId = 11;
    QCOMPARE(vehicle.frontVehicleId(), QStringLiteral("11"));

    // Fixes the texts as they read now. Without this step the changes below would give id "99" and
    // the name "主车 A #99".
    vehicle.spellTexts();
    vehicle.name = QStringLiteral("主车 A");
    vehicle.rawId = 99;
    QCOMPARE(vehicle.id(), QStringLiteral("12"));
    QCOMPARE(vehicle.displayName(), QStringLiteral("主车 A"));
    QCOMPARE(vehicle.frontVehicleId(), QStringLiteral("11"));
}

void TestWorkspaceSnapshot::fullMembersCopiedIntoRuntimeSnapshot()
{
    TrovaAutoWorkspaceSnapshot full;
    full.readHostMap({{"projectPath", "/p.trova"},
                      {"linkCount", 4},
                      {"vehicleRunningCount", 9},
                      {"externalEgoItems", QVariantList{1, 2}},
                      {"autoHistory", QVariantMap{{"undo", 1}}}},
                     false);
    TrovaAutoWorkspaceSnapshot runtime;
    runtime.readHostMap({{"vehicleRunningCount", 3}}, true);
    runtime.copyFullMembersFrom(full);
    QCOMPARE(runtime.projectPath, QStringLiteral("/p.trova"));
    QCOMPARE(runtime.network.linkCount, 4);
    // The runtime snapshot's own count of 3 survives; the full snapshot's 9 does not overwrite it.
    QCOMPARE(runtime.monitor.vehicleRunningCount, 3);
    QCOMPARE(runtime.run.externalEgoItems, (QVariantList{1, 2}));
    QCOMPARE(runtime.scene.autoHistory, full.scene.autoHistory);

    // External ego items are copied only to fill a gap: the snapshot above sent none and took {1,
    // 2}, while this one brought {7} and keeps it.
    TrovaAutoWorkspaceSnapshot ownEgo;
    ownEgo.readHostMap({{"externalEgoItems", QVariantList{7}}}, true);
    ownEgo.copyFullMembersFrom(full);
    QCOMPARE(ownEgo.run.externalEgoItems, QVariantList{7});
}

void TestWorkspaceSnapshot::registeredUnderItsName()
{
    // QCOMPARE compares C strings by their text, not by pointer. Qt looks types up by this name,
    // for example in queued connections.
    QCOMPARE(QMetaType::typeName(qMetaTypeId<TrovaAutoRuntimeEventItems>()), "TrovaAutoRuntimeEventItems");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<TrovaAutoRuntimeVehicleItems>()), "TrovaAutoRuntimeVehicleItems");
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestWorkspaceSnapshot)
#include "tst_workspacesnapshot.moc"
