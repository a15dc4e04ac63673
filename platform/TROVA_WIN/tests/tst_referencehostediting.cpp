/*
 * Drives the host through its command interface: each test opens a copy of one sample network in a
 * fresh Host, runs commands and compares the answer maps, the history state and the listed scenes
 * with expected values. Where saving matters, a second Host or a direct load reads the written
 * file, so nothing kept in memory can satisfy the check. The network is built once and saved again
 * before each test and data row, so one case's edits don't reach the next. Two tests prepare the
 * file themselves before the host opens it: one moves link points through SQL, the other stores
 * scenes holding values that cannot run.
 */
#include "ReferenceHostScenes.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "Online/OnlineEnums.h"
#include "TrovaAutoHostProtocol.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <tuple>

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

// Builds one segment as a draft update sends it. The two zeros stand for no ego route and no
// recorded revision; the refusal test relies on this, since its segment(4) passes and only the
// next segment is refused.
QVariantMap segment(qint64 fragmentSceneId, qint64 executiveRoutingId = 0, qint64 revision = 0)
{
    return {{SceneLibraryItem::FragmentSceneId, fragmentSceneId},
            {SceneLibraryItem::ExecutiveRoutingId, executiveRoutingId},
            {SceneLibraryItem::FragmentRevision, revision}};
}

// Works on a draft's answer and on a scene's entry in the snapshot alike, as both hold their
// segments under the same key.
QVariantList segmentsOf(const QVariantMap &record)
{
    return value(record, SceneDraft::Segments).toList();
}

// Looks the scene up by its raw number, not by its "continuous:N" key. The list is asked of the
// host on each call, so a test can call this again after an edit. An id that is not listed gives
// an empty map.
QVariantMap continuousItem(Host &host, qint64 id)
{
    for (const QVariant &item : host.list(Snapshot::ContinuousSceneItems)) {
        if (value(item.toMap(), SceneLibraryItem::RawId).toLongLong() == id)
            return item.toMap();
    }
    return {};
}

// The keys stay in the order of the issues, so comparing two results checks the order as well as
// the keys.
QStringList issueKeys(const QVariantList &issues)
{
    QStringList keys;
    for (const QVariant &issue : issues)
        keys << value(issue.toMap(), Validation::IssueKey).toString();
    return keys;
}

} // namespace

// Qt Test finds the tests as private slots and runs them in the order declared here. A slot ending
// in _data supplies the rows for the test of the same name, so the two names must change together.
// initTestCase runs once, init before each test and before each of its rows.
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
    void sceneValuesThatCannotRunAreReported_data();
    void sceneValuesThatCannotRunAreReported();
    void freshSceneHasNoSignalControl();

private:
    // Opens whatever is at mPath at that moment, so a test that writes or shifts the file has to
    // do it before this call.
    bool open(Host &host) { return succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mPath}})); }
    // An ego route on scene 1, committed; its id.
    qint64 addEgoRoute(Host &host);
    QPointF onLane(qint64 linkId, qreal share) const;
    // Moves the file's link by `distance` metres along both axes.
    void shiftLink(qint64 linkId, qreal distance);
    void buildWithSceneValues(const QString &change, TROVA_NET::RoadNet &net) const;

    // Holds the project files and the log directory; the directory is deleted with the test
    // object.
    QTemporaryDir mDir;
    // Set anew by init, and shared by open, shiftLink and the tests that save or load the file
    // directly.
    QString mPath;
    // Filled once by initTestCase and only read afterwards: init saves it and onLane measures on
    // it. A test that changed it would change the starting file of the tests after it.
    TROVA_NET::RoadNet mNet;
};

// A QVERIFY that fails here makes Qt Test skip the tests, as they would have no network to save.
void TestReferenceHostEditing::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Set before the first Host exists, so that code reading the variable gets a path inside the
    // temporary directory.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), mNet));
    // buildWithSceneValues repeats these build steps with the same arguments. Keep the two in
    // step: onLane takes its positions from mNet, and they are also put into the network built
    // there.
    TROVA_NET::RoadNetSamples::addFlows(mNet, 600);
    TROVA_NET::RoadNetSamples::addSceneLibrary(mNet);
}

void TestReferenceHostEditing::init()
{
    // The file is named after the test function, for example editorData.trova. Rows of one
    // function share that name, and each row starts from a newly saved copy.
    mPath = mDir.filePath(QStringLiteral("%1.trova").arg(QTest::currentTestFunction()));
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::save(mNet, mPath, &error), qPrintable(error));
}

// Gives the point at a share of the length of the link's first lane: on a 100 m lane, 0.3 is the
// point 30 m along its centre line. It measures on mNet, so after shiftLink it still gives the
// position from before the shift. The link must exist and have a lane, as neither is checked.
QPointF TestReferenceHostEditing::onLane(qint64 linkId, qreal share) const
{
    const TROVA_NET::RoadLane *lane = mNet.link(linkId)->lanes().first();
    return TROVA_NET::RoadGeometry::pointAt(lane->centerLine(), lane->length() * share);
}

