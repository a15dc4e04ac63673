#include "ReferenceHostScenes.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TrovaAutoHostProtocol.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The reference host's continuous scene drafts, the scenes' basic
// properties, the check of the scenes against a changed network, and the
// edit commands whose editing it does not offer yet: a crossroads network
// with the sample flows' vehicle types and the sample library (fragment
// scenes 1 "Cut-in" to 5; continuous scenes 1 "Morning commute" in folder 3
// running 1 and 4, and 2 "Endless city loop") in a .trova file.

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;
using namespace ReferenceHostScenes;

namespace {

QVariantMap segment(qint64 fragmentSceneId, qint64 executiveRoutingId = 0, qint64 revision = 0)
{
    return {{SceneLibraryItem::FragmentSceneId, fragmentSceneId},
            {SceneLibraryItem::ExecutiveRoutingId, executiveRoutingId},
            {SceneLibraryItem::FragmentRevision, revision}};
}

QVariantList segmentsOf(const QVariantMap &record)
{
    return value(record, SceneDraft::Segments).toList();
}

QVariantMap continuousItem(Host &host, qint64 id)
{
    for (const QVariant &item : host.list(Snapshot::ContinuousSceneItems)) {
        if (value(item.toMap(), SceneLibraryItem::RawId).toLongLong() == id)
            return item.toMap();
    }
    return {};
}

QStringList issueKeys(const QVariantList &issues)
{
    QStringList keys;
    for (const QVariant &issue : issues)
        keys << value(issue.toMap(), Validation::IssueKey).toString();
    return keys;
}

} // namespace

class TestReferenceHostEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void editorData_data();
    void editorData();
    void basicPropertiesAreOneStep();
    void newContinuousScene();
    void storedContinuousScene();
    void continuousRefusals_data();
    void continuousRefusals();
    void networkChangesAreFound();
    void freshSceneHasNoSignalControl();

private:
    bool open(Host &host) { return succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mPath}})); }
    // An ego route on scene 1, committed; its id.
    qint64 addEgoRoute(Host &host);
    QPointF onLane(qint64 linkId, qreal share) const;
    // Moves the file's link by `distance` metres along both axes.
    void shiftLink(qint64 linkId, qreal distance);

    QTemporaryDir mDir;
    QString mPath;
    TROVA_NET::RoadNet mNet;
};

void TestReferenceHostEditing::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), mNet));
    TROVA_NET::RoadNetSamples::addFlows(mNet, 600);
    TROVA_NET::RoadNetSamples::addSceneLibrary(mNet);
}

void TestReferenceHostEditing::init()
{
    mPath = mDir.filePath(QStringLiteral("%1.trova").arg(QTest::currentTestFunction()));
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::save(mNet, mPath, &error), qPrintable(error));
}

QPointF TestReferenceHostEditing::onLane(qint64 linkId, qreal share) const
{
    const TROVA_NET::RoadLane *lane = mNet.link(linkId)->lanes().first();
    return TROVA_NET::RoadGeometry::pointAt(lane->centerLine(), lane->length() * share);
}

qint64 TestReferenceHostEditing::addEgoRoute(Host &host)
{
    if (!succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})))
        return 0;
    const QVariantMap created =
        host.run(Command::RoutingCreate, route("ego", "lane", {point(onLane(1, 0.3)), point(onLane(4, 0.5))}));
    if (!succeeded(created) || !succeeded(host.run(Command::SceneDraftCommit)))
        return 0;
    return value(data(created), AnswerData::RoutingId).toLongLong();
}

void TestReferenceHostEditing::shiftLink(qint64 linkId, qreal distance)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shift"));
        database.setDatabaseName(mPath);
        QVERIFY(database.open());
        QSqlQuery query(database);
        QVERIFY(query.exec(QStringLiteral("UPDATE link_point SET x = x + %1, y = y + %1 WHERE link_id = %2")
                               .arg(distance)
                               .arg(linkId)));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shift"));
}

