/*
 * Table tests of two functions that compare a reference state with a current one and return
 * display rows. Small builders assemble variant maps holding just the keys a case needs, the data
 * slots pair two such states with an expected result, and the test slots run the comparison and
 * read the rows back by label or by position. Fragment rows carry counts of added, removed and
 * changed objects, while continuous rows carry a single modified flag. All input is built in
 * memory, so the cases share no state and can run in any order.
 */
#include "TrovaAutoSceneChangeStats.h"

#include <QtTest>

// The scene change statistics: which objects of a fragment scene count as
// added, removed or changed against the reference, and which settings of a
// continuous scene changed.

using TrovaAutoSceneChangeStats::FragmentState;
// Lets a FragmentState travel through a QVariant, which addColumn and QFETCH depend on. The macro
// has to stand at global scope and before the first use of the type in a test table.
Q_DECLARE_METATYPE(TrovaAutoSceneChangeStats::FragmentState)

namespace {

// The expected row order, compared as a whole in rowsInOrder, so a row that is added, renamed or
// moved has to be reflected here.
const QStringList FragmentLabels{"主车", "背景机动车", "背景非机动车", "背景行人", "信号灯", "障碍物", "触发器"};

// Waypoints are the same on each call and the name has a default, so two vehicles differ only in
// the arguments a case varies.
QVariantMap vehicle(qint64 id, const QString &kind, const QString &name = QStringLiteral("路径"))
{
    return {{"routingId", id}, {"participantKind", kind}, {"name", name}, {"waypoints", QVariantList{1, 2}}};
}

QVariantMap obstacle(qint64 id, const QString &scope, qint64 sceneId, const QString &name = QStringLiteral("锥桶"))
{
    return {{"rawId", id}, {"scope", scope}, {"fragmentSceneId", sceneId}, {"name", name}};
}

// One controller with one plan of one phase whose colour intervals are
// given.
QVariantMap signalPlan(qint64 controllerId, const QVariantList &colourIntervals)
{
    // The phase points to plan 7 and the plan to the controller, so a difference in a phase can be
    // traced up to the controller it belongs to.
    return {{"available", true},
            {"controllers", QVariantList{QVariantMap{{"id", controllerId}, {"name", "J1"}}}},
            {"plans", QVariantList{QVariantMap{{"id", 7}, {"controllerId", controllerId}, {"cycleTime", 60}}}},
            {"phases", QVariantList{QVariantMap{{"id", 9}, {"planId", 7}, {"colorIntervals", colourIntervals}}}}};
}

FragmentState draftWith(const QVariantMap &lists)
{
    // The members are, in order, the draft's lists, the signal plan and the obstacles; the last
    // two stay empty here.
    return {lists, {}, {}};
}

// The counts of the row with that label, as "added/removed/changed".
QString counts(const QVariantList &rows, const QString &label)
{
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        if (row.value("label") == label)
            return QStringLiteral("%1/%2/%3")
                .arg(row.value("added").toInt())
                .arg(row.value("removed").toInt())
                .arg(row.value("changed").toInt());
    }
    // Equals no expected count, so a label without a row fails the comparison instead of passing
    // as "0/0/0".
    return QStringLiteral("missing");
}

} // namespace

class TestSceneChangeStats : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the _data slot first, then runs its partner once for each row the table holds.
    void fragmentRows_data();
    void fragmentRows();
    void rowsInOrder();
    void continuousRows_data();
    void continuousRows();
};