// Runs the whole draft cycle of begin, create and commit, and returns 0 as soon as a step fails;
// callers therefore test for an id of at least 1. The route leads from link 1 to link 4, the two
// links that networkChangesAreFound moves later.
qint64 TestReferenceHostEditing::addEgoRoute(Host &host)
{
    if (!succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})))
        return 0;
    const QVariantMap created =
        host.run(Command::RoutingCreate, route("ego", "lane", {point(onLane(1, 0.3)), point(onLane(4, 0.5))}));
    if (!succeeded(created) || !succeeded(host.run(Command::SceneDraftCommit)))
        return 0;
    // The id comes from the answer to the create command, kept from before the commit.
    return value(data(created), AnswerData::RoutingId).toLongLong();
}

// Edits the file behind the host's back, so no Host should have it open; callers let theirs go out
// of scope first. Shifts add up, because each call adds to the coordinates already stored. Moving
// along both axes makes the real displacement larger than the argument: 2 gives about 2.8 m and 60
// about 85 m.
void TestReferenceHostEditing::shiftLink(qint64 linkId, qreal distance)
{
    {
        // The inner block destroys the query and the database handle before removeDatabase is
        // called. Qt requires this, as a connection still in use cannot be removed properly.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shift"));
        database.setDatabaseName(mPath);
        QVERIFY(database.open());
        QSqlQuery query(database);
        QVERIFY(query.exec(QStringLiteral("UPDATE link_point SET x = x + %1, y = y + %1 WHERE link_id = %2")
                               .arg(distance)
                               .arg(linkId)));
        database.close();
    }
    // Removing the name lets the next call add a connection called "shift" again.
    QSqlDatabase::removeDatabase(QStringLiteral("shift"));
}