// The network's run settings go with every scene's name and type.
void TestReferenceHostEditing::editorData_data()
{
    QTest::addColumn<QString>("sceneKey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("writable");

    QTest::newRow("the network") << "" << "" << "路网" << false;
    QTest::newRow("a fragment scene") << "scene:1" << "Cut-in" << "片段式场景" << true;
    QTest::newRow("a continuous scene") << "continuous:2" << "Endless city loop" << "连续场景" << true;
    QTest::newRow("no such scene") << "scene:99" << "" << "" << false;
    QTest::newRow("a folder") << "folder:1" << "" << "" << false;
}

void TestReferenceHostEditing::editorData()
{
    QFETCH(QString, sceneKey);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, writable);

    Host host;
    QVERIFY(open(host));
    const QVariantMap answer = host.run(Command::EditorRead, {{Payload::SceneId, sceneKey}});
    if (type.isEmpty()) {
        QVERIFY(!succeeded(answer));
        QCOMPARE(message(answer), QStringLiteral("场景“%1”不存在。").arg(sceneKey));
        return;
    }
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    const QVariantMap editor = data(answer);
    QCOMPARE(value(editor, EditorData::Available), QVariant(true));
    QCOMPARE(value(editor, EditorData::SceneNameWritable), QVariant(writable));
    QCOMPARE(value(editor, EditorData::SceneTypeText).toString(), type);
    QCOMPARE(value(editor, Payload::SceneName).toString(), name);
    QCOMPARE(value(editor, Payload::SceneId).toString(), sceneKey);
    QCOMPARE((QVariantList{value(editor, Payload::SimulationDurationSec), value(editor, Payload::SimulationAccuracy),
                           value(editor, Payload::SimulationMultiplier), value(editor, Payload::RandomSeed)}),
             (QVariantList{3600, 10, 1, qint64(1)}));
    QCOMPARE(value(editor, SceneDraft::MotorVehicleTypes).toList().size(), 2);
    // The workbench reads a continuous scene's editor data from its entry
    // in the snapshot: the same run settings, so one rate shows everywhere.
    if (sceneKey.startsWith(QLatin1String(SceneLibraryWord::ContinuousPrefix))) {
        const QVariantMap entry = continuousItem(host, 2);
        for (const char *key : {Payload::SimulationDurationSec, Payload::SimulationAccuracy,
                                Payload::SimulationMultiplier, Payload::RandomSeed})
            QCOMPARE(value(entry, key), value(editor, key));
    }
}

// A scene's name and the run settings change in one step, which undo and
// redo take back and forth; a name another scene has changes nothing.
void TestReferenceHostEditing::basicPropertiesAreOneStep()
{
    Host host;
    QVERIFY(open(host));
    const QVariantMap taken = host.run(
        Command::EditorSaveBasic,
        {{Payload::SceneId, "scene:1"}, {Payload::SceneName, "Emergency brake"}, {Payload::SimulationAccuracy, 20}});
    QCOMPARE(message(taken), QStringLiteral("已有名为“Emergency brake”的片段式场景。"));
    QCOMPARE(value(host.history(), History::CanUndo), QVariant(false));

    const QVariantMap saved =
        host.run(Command::EditorSaveBasic, {{Payload::SceneId, "scene:1"},
                                            {Payload::CurrentSceneName, "Cut-in"},
                                            {Payload::SceneName, " Overtake "},
                                            {Payload::SimulationDurationSec, 120},
                                            {Payload::SimulationAccuracy, 20}});
    QVERIFY2(succeeded(saved), qPrintable(message(saved)));
    QVERIFY(value(saved, Answer::RefreshSnapshot).toBool());
    QCOMPARE(value(data(saved), Payload::SceneName), QVariant("Overtake"));
    QCOMPARE(value(data(saved), Payload::SimulationAccuracy), QVariant(20));
    QCOMPARE(value(value(data(saved), AnswerData::History).toMap(), History::UndoLabel),
             QVariant("撤销：场景基本属性"));
    const auto state = [&host] {
        const QVariantMap editor = data(host.run(Command::EditorRead, {{Payload::SceneId, "scene:1"}}));
        return QVariantList{value(editor, Payload::SceneName), value(editor, Payload::SimulationDurationSec),
                            value(editor, Payload::SimulationAccuracy)};
    };
    QCOMPARE(state(), (QVariantList{"Overtake", 120, 20}));
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(state(), (QVariantList{"Cut-in", 3600, 10}));
    QVERIFY(succeeded(host.run(Command::HistoryRedo)));
    QCOMPARE(state(), (QVariantList{"Overtake", 120, 20}));

    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    TROVA_NET::RoadNet kept;
    QVERIFY(TROVA_NET::RoadNetFile::load(mPath, kept));
    QCOMPARE(kept.sceneLibrary().fragmentScene(1)->name, QStringLiteral("Overtake"));
    QCOMPARE(kept.runSettings().durationSec, 120);
    QCOMPARE(kept.runSettings().accuracyHz, 20);
}