void TestSceneChangeStats::fragmentRows_data()
{
    QTest::addColumn<FragmentState>("reference");
    QTest::addColumn<FragmentState>("current");
    QTest::addColumn<qint64>("sceneId");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("counts");

    const QVariantMap ego{{"routingId", 1}, {"name", "主车路径1"}, {"vehicleTypeCode", 0}};
    // Keeps routing id 1, so the case expects one changed object and not a removal plus an
    // addition.
    QVariantMap renamedEgo = ego;
    renamedEgo.insert("name", "主车路径2");
    QTest::newRow("ego added") << draftWith({}) << draftWith({{"egos", QVariantList{ego}}}) << qint64(1) << "主车"
                               << "1/0/0";
    QTest::newRow("ego renamed") << draftWith({{"egos", QVariantList{ego}}})
                                 << draftWith({{"egos", QVariantList{renamedEgo}}}) << qint64(1) << "主车" << "0/0/1";
    // A field that is not compared changes nothing.
    QVariantMap movedEgo = ego;
    movedEgo.insert("routeLevel", "link");
    QTest::newRow("ego level not compared") << draftWith({{"egos", QVariantList{ego}}})
                                            << draftWith({{"egos", QVariantList{movedEgo}}}) << qint64(1) << "主车"
                                            << "0/0/0";
    // Only id 4 is counted, as removed. Id 0 does not add a second removal, and id -1 on the
    // current side does not count as an addition.
    QTest::newRow("motor removed, ids of 0 left out")
        << draftWith({{"participants", QVariantList{vehicle(4, "motor"), vehicle(0, "motor")}}})
        << draftWith({{"participants", QVariantList{vehicle(-1, "motor")}}}) << qint64(1) << "背景机动车" << "0/1/0";
    // Of two with one id the later counts.
    QTest::newRow("later of one id counts")
        << draftWith({{"participants", QVariantList{vehicle(4, "motor", "a")}}})
        << draftWith({{"participants", QVariantList{vehicle(4, "motor", "b"), vehicle(4, "motor", "a")}}})
        << qint64(1) << "背景机动车" << "0/0/0";
    // This case and the next read the same two states under different labels: vehicle 4 leaves one
    // row and enters the other, and neither reports a change.
    QTest::newRow("motor to nonmotor: removed")
        << draftWith({{"participants", QVariantList{vehicle(4, "motor")}}})
        << draftWith({{"participants", QVariantList{vehicle(4, "nonmotor")}}}) << qint64(1) << "背景机动车" << "0/1/0";
    QTest::newRow("motor to nonmotor: added")
        << draftWith({{"participants", QVariantList{vehicle(4, "motor")}}})
        << draftWith({{"participants", QVariantList{vehicle(4, "nonmotor")}}}) << qint64(1) << "背景非机动车"
        << "1/0/0";
    // Path 3 goes from 5 to 6 pedestrians and counts as changed; path 8 is new, giving "1/0/1".
    QTest::newRow("pedestrians by path")
        << draftWith({{"pedestrians", QVariantList{QVariantMap{{"pathId", 3}, {"pedestrianCount", 5}}}}})
        << draftWith({{"pedestrians", QVariantList{QVariantMap{{"pathId", 3}, {"pedestrianCount", 6}},
                                                   QVariantMap{{"pathId", 8}}}}})
        << qint64(1) << "背景行人" << "1/0/1";
    // Id 4 gains script type "2", given as text, and counts as an added trigger although the id
    // existed before as a plain motor. Id 5 has script type 0 and is no trigger.
    QTest::newRow("triggers are participants with a script type")
        << draftWith({{"participants", QVariantList{vehicle(4, "motor")}}})
        << draftWith({{"participants", QVariantList{QVariantMap{{"routingId", 4}, {"scriptType", "2"}},
                                                    QVariantMap{{"routingId", 5}, {"scriptType", 0}}}}})
        << qint64(1) << "触发器" << "1/0/0";

    // For scene 2 only the first qualifies: the second has network scope, the third belongs to
    // scene 5 and the fourth names no scope.
    const QVariantList obstacles{obstacle(1, "scene", 2), obstacle(2, "network", 2), obstacle(3, "scene", 5),
                                 QVariantMap{{"rawId", 4}, {"fragmentSceneId", 2}}};
    QTest::newRow("only the scene's own obstacles")
        << FragmentState{} << FragmentState{{}, {}, obstacles} << qint64(2) << "障碍物" << "1/0/0";
    QTest::newRow("no obstacle without a scene")
        << FragmentState{} << FragmentState{{}, {}, obstacles} << qint64(0) << "障碍物" << "0/0/0";
    QTest::newRow("obstacle renamed")
        << FragmentState{{}, {}, {obstacle(1, "scene", 2)}}
        << FragmentState{{}, {}, {obstacle(1, "scene", 2, QStringLiteral("水马"))}} << qint64(2) << "障碍物" << "0/0/1";

    // Both intervals last 30, so the colour alone tells the two signal plans apart.
    const QVariantList red{QVariantMap{{"color", "red"}, {"duration", 30}}};
    const QVariantList green{QVariantMap{{"color", "green"}, {"duration", 30}}};
    QTest::newRow("no signal reference: all added")
        << FragmentState{} << FragmentState{{}, signalPlan(11, red), {}} << qint64(1) << "信号灯" << "1/0/0";
    // Controller, plan and phase ids match on both sides; the difference sits in the phase but is
    // counted once, for its controller.
    QTest::newRow("a phase's colours: one changed controller")
        << FragmentState{{}, signalPlan(11, red), {}} << FragmentState{{}, signalPlan(11, green), {}} << qint64(1)
        << "信号灯" << "0/0/1";
}