// The network's run settings go with every scene's name and type.
void TestReferenceHostEditing::editorData_data()
{
    // An empty type marks a key the host must refuse; editorData then checks only the refusal and
    // its message. The empty scene key is different: it stands for the network itself and has a
    // type.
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
    // The refusal repeats the key exactly as it was sent, prefix included, so "folder:1" is
    // reported as a scene that does not exist.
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
    // The extra parentheses around both lists are needed: without them the preprocessor would
    // split the braces at their commas and see too many macro arguments.
    QCOMPARE((QVariantList{value(editor, Payload::SimulationDurationSec), value(editor, Payload::SimulationAccuracy),
                           value(editor, Payload::SimulationMultiplier), value(editor, Payload::RandomSeed)}),
             (QVariantList{3600, 10, 1, qint64(1)}));
    QCOMPARE(value(editor, SceneDraft::MotorVehicleTypes).toList().size(), 2);
    // The workbench reads a continuous scene's editor data from its entry
    // in the snapshot: the same run settings, so one rate shows everywhere.
    if (sceneKey.startsWith(QLatin1String(SceneLibraryWord::ContinuousPrefix))) {
        // The 2 is the id in "continuous:2", the only continuous row. Another continuous row would
        // need its own id here.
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
    // The request also holds a valid accuracy of 20. That nothing can be undone afterwards shows
    // the whole request was dropped, not just the taken name.
    const QVariantMap taken = host.run(
        Command::EditorSaveBasic,
        {{Payload::SceneId, "scene:1"}, {Payload::SceneName, "Emergency brake"}, {Payload::SimulationAccuracy, 20}});
    QCOMPARE(message(taken), QStringLiteral("已有名为“Emergency brake”的片段式场景。"));
    QCOMPARE(value(host.history(), History::CanUndo), QVariant(false));

    // The name is sent with spaces around it and expected back as "Overtake", so the host trims it
    // before storing.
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
    // Reads the three values from the host on each call, so the same lambda serves after the save,
    // the undo and the redo.
    const auto state = [&host] {
        const QVariantMap editor = data(host.run(Command::EditorRead, {{Payload::SceneId, "scene:1"}}));
        return QVariantList{value(editor, Payload::SceneName), value(editor, Payload::SimulationDurationSec),
                            value(editor, Payload::SimulationAccuracy)};
    };
    QCOMPARE(state(), (QVariantList{"Overtake", 120, 20}));
    // One undo must bring back the name, the duration and the accuracy together. Had the save made
    // several steps, only some of them would return to "Cut-in", 3600 and 10.
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(state(), (QVariantList{"Cut-in", 3600, 10}));
    QVERIFY(succeeded(host.run(Command::HistoryRedo)));
    QCOMPARE(state(), (QVariantList{"Overtake", 120, 20}));

    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    // Loaded without a host, so this checks what was written to the file and not what the host
    // still remembers.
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
        // The block ends this Host before the file is opened again, so the second one starts from
        // the saved file alone.
        Host host;
        QVERIFY(open(host));
        QCOMPARE(message(host.run(Command::ContinuousDraftBegin, {{Payload::Name, "Morning commute"}})),
                 QStringLiteral("已有名为“Morning commute”的连续场景。"));
        // The name "Loop" is still free, as the next call shows by using it, so the folder is what
        // gets refused: folder 1 does not take this scene, folder 3 does.
        QVERIFY(!succeeded(host.run(Command::ContinuousDraftBegin, {{Payload::Name, "Loop"}, {Payload::FolderId, 1}})));

        const QVariantMap begun =
            host.run(Command::ContinuousDraftBegin, {{Payload::Name, " Loop "}, {Payload::FolderId, 3}});
        QVERIFY2(succeeded(begun), qPrintable(message(begun)));
        QVariantMap draft = data(begun);
        QCOMPARE(value(draft, SceneDraft::DraftType), QVariant("continuous"));
        // The draft has no scene behind it yet, hence the source id 0; the first checkpoint
        // changes that to the new scene's id. Until then the library still lists two continuous
        // scenes.
        QCOMPARE(value(draft, SceneDraft::SourceSceneId).toLongLong(), 0);
        QCOMPARE(value(draft, SceneDraft::Name), QVariant("Loop"));
        // Nothing of it is in the file before its save.
        QCOMPARE(value(draft, SceneDraft::NewlyCreated), QVariant(false));
        QCOMPARE(value(draft, SceneDraft::Dirty), QVariant(false));
        // No segments have been given yet, and the draft does not count as valid in that state.
        QCOMPARE(value(draft, SceneDraft::Valid), QVariant(false));
        QCOMPARE(value(draft, SceneLibraryItem::SequencePolicy), QVariant("ordered"));
        QCOMPARE(host.list(Snapshot::ContinuousSceneItems).size(), 2);

        // segment() sends neither a name nor a current revision. Both are found in the answer, so
        // the host fills them in from the fragment scene.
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
        // The sample holds continuous scenes 1 and 2, so the new one becomes 3. That id is used
        // for the rest of the test, after the reopening too.
        QCOMPARE(value(data(checkpoint), SceneDraft::SourceSceneId).toLongLong(), 3);
        // Dirty on the draft and DirtySceneKeys in the history are separate states. The checkpoint
        // clears the first, as the draft now matches the library; the second lists "continuous:3"
        // until the project file is saved.
        QCOMPARE(value(data(checkpoint), SceneDraft::Dirty), QVariant(false));
        QCOMPARE(value(data(checkpoint), SceneDraft::NewlyCreated), QVariant(false));
        const QVariantMap history = value(data(checkpoint), AnswerData::History).toMap();
        QCOMPARE(value(history, History::UndoLabel), QVariant("撤销：场景选择与排序"));
        QCOMPARE(value(history, History::DirtySceneKeys).toStringList(), QStringList{"continuous:3"});
        QCOMPARE(segmentsOf(continuousItem(host, 3)).size(), 2);

        // The commit returns the same id as the checkpoint, so it adds no second scene. It also
        // closes the draft, which is why the read after it must fail.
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
    // Saving here makes the ego route part of the saved state. The discard at the end returns to
    // this point, so the route survives it and no scene is left marked as unsaved.
    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    // Read after the save, so this list is what both the two undos and the discard must restore.
    const QVariantList before = segmentsOf(continuousItem(host, 1));
    const qint64 revision = value(before.first().toMap(), SceneLibraryItem::CurrentRevision).toLongLong();

    QVERIFY(succeeded(host.run(Command::ContinuousDraftBegin, {{Payload::SelectedSceneId, "continuous:1"}})));
    // The open draft is a continuous one, so the fragment command is refused by kind. The draft
    // stays open, and the update below works on it.
    QCOMPARE(message(host.run(Command::SceneDraftUpdate, {{Payload::RoutingId, 1}})),
             QStringLiteral("当前打开的是连续场景草稿，不是片段式场景草稿。"));
    const QVariantMap updated = host.run(Command::ContinuousDraftUpdate,
                                         {{SceneLibraryItem::Segments, QVariantList{segment(1, ego, revision),
                                                                                    segment(4)}}});
    QVERIFY2(succeeded(updated), qPrintable(message(updated)));
    QVERIFY(succeeded(host.run(Command::ContinuousDraftCommit)));
    QCOMPARE(value(host.history(), History::DirtySceneKeys).toStringList(), QStringList{"continuous:1"});
    // The stored revision is the one sent with the segment. It stays as a record to compare with
    // the current revision, which moves when the fragment changes.
    const QVariantMap first = segmentsOf(continuousItem(host, 1)).first().toMap();
    QCOMPARE(value(first, SceneLibraryItem::ExecutiveRoutingId).toLongLong(), ego);
    QCOMPARE(value(first, SceneLibraryItem::FragmentRevision).toLongLong(), revision);

    // The fragment's routes change: its revision moves on.
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    // Renaming the ego route is enough to move the fragment's revision; no geometry has to change.
    QVERIFY(succeeded(host.run(Command::SceneDraftUpdate, {{Payload::RoutingId, ego}, {Payload::Name, "主车"}})));
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    const qint64 now = value(segmentsOf(continuousItem(host, 1)).first().toMap(), SceneLibraryItem::CurrentRevision)
                           .toLongLong();
    QVERIFY(now > 0 && now != revision);

    // Two edits were committed since the save, the continuous scene's and then the fragment's, so
    // two undos are needed. The compared segments include the current revision, so undoing the
    // rename must also bring back the old revision.
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(segmentsOf(continuousItem(host, 1)), before);
    // The redo puts the continuous scene's edit back, so that the discard has an unsaved change to
    // throw away.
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

    // Scene 99 is not in the library. The message counts segments from 1, so the only segment sent
    // is called the first.
    QTest::newRow("unknown fragment") << QVariantMap{{SceneLibraryItem::Segments, QVariantList{segment(99)}}}
                                      << "第 1 个片段的片段式场景 99 不存在。";
    // The first segment is in order and names no route, so the refusal has to point at the second.
    // This shows that the number follows the position in the list.
    QTest::newRow("route of no ego") << QVariantMap{{SceneLibraryItem::Segments, QVariantList{segment(4), segment(1, 7)}}}
                                     << "第 2 个片段的主车路径 7 不是片段式场景“Cut-in”的主车路径。";
    QTest::newRow("segments not a list") << QVariantMap{{SceneLibraryItem::Segments, 1}}
                                         << "连续场景的片段必须是片段的列表。";
    // 0 lies just below the lowest count allowed, which is 1.
    QTest::newRow("no loops") << QVariantMap{{SceneLibraryItem::LoopCount, 0}} << "循环次数必须是 1 到 1000000 的整数。";
    QTest::newRow("another order") << QVariantMap{{SceneLibraryItem::SequencePolicy, "random"}}
                                   << "连续场景只能按顺序运行片段（“ordered”）。";
    // A name is given when the draft is begun; the update command has no field for it and refuses
    // it by its key.
    QTest::newRow("unknown field") << QVariantMap{{Payload::Name, "x"}} << "连续场景草稿不支持修改“name”。";
}

void TestReferenceHostEditing::continuousRefusals()
{
    QFETCH(QVariantMap, payload);
    QFETCH(QString, reason);

    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::ContinuousDraftBegin, {{Payload::SelectedSceneId, "continuous:1"}})));
    // The full draft is read before and after the refused update, so a value taken over in part
    // would show up as a difference.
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
        // The unchanged network gives the baseline: with no issues here, those found below come
        // from the shifts.
        const QVariantMap clean =
            data(host.run(Command::SceneValidate, {{Payload::Scope, ValidationScope::NetworkDependencies}}));
        QCOMPARE(value(clean, Validation::Issues).toList(), QVariantList());
        QCOMPARE(value(clean, Validation::AffectedScenes).toList(), QVariantList());
        QCOMPARE(message(host.run(Command::SceneValidate, {{Payload::Scope, "scene"}})),
                 QStringLiteral("不支持的核验范围：“scene”。"));
    }

    {
        // Link 1 carries the start of the ego route. Its points move about 2.8 m, while the route
        // stays where it was stored.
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
        // With no errors, the warnings must account for every issue in the list.
        QCOMPARE(value(warned, Validation::WarningCount).toInt(), issues.size());
        const QVariantList affected = value(warned, Validation::AffectedScenes).toList();
        QCOMPARE(affected.size(), 1);
        QCOMPARE(value(affected.first().toMap(), Validation::SceneName), QVariant("Cut-in"));
        // Only one scene is affected, so its issues and the project's must be the same list.
        QCOMPARE(value(affected.first().toMap(), Validation::Issues).toList(), issues);
        const QVariantMap issue = issues.first().toMap();
        QCOMPARE(value(issue, Validation::Category), QVariant("ego"));
        QCOMPARE(value(issue, Validation::CategoryLabel), QVariant("主车路径"));
        QCOMPARE(value(issue, Validation::ElementName), QVariant("ego路径1"));
        // The check runs a second time on the same state and must give the same keys in the same
        // order.
        QCOMPARE(issueKeys(value(check(), Validation::Issues).toList()), issueKeys(issues));
    }
    // Link 4 carries the end of the route and moves about 85 m. The earlier shift of link 1 is
    // still in the file, so warnings may stand next to the errors; that is why the list is only
    // required to be at least as long as the error count.
    shiftLink(4, 60);
    Host away;
    QVERIFY(open(away));
    const QVariantMap failed =
        data(away.run(Command::SceneValidate, {{Payload::Scope, ValidationScope::NetworkDependencies}}));
    QVERIFY(value(failed, Validation::ErrorCount).toInt() >= 1);
    QVERIFY(value(failed, Validation::Issues).toList().size() >= value(failed, Validation::ErrorCount).toInt());
}