// A new continuous scene is in the library from its first checkpoint on,
// unsaved until the project file is written, and reopens as it was made.
void TestReferenceHostEditing::newContinuousScene()
{
    {
        Host host;
        QVERIFY(open(host));
        QCOMPARE(message(host.run(Command::ContinuousDraftBegin, {{Payload::Name, "Morning commute"}})),
                 QStringLiteral("已有名为“Morning commute”的连续场景。"));
        QVERIFY(!succeeded(host.run(Command::ContinuousDraftBegin, {{Payload::Name, "Loop"}, {Payload::FolderId, 1}})));

        const QVariantMap begun =
            host.run(Command::ContinuousDraftBegin, {{Payload::Name, " Loop "}, {Payload::FolderId, 3}});
        QVERIFY2(succeeded(begun), qPrintable(message(begun)));
        QVariantMap draft = data(begun);
        QCOMPARE(value(draft, SceneDraft::DraftType), QVariant("continuous"));
        QCOMPARE(value(draft, SceneDraft::SourceSceneId).toLongLong(), 0);
        QCOMPARE(value(draft, SceneDraft::Name), QVariant("Loop"));
        // Nothing of it is in the file before its save.
        QCOMPARE(value(draft, SceneDraft::NewlyCreated), QVariant(false));
        QCOMPARE(value(draft, SceneDraft::Dirty), QVariant(false));
        QCOMPARE(value(draft, SceneDraft::Valid), QVariant(false));
        QCOMPARE(value(draft, SceneLibraryItem::SequencePolicy), QVariant("ordered"));
        QCOMPARE(host.list(Snapshot::ContinuousSceneItems).size(), 2);

        draft = data(host.run(Command::ContinuousDraftUpdate,
                              {{SceneLibraryItem::Segments, QVariantList{segment(1), segment(2)}},
                               {SceneLibraryItem::InfiniteLoop, true}}));
        QCOMPARE(value(draft, SceneDraft::Dirty), QVariant(true));
        const QVariantList segments = segmentsOf(draft);
        QCOMPARE(segments.size(), 2);
        QCOMPARE(value(segments.at(1).toMap(), SceneLibraryItem::FragmentName), QVariant("Emergency brake"));
        QVERIFY(value(segments.at(0).toMap(), SceneLibraryItem::CurrentRevision).toLongLong() > 0);

        const QVariantMap checkpoint =
            host.run(Command::ContinuousDraftCheckpoint, {{Payload::HistoryLabel, "场景选择与排序"}});
        QVERIFY2(succeeded(checkpoint), qPrintable(message(checkpoint)));
        QCOMPARE(value(data(checkpoint), SceneDraft::SourceSceneId).toLongLong(), 3);
        QCOMPARE(value(data(checkpoint), SceneDraft::Dirty), QVariant(false));
        QCOMPARE(value(data(checkpoint), SceneDraft::NewlyCreated), QVariant(false));
        const QVariantMap history = value(data(checkpoint), AnswerData::History).toMap();
        QCOMPARE(value(history, History::UndoLabel), QVariant("撤销：场景选择与排序"));
        QCOMPARE(value(history, History::DirtySceneKeys).toStringList(), QStringList{"continuous:3"});
        QCOMPARE(segmentsOf(continuousItem(host, 3)).size(), 2);

        QCOMPARE(value(data(host.run(Command::ContinuousDraftCommit)), AnswerData::SceneId).toLongLong(), 3);
        QVERIFY(!succeeded(host.run(Command::SceneDraftRead)));
        QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
        QCOMPARE(value(host.history(), History::DirtySceneKeys).toStringList(), QStringList());
    }
    Host reopened;
    QVERIFY(open(reopened));
    const QVariantMap loop = continuousItem(reopened, 3);
    QCOMPARE(value(loop, SceneLibraryItem::Name), QVariant("Loop"));
    QCOMPARE(value(loop, SceneLibraryItem::InfiniteLoop), QVariant(true));
    QCOMPARE(segmentsOf(loop).size(), 2);
}