void TestSceneChangeStats::fragmentRows()
{
    QFETCH(FragmentState, reference);
    QFETCH(FragmentState, current);
    QFETCH(qint64, sceneId);
    QFETCH(QString, label);
    QFETCH(QString, counts);
    // The leading colons reach the helper, which the fetched variable of the same name hides. The
    // namespace before fragmentRows is needed too, or the name would mean this slot.
    QCOMPARE(::counts(TrovaAutoSceneChangeStats::fragmentRows(reference, current, sceneId), label), counts);
}

// Seven rows in their order; with nothing to compare all are zero.
void TestSceneChangeStats::rowsInOrder()
{
    const QVariantList rows = TrovaAutoSceneChangeStats::fragmentRows({}, {}, 1);
    QStringList labels;
    for (const QVariant &row : rows) {
        labels << row.toMap().value("label").toString();
        QCOMPARE(counts(rows, labels.last()), QStringLiteral("0/0/0"));
    }
    // Checked after the loop, so an empty result, which would skip the loop, still fails here.
    QCOMPARE(labels, FragmentLabels);

    const QVariantList continuous = TrovaAutoSceneChangeStats::continuousRows({}, {});
    // The size comes first because the loop below would pass on an empty list.
    QCOMPARE(continuous.size(), 3);
    for (const QVariant &row : continuous)
        QCOMPARE(row.toMap().value("modified"), QVariant(false));
}

void TestSceneChangeStats::continuousRows_data()
{
    QTest::addColumn<QVariantMap>("reference");
    QTest::addColumn<QVariantMap>("current");
    QTest::addColumn<QVariantList>("modified");

    const auto segment = [](qint64 sceneId, qint64 revision, qint64 routingId) {
        return QVariantMap{{"fragmentSceneId", sceneId}, {"fragmentRevision", revision}, {"executiveRoutingId", routingId}};
    };
    // The baseline: scene 1 at revision 1 with no ego route chosen, then scene 2 at revision 3
    // with route 9.
    const QVariantMap chain{{"segments", QVariantList{segment(1, 1, 0), segment(2, 3, 9)}}};
    // The reference lacks these three keys, so an absent key must compare equal to no infinite
    // loop, a count of 1 and the ordered policy.
    QTest::newRow("defaults written out")
        << chain << QVariantMap{{"segments", chain.value("segments")}, {"infiniteLoop", false}, {"loopCount", 1},
                                {"sequencePolicy", "ordered"}}
        << QVariantList{false, false, false};
    QTest::newRow("loop count") << chain << QVariantMap{{"segments", chain.value("segments")}, {"loopCount", 3}}
                                << QVariantList{true, false, false};
    // Swapping the segments also swaps routes 0 and 9 by position, yet the route flag stays false
    // because each scene keeps its own route.
    QTest::newRow("order") << chain << QVariantMap{{"segments", QVariantList{segment(2, 3, 9), segment(1, 1, 0)}}}
                           << QVariantList{false, true, false};
    // Scene 1 moves from revision 1 to 2 in the same place, which counts under selection and
    // order.
    QTest::newRow("revision") << chain << QVariantMap{{"segments", QVariantList{segment(1, 2, 0), segment(2, 3, 9)}}}
                              << QVariantList{false, true, false};
    // A route chosen where there was none is a change of the choice only.
    QTest::newRow("ego route chosen")
        << chain << QVariantMap{{"segments", QVariantList{segment(1, 1, 5), segment(2, 3, 9)}}}
        << QVariantList{false, false, true};
}

void TestSceneChangeStats::continuousRows()
{
    QFETCH(QVariantMap, reference);
    QFETCH(QVariantMap, current);
    QFETCH(QVariantList, modified);
    const QVariantList rows = TrovaAutoSceneChangeStats::continuousRows(reference, current);
    QVariantList changed;
    QStringList labels;
    for (const QVariant &row : rows) {
        changed << row.toMap().value("modified");
        labels << row.toMap().value("label").toString();
    }
    // The flags are compared by position, so the labels are checked first to pin down what each
    // position stands for.
    QCOMPARE(labels, (QStringList{"运行策略", "场景选择与排序", "主车路径选择"}));
    QCOMPARE(changed, modified);
}

// No application object is created, so code under test here cannot rely on an event loop or on
// qApp.
QTEST_APPLESS_MAIN(TestSceneChangeStats)
#include "tst_scenechangestats.moc"