namespace {

// These ids appear as plain digits in the expected messages, as does 9005 for the other scene's
// ego route. Changing one here means changing those texts too.
constexpr qint64 EgoRoute = 9001;
constexpr qint64 BackgroundRoute = 9002;

} // namespace

// Scene 1 ("Cut-in") with an ego route, a background route with a flow and
// a trigger, a lamp and a pedestrian area route, run by continuous scene 1
// with its ego route; then one value changed.
void TestReferenceHostEditing::buildWithSceneValues(const QString &change, TROVA_NET::RoadNet &net) const
{
    using namespace TROVA_NET;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    RoadNetSamples::addFlows(net, 600);
    RoadNetSamples::addSceneLibrary(net);
    RoadSceneLibrary &library = net.sceneLibrary();
    // Scenes are changed as copies and handed back to the library at the end. A change made to a
    // copy after its update call would be lost.
    RoadFragmentScene scene = *library.fragmentScene(1);
    RoadFragmentScene other = *library.fragmentScene(2);
    // Both waypoints lie on the first lane of link 1, at 30% and 70% of its length, and the path
    // is the straight line between them.
    const auto routeOf = [this](qint64 id, RoadParticipantKind kind) {
        RoadSceneRoute route;
        route.id = id;
        route.name = QStringLiteral("路径%1").arg(id);
        route.kind = kind;
        RoadSceneWaypoint from;
        from.position = onLane(1, 0.3);
        RoadSceneWaypoint to;
        to.position = onLane(1, 0.7);
        route.waypoints = {from, to};
        route.path = {from.position, to.position};
        return route;
    };
    RoadSceneRoute ego = routeOf(EgoRoute, RoadParticipantKind::Ego);
    RoadSceneRoute background = routeOf(BackgroundRoute, RoadParticipantKind::Motor);
    // The first vehicle type of the network is used, so addFlows must have run before this point.
    background.vehicleTypeId = net.vehicleTypes().first().id;
    // Ten vehicles over seconds 1 to 60 is a flow that can run; the "as made" row depends on it,
    // and the other flow rows each spoil one part of it.
    RoadFlowInterval interval;
    interval.fromTime = 1;
    interval.toTime = 60;
    interval.vehicleCount = 10;
    background.dispatchIntervals = {interval};
    background.trigger.scriptType = int(Online::ScriptType::InteractionTtc);
    background.trigger.name = QStringLiteral("触发器1");
    background.trigger.executiveRoutingId = EgoRoute;
    RoadSceneLamp lamp;
    lamp.id = 9003;
    lamp.name = QStringLiteral("信号灯1");
    lamp.laneId = net.link(1)->lanes().first()->id();
    lamp.position = onLane(1, 0.9);
    RoadScenePedestrianRoute walkers;
    walkers.id = 9004;
    walkers.name = QStringLiteral("行人路径1");
    walkers.waypoints = {onLane(1, 0.3), onLane(1, 0.4)};
    walkers.path = walkers.waypoints;
    RoadContinuousScene continuous = library.continuousScenes().first();
    // The first continuous scene starts with fragment scene 1, which owns this ego route. The two
    // segment rows replace the id with one that scene 1 does not have as an ego route.
    continuous.segments.first().executiveRoutingId = EgoRoute;
    RoadSceneRoute otherEgo = routeOf(9005, RoadParticipantKind::Ego);

    // A reference into the list, so writing to it changes the background route directly. Appending
    // or prepending may move the list's contents, so it must not be used after those branches.
    RoadFlowInterval &flow = background.dispatchIntervals.first();
    // The change is matched by its full text against the row's name. A text that matches nothing
    // leaves the scene as made, so a new row needs its branch here with exactly the same spelling.
    if (change == QLatin1String("negative count"))
        flow.vehicleCount = -10;
    else if (change == QLatin1String("reversed times"))
        std::tie(flow.fromTime, flow.toTime) = std::make_pair(60, 1);
    else if (change == QLatin1String("unknown composition"))
        flow.compositionId = 999;
    else if (change == QLatin1String("flow on the ego route"))
        ego.dispatchIntervals = {flow};
    else if (change == QLatin1String("a billion in a second"))
        std::tie(flow.toTime, flow.vehicleCount) = std::make_pair(1, 1000000000);
    else if (change == QLatin1String("trigger on ego route 999"))
        background.trigger.executiveRoutingId = 999;
    else if (change == QLatin1String("trigger on another scene's ego route"))
        background.trigger.executiveRoutingId = otherEgo.id;
    else if (change == QLatin1String("trigger of type 99"))
        background.trigger.scriptType = 99;
    else if (change == QLatin1String("trigger TTC beyond a minute"))
        background.trigger.targetTtcSec = -500;
    else if (change == QLatin1String("trigger TTC of -5 s"))
        background.trigger.targetTtcSec = -5;
    else if (change == QLatin1String("lamp on phase 999"))
        lamp.phaseId = 999;
    else if (change == QLatin1String("lamp on lane 999"))
        lamp.laneId = 999;
    else if (change == QLatin1String("segment on ego route 999"))
        continuous.segments.first().executiveRoutingId = 999;
    else if (change == QLatin1String("segment on a motor route"))
        continuous.segments.first().executiveRoutingId = BackgroundRoute;
    else if (change == QLatin1String("overlapping intervals"))
        background.dispatchIntervals.append({59, 120, 5, 0, true});
    else if (change == QLatin1String("touching intervals"))
        background.dispatchIntervals.append({60, 120, 5, 0, true});
    else if (change == QLatin1String("touching intervals out of order"))
        background.dispatchIntervals.prepend({60, 120, 5, 0, true});
    else if (change == QLatin1String("overlapping intervals out of order"))
        background.dispatchIntervals.prepend({59, 120, 5, 0, true});
    else if (change == QLatin1String("ten in a second"))
        std::tie(flow.fromTime, flow.toTime, flow.vehicleCount) = std::make_tuple(30, 30, 10);
    // A trajectory import of the object "car-7": two points, unless the
    // change says otherwise, on the background route at the trajectory
    // level unless it names another.
    RoadRouteImport import;
    import.batchId = 1;
    import.objectId = QStringLiteral("car-7");
    import.timeline = {{0, onLane(1, 0.3), 0, 30}, {5, onLane(1, 0.7), 0, 30}};
    // Removing one of the two points leaves a timeline of one, which is below the minimum of two.
    if (change == QLatin1String("one-point import")) {
        import.timeline.removeLast();
    } else if (change == QLatin1String("imported point at 1e308")) {
        import.timeline.last().position = QPointF(1e308, 0);
    } else if (change == QLatin1String("import on the ego route")) {
        ego.import = import;
    } else if (change == QLatin1String("import on a lane-level route")) {
        background.level = RoadRouteLevel::Lane;
        background.import = import;
    }
    // Matches both "one-point import" and "imported point at 1e308". The route is set to the
    // trajectory level, where an import belongs, so the points are the only thing to report. A new
    // row with "point" in its name would also get the import.
    if (change.contains(QLatin1String("point"))) {
        background.level = RoadRouteLevel::Trajectory;
        background.import = import;
    }
    if (change.startsWith(QLatin1String("obstacle corner at"))) {
        RoadSceneObstacle obstacle;
        obstacle.id = 9006;
        obstacle.name = QStringLiteral("障碍物1");
        // 1.0000001e7 is 10000001, one metre past the bound of 10000000. The bad corner is the
        // second of three, which the expected message names as point 2.
        const qreal x = change.endsWith(QLatin1String("1e300")) ? 1e300 : 1.0000001e7;
        obstacle.polygon = {onLane(1, 0.5), QPointF(x, 0), onLane(1, 0.6)};
        scene.obstacles = {obstacle};
    }
    // No composition has the id 999. The walkers are stored only in the rows that name them, and
    // the layer rows replace this id with a real one first.
    walkers.compositionId = 999;
    // The routes are copied into the scene here, so changes to ego or background have to come
    // before this line.
    scene.routes = {ego, background};
    scene.lamps = {lamp};
    if (change == QLatin1String("walkers of composition 999"))
        scene.pedestrianRoutes = {walkers};
    if (change.startsWith(QLatin1String("walkers on a layer at"))) {
        RoadPedestrianNet &pedestrians = net.pedestrians();
        RoadPedestrianType adult;
        adult.name = QStringLiteral("成人");
        QString reason;
        // The id is read from the stored type and not from the local one, and the composition's
        // share refers to it. The walkers then get a composition that exists, so the layer's
        // height is the only thing left to report.
        const RoadPedestrianType *type = pedestrians.addType(adult, &reason);
        QVERIFY2(type, qPrintable(reason));
        RoadPedestrianComposition composition;
        composition.name = QStringLiteral("行人");
        composition.shares = {{type->id, 1}};
        const RoadPedestrianComposition *added = pedestrians.addComposition(composition, &reason);
        QVERIFY2(added, qPrintable(reason));
        walkers.compositionId = added->id;
        // The text "-1e308" also ends with "1e308", so the test has to look for the form with the
        // sign.
        const qreal height = change.endsWith(QLatin1String("-1e308")) ? -1e308 : 1e308;
        QVERIFY(pedestrians.addLayer({0, QStringLiteral("二层"), height, true, false}));
        scene.pedestrianRoutes = {walkers};
    }
    // Stored for every row, so that in the row about another scene's ego route the id 9005 does
    // exist, only not in scene 1.
    other.routes = {otherEgo};
    QString error;
    QVERIFY2(library.updateFragmentScene(scene, &error), qPrintable(error));
    QVERIFY2(library.updateFragmentScene(other, &error), qPrintable(error));
    QVERIFY2(library.updateContinuousScene(continuous, &error), qPrintable(error));
}