// A stored continuous scene's segments take an ego route of their fragment
// and the revision they were set up against; its fragment's change shows as
// a new current revision. Undo and the discard take the scene back.
void TestReferenceHostEditing::storedContinuousScene()
{
    Host host;
    QVERIFY(open(host));
    const qint64 ego = addEgoRoute(host);
    QVERIFY(ego >= 1);
    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    const QVariantList before = segmentsOf(continuousItem(host, 1));
    const qint64 revision = value(before.first().toMap(), SceneLibraryItem::CurrentRevision).toLongLong();

    QVERIFY(succeeded(host.run(Command::ContinuousDraftBegin, {{Payload::SelectedSceneId, "continuous:1"}})));
    QCOMPARE(message(host.run(Command::SceneDraftUpdate, {{Payload::RoutingId, 1}})),
             QStringLiteral("当前打开的是连续场景草稿，不是片段式场景草稿。"));
    const QVariantMap updated = host.run(Command::ContinuousDraftUpdate,
                                         {{SceneLibraryItem::Segments, QVariantList{segment(1, ego, revision),
                                                                                    segment(4)}}});
    QVERIFY2(succeeded(updated), qPrintable(message(updated)));
    QVERIFY(succeeded(host.run(Command::ContinuousDraftCommit)));
    QCOMPARE(value(host.history(), History::DirtySceneKeys).toStringList(), QStringList{"continuous:1"});
    const QVariantMap first = segmentsOf(continuousItem(host, 1)).first().toMap();
    QCOMPARE(value(first, SceneLibraryItem::ExecutiveRoutingId).toLongLong(), ego);
    QCOMPARE(value(first, SceneLibraryItem::FragmentRevision).toLongLong(), revision);

    // The fragment's routes change: its revision moves on.
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    QVERIFY(succeeded(host.run(Command::SceneDraftUpdate, {{Payload::RoutingId, ego}, {Payload::Name, "主车"}})));
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    const qint64 now = value(segmentsOf(continuousItem(host, 1)).first().toMap(), SceneLibraryItem::CurrentRevision)
                           .toLongLong();
    QVERIFY(now > 0 && now != revision);

    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(segmentsOf(continuousItem(host, 1)), before);
    QVERIFY(succeeded(host.run(Command::HistoryRedo)));
    QVERIFY(succeeded(host.run(Command::HistoryDiscardUnsaved)));
    QCOMPARE(segmentsOf(continuousItem(host, 1)), before);
    QCOMPARE(value(host.history(), History::DirtySceneKeys).toStringList(), QStringList());
}

// Each refusal names its reason and leaves the draft as it was.
void TestReferenceHostEditing::continuousRefusals_data()
{
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unknown fragment") << QVariantMap{{SceneLibraryItem::Segments, QVariantList{segment(99)}}}
                                      << "第 1 个片段的片段式场景 99 不存在。";
    QTest::newRow("route of no ego") << QVariantMap{{SceneLibraryItem::Segments, QVariantList{segment(4), segment(1, 7)}}}
                                     << "第 2 个片段的主车路径 7 不是片段式场景“Cut-in”的主车路径。";
    QTest::newRow("segments not a list") << QVariantMap{{SceneLibraryItem::Segments, 1}}
                                         << "连续场景的片段必须是片段的列表。";
    QTest::newRow("no loops") << QVariantMap{{SceneLibraryItem::LoopCount, 0}} << "循环次数必须是 1 到 1000000 的整数。";
    QTest::newRow("another order") << QVariantMap{{SceneLibraryItem::SequencePolicy, "random"}}
                                   << "连续场景只能按顺序运行片段（“ordered”）。";
    QTest::newRow("unknown field") << QVariantMap{{Payload::Name, "x"}} << "连续场景草稿不支持修改“name”。";
}