void TestReferenceHostEditing::sceneValuesThatCannotRunAreReported_data()
{
    QTest::addColumn<QString>("scene");
    // Empty: the value can run and nothing is said of it.
    QTest::addColumn<QString>("detail");
    // The first argument is both the row's name and the change that buildWithSceneValues applies,
    // passed on as the current data tag.
    const auto row = [](const char *change, const char *scene, const QString &detail) {
        QTest::newRow(change) << QString::fromUtf8(scene) << detail;
    };
    row("as made", "Cut-in", QString());
    row("negative count", "Cut-in", QStringLiteral("第 1 个交通流时段的数量 -10 应为 0 到 100000 的整数。"));
    // Some expected texts are only the beginning of the message; the test compares them as a
    // prefix.
    row("reversed times", "Cut-in", QStringLiteral("第 1 个交通流时段的起止秒 60—1 无效"));
    row("unknown composition", "Cut-in", QStringLiteral("第 1 个交通流时段的车型组成 999 不存在或不适用于该参与者。"));
    row("flow on the ego route", "Cut-in", QStringLiteral("主车路径没有交通流，却有 1 个交通流时段。"));
    // The interval shrinks to second 1 alone with a billion vehicles in it. Only the count is
    // expected to be reported, not the crowding as well.
    row("a billion in a second", "Cut-in", QStringLiteral("第 1 个交通流时段的数量 1000000000 应为 0 到 100000 的整数。"));
    row("trigger on ego route 999", "Cut-in", QStringLiteral("绑定的主车路径 999 不是本场景的主车路径。"));
    row("trigger on another scene's ego route", "Cut-in", QStringLiteral("绑定的主车路径 9005 不是本场景的主车路径。"));
    row("trigger of type 99", "Cut-in", QStringLiteral("触发器类型 99 不存在（只有 TTC 交互 4）。"));
    row("trigger TTC beyond a minute", "Cut-in", QStringLiteral("目标 TTC -500 s 不在 -60 到 60 秒之间。"));
    // A negative TTC is one the ego vehicle reaches first.
    row("trigger TTC of -5 s", "Cut-in", QString());
    row("lamp on phase 999", "Cut-in", QStringLiteral("绑定的相位 999 不在场景运行的信号方案中。"));
    row("lamp on lane 999", "Cut-in", QStringLiteral("所在的车道 999 已不在路网中。"));
    row("segment on ego route 999", "Morning commute", QStringLiteral("第 1 个片段的主车路径 999 不是片段式场景“Cut-in”的主车路径。"));
    row("segment on a motor route", "Morning commute",
        QStringLiteral("第 1 个片段的主车路径 9002 不是片段式场景“Cut-in”的主车路径。"));
    row("walkers of composition 999", "Cut-in", QStringLiteral("行人组成 999 已不在路网中或没有行人类型。"));
    // 59 lies before the first interval's end at 60, so the two overlap. Starting at 60 only
    // touches it, which is allowed.
    row("overlapping intervals", "Cut-in", QStringLiteral("第 2 个交通流时段（59—120 秒）与前一时段（1—60 秒）重叠。"));
    row("touching intervals", "Cut-in", QString());
    row("touching intervals out of order", "Cut-in", QString());
    // The later interval is listed first here. The message numbers it by its place in the list,
    // which is 1, but compares it with the one before it in time, 1 to 60.
    row("overlapping intervals out of order", "Cut-in",
        QStringLiteral("第 1 个交通流时段（59—120 秒）与前一时段（1—60 秒）重叠。"));
    // Just past the bound: printed with every digit, not as the bound.
    row("obstacle corner at 1.0000001e7", "Cut-in",
        QStringLiteral("第 2 个点（10000001, 0）超出路网可表示的范围（±10000000 m）。"));
    row("walkers on a layer at 1e308", "Cut-in",
        QStringLiteral("行人层“二层”的高度 1e+308 m 超出路网可表示的范围（±10000000 m）。"));
    row("walkers on a layer at -1e308", "Cut-in",
        QStringLiteral("行人层“二层”的高度 -1e+308 m 超出路网可表示的范围（±10000000 m）。"));
    row("obstacle corner at 1e300", "Cut-in", QStringLiteral("第 2 个点（1e+300, 0）超出路网可表示的范围（±10000000 m）。"));
    // From 30 to 30 counts as one second, so ten vehicles are more than one per second. This is
    // the one row whose issue is a warning.
    row("ten in a second", "Cut-in",
        QStringLiteral("第 1 个交通流时段在 1 秒内（30—30 秒）发出 10 辆车，多于每秒一辆，车辆将在入口排队。"));
    row("one-point import", "Cut-in", QStringLiteral("导入的轨迹“car-7”只有 1 个点，至少需要两个点。"));
    row("imported point at 1e308", "Cut-in",
        QStringLiteral("导入轨迹“car-7”的第 2 个点（1e+308, 0）超出路网可表示的范围（±10000000 m）。"));
    row("import on the ego route", "Cut-in", QStringLiteral("主车路径带有导入的轨迹“car-7”（2 个点），主车不按导入轨迹行驶。"));
    row("import on a lane-level route", "Cut-in",
        QStringLiteral("车道级路径带有导入的轨迹“car-7”（2 个点），只有轨迹级路径按导入轨迹行驶。"));
}

// Scene values that name nothing or cannot run open, so that they can be
// mended, and the check before a run reports each as an error naming the
// scene and the value (vehicles crowded into an interval as a warning);
// values that can run are not reported.
void TestReferenceHostEditing::sceneValuesThatCannotRunAreReported()
{
    QFETCH(QString, scene);
    QFETCH(QString, detail);
    TROVA_NET::RoadNet net;
    buildWithSceneValues(QTest::currentDataTag(), net);
    // A QVERIFY that fails inside the helper returns only from the helper. Without this test the
    // row would go on with a network that is half built.
    if (QTest::currentTestFailed())
        return;
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::save(net, mPath, &error), qPrintable(error));
    Host host;
    QVERIFY(open(host));
    const QVariantMap checked =
        data(host.run(Command::SceneValidate, {{Payload::Scope, ValidationScope::NetworkDependencies}}));
    // The sample's routes and walkers are placed by hand: only these kinds
    // of issue are this test's.
    const QStringList theirs{"flow",         "type",        "ego",     "ttc",         "phase",
                             "lane",         "overlap",     "crowded", "importOnEgo", "importOnLevel",
                             "importPoints", "importReach", "reach",   "layerHeight"};
    // Gathers the matching texts over all affected scenes, so an unexpected second issue in
    // another scene also makes the row fail.
    QStringList found;
    for (const QVariant &item : value(checked, Validation::AffectedScenes).toList()) {
        for (const QVariant &issue : value(item.toMap(), Validation::Issues).toList()) {
            const QVariantMap map = issue.toMap();
            // The kind is the last part of the key, after the final "|". A key ending in "|flow"
            // gives "flow".
            const QString kind = value(map, Validation::IssueKey).toString().section(QLatin1Char('|'), -1);
            const QString text = value(map, Validation::Detail).toString();
            // The kind "unknown" is wider than this test, so it counts only when its text is about
            // a pedestrian composition.
            if (!theirs.contains(kind) && !(kind == QLatin1String("unknown") && text.contains(QStringLiteral("行人组成"))))
                continue;
            // Vehicles crowded into an interval still run: they queue.
            QCOMPARE(value(map, Validation::Severity).toString(),
                     QString(kind == QLatin1String("crowded") ? ValidationSeverity::Warning : ValidationSeverity::Error));
            // The message has to begin with the scene's name. For the segment rows that is the
            // continuous scene "Morning commute", not the fragment it runs.
            QVERIFY2(value(map, Validation::Message).toString().startsWith(scene), qPrintable(value(map, Validation::Message).toString()));
            found << text;
        }
    }
    // A row with a detail needs exactly one issue, so a bad value that is reported twice, or that
    // sets off a second report, fails as well.
    if (detail.isEmpty())
        QCOMPARE(found, QStringList());
    else
        QVERIFY2(found.size() == 1 && found.first().startsWith(detail), qPrintable(found.join(QLatin1Char('\n'))));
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
    // A phase id of 0 means the lamp is not bound. A lamp whose map lacks the key also reads as 0,
    // since an empty QVariant converts to that.
    for (const QVariant &lamp : value(data(plan), SignalPlan::Lamps).toList())
        QCOMPARE(lamp.toMap().value(QLatin1String(SignalControl::PhaseId)).toLongLong(), 0);
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so its moc file has to be
// included at the end; without it the class's meta-object code would be missing when linking.
QTEST_MAIN(TestReferenceHostEditing)
#include "tst_referencehostediting.moc"