void TestReferenceHostEditing::continuousRefusals()
{
    QFETCH(QVariantMap, payload);
    QFETCH(QString, reason);

    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::ContinuousDraftBegin, {{Payload::SelectedSceneId, "continuous:1"}})));
    const QVariantMap before = data(host.run(Command::SceneDraftRead));
    const QVariantMap answer = host.run(Command::ContinuousDraftUpdate, payload);
    QVERIFY(!succeeded(answer));
    QCOMPARE(message(answer), reason);
    QCOMPARE(data(host.run(Command::SceneDraftRead)), before);
}

// The routes are checked against the network as it is: a link moved a
// little is a warning, a link moved away an error; every scene's issue is
// also the project's, under a key that stays the same.
void TestReferenceHostEditing::networkChangesAreFound()
{
    {
        Host host;
        QVERIFY(open(host));
        QVERIFY(addEgoRoute(host) >= 1);
        QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
        const QVariantMap clean =
            data(host.run(Command::SceneValidate, {{Payload::Scope, ValidationScope::NetworkDependencies}}));
        QCOMPARE(value(clean, Validation::Issues).toList(), QVariantList());
        QCOMPARE(value(clean, Validation::AffectedScenes).toList(), QVariantList());
        QCOMPARE(message(host.run(Command::SceneValidate, {{Payload::Scope, "scene"}})),
                 QStringLiteral("不支持的核验范围：“scene”。"));
    }

    shiftLink(1, 2);
    Host moved;
    QVERIFY(open(moved));
    const auto check = [&moved] {
        return data(moved.run(Command::SceneValidate, {{Payload::Scope, ValidationScope::NetworkDependencies}}));
    };
    const QVariantMap warned = check();
    const QVariantList issues = value(warned, Validation::Issues).toList();
    QVERIFY(!issues.isEmpty());
    QCOMPARE(value(warned, Validation::ErrorCount).toInt(), 0);
    QCOMPARE(value(warned, Validation::WarningCount).toInt(), issues.size());
    const QVariantList affected = value(warned, Validation::AffectedScenes).toList();
    QCOMPARE(affected.size(), 1);
    QCOMPARE(value(affected.first().toMap(), Validation::SceneName), QVariant("Cut-in"));
    QCOMPARE(value(affected.first().toMap(), Validation::Issues).toList(), issues);
    const QVariantMap issue = issues.first().toMap();
    QCOMPARE(value(issue, Validation::Category), QVariant("ego"));
    QCOMPARE(value(issue, Validation::CategoryLabel), QVariant("主车路径"));
    QCOMPARE(value(issue, Validation::ElementName), QVariant("ego路径1"));
    QCOMPARE(issueKeys(value(check(), Validation::Issues).toList()), issueKeys(issues));

    moved.window.deleteLater();
    shiftLink(4, 60);
    Host away;
    QVERIFY(open(away));
    const QVariantMap failed =
        data(away.run(Command::SceneValidate, {{Payload::Scope, ValidationScope::NetworkDependencies}}));
    QVERIFY(value(failed, Validation::ErrorCount).toInt() >= 1);
    QVERIFY(value(failed, Validation::Issues).toList().size() >= value(failed, Validation::ErrorCount).toInt());
}

// The selected scene's signal control is read, empty but for the
// network's lamps, none of them bound.
void TestReferenceHostEditing::freshSceneHasNoSignalControl()
{
    Host host;
    QVERIFY(open(host));
    const QVariantMap plan = host.run(Command::SignalOpenPlan, {{Payload::SelectedSceneId, "scene:1"}});
    QVERIFY(succeeded(plan));
    QCOMPARE(value(data(plan), SignalPlan::Controllers).toList(), QVariantList());
    for (const QVariant &lamp : value(data(plan), SignalPlan::Lamps).toList())
        QCOMPARE(lamp.toMap().value(QLatin1String(SignalControl::PhaseId)).toLongLong(), 0);
}

QTEST_MAIN(TestReferenceHostEditing)
#include "tst_referencehostediting.moc"
