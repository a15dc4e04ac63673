/*
 * Sends scene library, history and settings commands to a reference host and compares the result
 * with an expected picture of the library. That picture is a list of indented lines, rebuilt from
 * the flat folder, scene and placement lists of a snapshot, so a whole tree can be checked with
 * one comparison. The sample network is written anew before each test or data row, and each test
 * opens it in its own host. The data-driven tests send one command per row and then look at the
 * answer, the history and the library together; the others follow longer sequences in which the
 * order of saving, undoing and reopening is what is being checked.
 */
#include "ReferenceHostWindow.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TrovaAutoHostProtocol.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// The reference host's scene library, undo history and settings, as the
// workbench's commands reach them: real networks in .trova files.

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;

namespace {

// The two scene types as they stand in payloads and in the snapshot's items; folders, placements
// and scene lists are told apart by these words.
const QString Fragment = QStringLiteral("fragment");
const QString Continuous = QStringLiteral("continuous");

// The sample library: fragment folders 1 "Junctions" (root) and 2 "Left
// turns" (in 1); continuous folder 3 "Commutes"; fragment scenes 1 "Cut-in"
// and 2 "Emergency brake" (root), 3 "Pedestrian crossing" (in 1), 4 "Left
// turn with oncoming traffic" and 5 "Unprotected left turn" (in 2);
// continuous scenes 1 "Morning commute" (in 3; fragments 1, 4) and 2
// "Endless city loop" (root; fragments 3, 4, 1).
const QStringList SampleFragments{"[Junctions]",
                                  "  [Left turns]",
                                  "    Left turn with oncoming traffic",
                                  "    Unprotected left turn",
                                  "  Pedestrian crossing",
                                  "Cut-in",
                                  "Emergency brake"};

// The library of a full snapshot as lines: each folder ("[name]") with its
// folders and then its scenes, by position, indented by depth.
void addOutline(const QVariantMap &snapshot, const QString &type, qint64 parent, int depth, QStringList &lines)
{
    // Folders point to their parents and not to their children, so each level searches the
    // complete list for its own parent id and then calls itself for every folder found. A depth of
    // 2 indents by four spaces.
    const QString indent(depth * 2, QLatin1Char(' '));
    QList<QVariantMap> folders;
    for (const QVariant &item : value(snapshot, Snapshot::SceneFolderItems).toList()) {
        const QVariantMap folder = item.toMap();
        if (value(folder, SceneLibraryItem::SceneType) == type
            && value(folder, SceneLibraryItem::ParentFolderId).toLongLong() == parent)
            folders.append(folder);
    }
    // Compares positions among siblings. Folders and scenes are collected and sorted apart, so a
    // folder at position 0 and a scene at position 0 under one parent do not compete. The sort is
    // not stable, so siblings need distinct positions for a fixed outline.
    const auto byOrder = [](const QVariantMap &a, const QVariantMap &b) {
        return value(a, SceneLibraryItem::OrderIndex).toInt() < value(b, SceneLibraryItem::OrderIndex).toInt();
    };
    std::sort(folders.begin(), folders.end(), byOrder);
    for (const QVariantMap &folder : folders) {
        lines << indent + QStringLiteral("[%1]").arg(value(folder, SceneLibraryItem::Name).toString());
        // The folder's whole content is written before the next folder, and one level deeper. The
        // scenes of the current level follow only after all its folders.
        addOutline(snapshot, type, value(folder, SceneLibraryItem::RawId).toLongLong(), depth + 1, lines);
    }
    // A placement carries just the id of its scene, so the names are looked up in the scene list.
    // That list must be the one of the same type: fragment scene 1 is "Cut-in", while continuous
    // scene 1 is "Morning commute".
    QHash<qint64, QString> names;
    const char *list = type == Continuous ? Snapshot::ContinuousSceneItems : Snapshot::FragmentSceneItems;
    for (const QVariant &item : value(snapshot, list).toList())
        names.insert(value(item.toMap(), SceneLibraryItem::RawId).toLongLong(),
                     value(item.toMap(), SceneLibraryItem::Name).toString());
    QList<QVariantMap> scenes;
    for (const QVariant &item : value(snapshot, Snapshot::ScenePlacementItems).toList()) {
        const QVariantMap placement = item.toMap();
        if (value(placement, SceneLibraryItem::SceneType) == type
            && value(placement, SceneLibraryItem::FolderId).toLongLong() == parent)
            scenes.append(placement);
    }
    std::sort(scenes.begin(), scenes.end(), byOrder);
    // A placement whose scene is not in the list would give a line without a name, so a leftover
    // placement makes the comparison fail instead of passing unseen.
    for (const QVariantMap &scene : scenes)
        lines << indent + names.value(value(scene, SceneLibraryItem::SceneId).toLongLong());
}

// Starts at parent 0, the root. Folder ids begin at 1, so 0 cannot be mistaken for a folder.
QStringList outline(const QVariantMap &snapshot, const QString &type = Fragment)
{
    QStringList lines;
    addOutline(snapshot, type, 0, 0, lines);
    return lines;
}

// A parent of 0 puts the folder at the root.
QVariantMap folderCreate(const QString &type, const QString &name, qint64 parent)
{
    return {{Payload::SceneType, type}, {Payload::Name, name}, {Payload::ParentFolderId, parent}};
}

QVariantMap folderMove(qint64 id, qint64 parent, int index)
{
    return {{Payload::FolderId, id}, {Payload::ParentFolderId, parent}, {Payload::TargetIndex, index}};
}

// The index is the position in the target folder once the scene has been taken out of its old
// place. With "Cut-in" at 0 and "Emergency brake" at 1, moving "Cut-in" to 1 puts it last; counted
// before the removal, the same index would change nothing.
QVariantMap sceneMove(const QString &type, qint64 id, qint64 folder, int index)
{
    return {
        {Payload::SceneType, type}, {Payload::SceneId, id}, {Payload::FolderId, folder}, {Payload::TargetIndex, index}};
}

QVariantMap scene(qint64 id, const QString &name = QString())
{
    QVariantMap payload{{Payload::SceneId, id}};
    // Tests for null and not for empty: the default leaves the key out, as a removal needs, while
    // an empty name given on purpose would still be sent.
    if (!name.isNull())
        payload.insert(Payload::Name, name);
    return payload;
}

// One entry of a duplication's selection. The kind decides which id key is read. A scene entry
// does not say whether it is a fragment or a continuous scene; that comes from the scene type
// beside the list.
QVariantMap folderItem(qint64 id)
{
    return {{Payload::SelectionType, SelectionType::Folder}, {Payload::FolderId, id}};
}

QVariantMap sceneItem(qint64 id)
{
    return {{Payload::SelectionType, SelectionType::Scene}, {Payload::SceneId, id}};
}

} // namespace

// Each test owns its Host, and what the tests share is the temporary folder and the path that init
// sets. A test may therefore undo, overwrite or even delete its file without touching another
// test.
class TestReferenceHostLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void libraryEdits_data();
    void libraryEdits();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void transactionIsOneStep();
    void settingsTravelWithTheHistory();
    void sceneListIsWrittenIntoTheFile();
    void failedSceneListWriteLeavesTheFile();
    void unsavedNetworkKeepsItsSceneList();
    void displayOptions();
    void runSettings_data();
    void runSettings();

private:
    // Opens a copy of the sample network with its library.
    bool open(Host &host);

    QTemporaryDir mDir;
    QString mPath;
};

void TestReferenceHostLibrary::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Has to happen before the first Host is made, so that logs are written below the temporary
    // folder.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
}

// Runs before each row of a data-driven test too. The network is built from scratch every time,
// and rows of one test overwrite the same path because the function's name is all that goes into
// it.
void TestReferenceHostLibrary::init()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    TROVA_NET::RoadNetSamples::addSceneLibrary(net);
    mPath = mDir.filePath(QStringLiteral("%1.trova").arg(QTest::currentTestFunction()));
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::save(net, mPath, &error), qPrintable(error));
}

// Works on the path of the running test, so a second host opened in the same test reads what the
// first one has saved by then.
bool TestReferenceHostLibrary::open(Host &host)
{
    return succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mPath}}));
}

// Each change is one step: the library changes as the host's rules say,
// the answer carries the history, and one undo takes the change back.
void TestReferenceHostLibrary::libraryEdits_data()
{
    // The command constants are plain character strings, which Qt Test stores as QString when they
    // are streamed into a row; the column has to be declared with that type.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("library");

    // The blanks around the name are gone in the result. The new folder comes after the existing
    // folder of the root, yet before the root's scenes, because the outline writes folders first.
    QTest::newRow("create folder, name trimmed")
        << Command::SceneLibraryFolderCreate << folderCreate(Fragment, "  Merges ", 0) << Fragment
        << QStringList{"[Junctions]",
                       "  [Left turns]",
                       "    Left turn with oncoming traffic",
                       "    Unprotected left turn",
                       "  Pedestrian crossing",
                       "[Merges]",
                       "Cut-in",
                       "Emergency brake"};
    // The new folder has the same name as the folder it is put into. That is allowed, since names
    // have to differ only among folders with the same parent.
    QTest::newRow("create folder inside a folder")
        << Command::SceneLibraryFolderCreate << folderCreate(Fragment, "Left turns", 2) << Fragment
        << QStringList{"[Junctions]",
                       "  [Left turns]",
                       "    [Left turns]",
                       "    Left turn with oncoming traffic",
                       "    Unprotected left turn",
                       "  Pedestrian crossing",
                       "Cut-in",
                       "Emergency brake"};
    QTest::newRow("rename folder") << Command::SceneLibraryFolderRename
                                   << QVariantMap{{Payload::FolderId, 2}, {Payload::Name, "Turns"}} << Fragment
                                   << QStringList{"[Junctions]",
                                                  "  [Turns]",
                                                  "    Left turn with oncoming traffic",
                                                  "    Unprotected left turn",
                                                  "  Pedestrian crossing",
                                                  "Cut-in",
                                                  "Emergency brake"};
    // The folder takes its two scenes along, and index 0 puts it before "Junctions".
    QTest::newRow("move folder to the root, first")
        << Command::SceneLibraryFolderMove << folderMove(2, 0, 0) << Fragment
        << QStringList{"[Left turns]",
                       "  Left turn with oncoming traffic",
                       "  Unprotected left turn",
                       "[Junctions]",
                       "  Pedestrian crossing",
                       "Cut-in",
                       "Emergency brake"};
    // The largest 32-bit index is not an error: it is cut to the number of siblings, so the folder
    // ends up last.
    QTest::newRow("move folder beyond the end") << Command::SceneLibraryFolderMove << folderMove(2, 0, 2147483647)
                                                << Fragment << QStringList{"[Junctions]",
                                                                           "  Pedestrian crossing",
                                                                           "[Left turns]",
                                                                           "  Left turn with oncoming traffic",
                                                                           "  Unprotected left turn",
                                                                           "Cut-in",
                                                                           "Emergency brake"};
    // Removing a folder does not remove what is in it. Its subfolder "Left turns" moves to the
    // root with its scenes, and its own scene "Pedestrian crossing" is added behind the two scenes
    // already there.
    QTest::newRow("remove folder: its content moves up")
        << Command::SceneLibraryFolderRemove << QVariantMap{{Payload::FolderId, 1}} << Fragment
        << QStringList{"[Left turns]",
                       "  Left turn with oncoming traffic",
                       "  Unprotected left turn",
                       "Cut-in",
                       "Emergency brake",
                       "Pedestrian crossing"};
    QTest::newRow("move scene into a folder, first")
        << Command::SceneLibrarySceneMove << sceneMove(Fragment, 2, 2, 0) << Fragment
        << QStringList{"[Junctions]",
                       "  [Left turns]",
                       "    Emergency brake",
                       "    Left turn with oncoming traffic",
                       "    Unprotected left turn",
                       "  Pedestrian crossing",
                       "Cut-in"};
    // Index 1 counts the places after "Cut-in" has been lifted out: "Emergency brake" then holds 0
    // and "Cut-in" lands behind it.
    QTest::newRow("move scene within its folder")
        << Command::SceneLibrarySceneMove << sceneMove(Fragment, 1, 0, 1) << Fragment
        << QStringList{"[Junctions]",
                       "  [Left turns]",
                       "    Left turn with oncoming traffic",
                       "    Unprotected left turn",
                       "  Pedestrian crossing",
                       "Emergency brake",
                       "Cut-in"};
    QTest::newRow("rename scene") << Command::SceneRename << scene(1, " Cut in ") << Fragment
                                  << QStringList{"[Junctions]",
                                                 "  [Left turns]",
                                                 "    Left turn with oncoming traffic",
                                                 "    Unprotected left turn",
                                                 "  Pedestrian crossing",
                                                 "Cut in",
                                                 "Emergency brake"};
    // Scene 2 can go because no continuous scene runs it. Scene 1 could not, as the refusals below
    // show.
    QTest::newRow("remove scene") << Command::SceneRemove << scene(2) << Fragment
                                  << QStringList{"[Junctions]",
                                                 "  [Left turns]",
                                                 "    Left turn with oncoming traffic",
                                                 "    Unprotected left turn",
                                                 "  Pedestrian crossing",
                                                 "Cut-in"};
    // The copied folder brings copies of its scenes, and these get the suffix as well as the
    // folder itself. The copies land in folder 1 behind what is there, while the originals stay
    // where they were.
    QTest::newRow("duplicate folder and scene into a folder")
        << Command::SceneLibrarySelectionDuplicate
        << QVariantMap{{Payload::SceneType, Fragment},
                       {Payload::Selections, QVariantList{folderItem(2), sceneItem(1)}},
                       {Payload::TargetFolderId, 1}}
        << Fragment
        << QStringList{"[Junctions]",
                       "  [Left turns]",
                       "    Left turn with oncoming traffic",
                       "    Unprotected left turn",
                       "  [Left turns 副本]",
                       "    Left turn with oncoming traffic 副本",
                       "    Unprotected left turn 副本",
                       "  Pedestrian crossing",
                       "  Cut-in 副本",
                       "Cut-in",
                       "Emergency brake"};
    // The short form names a single object without a list and without a target folder. The copy
    // goes directly behind its source, ahead of "Emergency brake", and not to the end.
    QTest::newRow("duplicate one scene beside itself") << Command::SceneLibrarySelectionDuplicate
                                                       << QVariantMap{{Payload::SceneType, Fragment},
                                                                      {Payload::SelectionType, SelectionType::Scene},
                                                                      {Payload::SceneId, 1}}
                                                       << Fragment
                                                       << QStringList{"[Junctions]",
                                                                      "  [Left turns]",
                                                                      "    Left turn with oncoming traffic",
                                                                      "    Unprotected left turn",
                                                                      "  Pedestrian crossing",
                                                                      "Cut-in",
                                                                      "Cut-in 副本",
                                                                      "Emergency brake"};
    QTest::newRow("rename continuous scene") << Command::ContinuousRename << scene(2, "City loop") << Continuous
                                             << QStringList{"[Commutes]", "  Morning commute", "City loop"};
    // The folder "Commutes" stays in the library although its only scene is gone.
    QTest::newRow("remove continuous scene")
        << Command::ContinuousRemove << scene(1) << Continuous << QStringList{"[Commutes]", "Endless city loop"};
}

void TestReferenceHostLibrary::libraryEdits()
{
    QFETCH(QString, command);
    QFETCH(QVariantMap, payload);
    QFETCH(QString, type);
    QFETCH(QStringList, library);

    Host host;
    QVERIFY(open(host));
    const QVariantMap before = host.snapshot();
    // Checks the starting point first. If the sample library changes, this line fails, and not the
    // expected outlines of all the rows.
    QCOMPARE(outline(before), SampleFragments);
    // The command is a QString from the data table, so it goes directly to the window's entry
    // point instead of through the helper that takes the command constants.
    const QVariantMap answer = host.window.trovaAutoWorkspaceCommand(command, payload);
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    QVERIFY(value(answer, Answer::RefreshSnapshot).toBool());
    const QVariantMap history = value(value(answer, Answer::Data).toMap(), AnswerData::History).toMap();
    QVERIFY(value(history, History::CanUndo).toBool());
    QVERIFY(value(history, History::Dirty).toBool());
    QVERIFY(value(history, History::UndoLabel).toString().startsWith(QStringLiteral("撤销：")));
    QCOMPARE(outline(host.snapshot(), type), library);
    // The history sent with the answer must equal the one asked for afterwards, because the
    // workbench may use the first without asking again.
    QCOMPARE(host.history(), history);

    // A second copy of the same gets the next copy name.
    if (command == QLatin1String(Command::SceneLibrarySelectionDuplicate) && !payload.contains(Payload::Selections)) {
        // Only the row in the short form comes here. The extra copy is undone at once, so the
        // checks below again find exactly one step to take back.
        QVERIFY(succeeded(host.run(Command::SceneLibrarySelectionDuplicate, payload)));
        QVERIFY(outline(host.snapshot()).contains(QStringLiteral("Cut-in 副本 2")));
        QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    }

    const QVariantMap undo = host.run(Command::HistoryUndo);
    QVERIFY2(succeeded(undo), qPrintable(message(undo)));
    QCOMPARE(outline(host.snapshot(), type), outline(before, type));
    // Also compares the continuous scenes, so that an edit to the fragment library cannot leave a
    // trace in the other half.
    QCOMPARE(outline(host.snapshot(), Continuous), outline(before, Continuous));
    // One undo leads back to the state in the file, so the network counts as unchanged. Nothing is
    // left to undo either, which shows that opening a network is not a step.
    QVERIFY(!value(host.history(), History::Dirty).toBool());
    QVERIFY(!value(host.history(), History::CanUndo).toBool());
    QVERIFY(succeeded(host.run(Command::HistoryRedo)));
    QCOMPARE(outline(host.snapshot(), type), library);
}

// A refused command leaves the network and the history as they were.
void TestReferenceHostLibrary::refusalsChangeNothing_data()
{
    // The last column is compared word for word, including the quoted names and ids, so a changed
    // wording in the host has to be changed here too.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty name") << Command::SceneLibraryFolderCreate << folderCreate(Fragment, "   ", 0)
                                << "名称不能为空。";
    // 65 characters, one more than the limit of 64.
    QTest::newRow("name too long") << Command::SceneLibraryFolderCreate
                                   << folderCreate(Fragment, QString(65, QChar(0x540d)), 0)
                                   << "名称不能超过 64 个字符。";
    // The break stands inside the name, where trimming does not reach it, so the check for control
    // characters has to catch it.
    QTest::newRow("line break in a name")
        << Command::SceneLibraryFolderRename << QVariantMap{{Payload::FolderId, 1}, {Payload::Name, "a\nb"}}
        << "名称不能包含换行或其他控制字符。";
    QTest::newRow("folder name taken beside it")
        << Command::SceneLibraryFolderCreate << folderCreate(Fragment, "Junctions", 0)
        << "同一位置已有名为“Junctions”的文件夹。";
    QTest::newRow("scene name taken") << Command::SceneRename << scene(1, "Emergency brake")
                                      << "已有名为“Emergency brake”的片段式场景。";
    QTest::newRow("unknown scene type") << Command::SceneLibraryFolderCreate << folderCreate("mixed", "x", 0)
                                        << "未知的场景类型：“mixed”。";
    // Text must not be read as the number 0, which would mean the root. The id is refused and
    // quoted as it was sent.
    QTest::newRow("id that is no number")
        << Command::SceneLibraryFolderRemove << QVariantMap{{Payload::FolderId, "one"}}
        << "folderId 不是有效的标识：“one”。";
    QTest::newRow("unknown folder") << Command::SceneLibraryFolderRename
                                    << QVariantMap{{Payload::FolderId, 9}, {Payload::Name, "x"}}
                                    << "场景文件夹 9 不存在。";
    // Folder 2 lies in folder 1. Moving 1 into 2 would make each the parent of the other and cut
    // both off from the root, so an outline starting there would no longer reach them.
    QTest::newRow("folder into its own child") << Command::SceneLibraryFolderMove << folderMove(1, 2, 0)
                                               << "不能把文件夹“Junctions”移入它自己或它里面的文件夹。";
    // Folders of both types share one series of ids, so 3 is a real folder. It is refused for what
    // it holds, not because it is unknown.
    QTest::newRow("folder into a continuous folder") << Command::SceneLibraryFolderMove << folderMove(2, 3, 0)
                                                     << "文件夹“Commutes”存放连续场景，不能放入片段式场景。";
    QTest::newRow("scene into a continuous folder") << Command::SceneLibrarySceneMove << sceneMove(Fragment, 1, 3, 0)
                                                    << "文件夹“Commutes”存放连续场景，不能放入片段式场景。";
    // Continuous scene 1 runs fragments 1 and 4. Deleting fragment 1 would leave it with a
    // reference to nothing, so the reason names the scene that still needs it.
    QTest::newRow("fragment a continuous scene runs")
        << Command::SceneRemove << scene(1) << "片段式场景“Cut-in”被连续场景“Morning commute”使用，不能删除。";
    QTest::newRow("unknown continuous scene") << Command::ContinuousRemove << scene(7) << "连续场景 7 不存在。";
    QTest::newRow("copy of an unknown kind")
        << Command::SceneLibrarySelectionDuplicate
        << QVariantMap{{Payload::SceneType, Fragment}, {Payload::Selections, QVariantList{QVariantMap{}}}}
        << "未知的复制对象类型：“”。";
    QTest::newRow("copy of a folder of the other type")
        << Command::SceneLibrarySelectionDuplicate
        << QVariantMap{{Payload::SceneType, Fragment}, {Payload::Selections, QVariantList{folderItem(3)}}}
        << "场景文件夹 3 不存放片段式场景。";
    // The first selection could be copied and the second could not. The whole command has to be
    // refused, and the comparison of the lists shows whether a copy of scene 1 was left behind.
    QTest::newRow("copy of a scene that is gone after a good one")
        << Command::SceneLibrarySelectionDuplicate
        << QVariantMap{{Payload::SceneType, Fragment}, {Payload::Selections, QVariantList{sceneItem(1), sceneItem(99)}}}
        << "片段式场景 99 不存在。";
}

void TestReferenceHostLibrary::refusalsChangeNothing()
{
    QFETCH(QString, command);
    QFETCH(QVariantMap, payload);
    QFETCH(QString, message);

    Host host;
    QVERIFY(open(host));
    const QVariantMap before = host.snapshot();
    const QVariantMap answer = host.window.trovaAutoWorkspaceCommand(command, payload);
    QVERIFY(!succeeded(answer));
    // The fetched column hides the helper of the same name, so the helper is called with a leading
    // "::".
    QCOMPARE(::message(answer), message);
    const QVariantMap after = host.snapshot();
    // Compares the four library lists and the history, not the complete snapshot: these are what a
    // refused library command could have altered.
    for (const char *list : {Snapshot::SceneFolderItems, Snapshot::ScenePlacementItems, Snapshot::FragmentSceneItems,
                             Snapshot::ContinuousSceneItems, Snapshot::AutoHistory})
        QCOMPARE(value(after, list), value(before, list));
}

// Every change between begin and end is one step; undo and redo are
// refused while the transaction is open.
void TestReferenceHostLibrary::transactionIsOneStep()
{
    Host host;
    QVERIFY(open(host));
    // An end without a begin is refused, so a stray call cannot close or record anything.
    QVERIFY(!succeeded(host.run(Command::HistoryTransactionEnd)));
    // The blanks around the label are trimmed before it is stored, as the next message and the
    // undo label further down show. The second begin is refused because transactions do not nest.
    QVERIFY(succeeded(host.run(Command::HistoryTransactionBegin, {{Payload::Label, " 批量删除场景与文件夹 "}})));
    QCOMPARE(message(host.run(Command::HistoryTransactionBegin, {{Payload::Label, "again"}})),
             QStringLiteral("历史事务“批量删除场景与文件夹”尚未结束，不能开始新的事务。"));
    const QVariantMap removal = host.run(Command::SceneRemove, scene(2));
    QVERIFY(succeeded(removal));
    // The workbench reads the library once, when the transaction ends.
    QVERIFY(!value(removal, Answer::RefreshSnapshot).toBool());
    // The content moves up twice. Folder 2's scenes first join "Pedestrian crossing" in folder 1,
    // behind it; then all three join "Cut-in" at the root. That gives the order expected below,
    // and removing folder 1 first would give another.
    QVERIFY(succeeded(host.run(Command::SceneLibraryFolderRemove, {{Payload::FolderId, 2}})));
    QVERIFY(succeeded(host.run(Command::SceneLibraryFolderRemove, {{Payload::FolderId, 1}})));
    QCOMPARE(message(host.run(Command::HistoryUndo)),
             QStringLiteral("历史事务“批量删除场景与文件夹”进行中，不能撤销。"));
    // Three changes have been made, yet none can be undone on its own until the transaction ends.
    QVERIFY(!value(host.history(), History::CanUndo).toBool());
    const QVariantMap end = host.run(Command::HistoryTransactionEnd);
    QVERIFY(succeeded(end));
    QVERIFY(value(end, Answer::RefreshSnapshot).toBool());
    const QStringList removed{"Cut-in", "Pedestrian crossing", "Left turn with oncoming traffic",
                              "Unprotected left turn"};
    QCOMPARE(outline(host.snapshot()), removed);
    QCOMPARE(value(host.history(), History::UndoLabel).toString(), QStringLiteral("撤销：批量删除场景与文件夹"));

    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(outline(host.snapshot()), SampleFragments);
    // A single undo restored the scene and both folders, and no further step is left: the three
    // removals became one.
    QVERIFY(!value(host.history(), History::CanUndo).toBool());
    QCOMPARE(value(host.history(), History::RedoLabel).toString(), QStringLiteral("重做：批量删除场景与文件夹"));
    QVERIFY(succeeded(host.run(Command::HistoryRedo)));
    QCOMPARE(outline(host.snapshot()), removed);

    // A transaction that changed nothing leaves no step.
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    // At this point a step is waiting to be redone. Recording a new step would discard it, so its
    // survival proves that the empty transaction recorded nothing.
    QVERIFY(succeeded(host.run(Command::HistoryTransactionBegin, {{Payload::Label, "nothing"}})));
    QVERIFY(succeeded(host.run(Command::HistoryTransactionEnd)));
    QVERIFY(!value(host.history(), History::CanUndo).toBool());
    QVERIFY(value(host.history(), History::CanRedo).toBool());
}

// A workbench setting recorded with the history comes back with undo (as
// it was before) and redo (as it was after); in a transaction, undo hands
// the earliest values last, so they are the ones that stay.
void TestReferenceHostLibrary::settingsTravelWithTheHistory()
{
    Host host;
    QVERIFY(open(host));
    // The three weights of each set used here add up to 100, for example 30 + 40 + 30.
    const auto weights = [](int efficiency, int safety, int comfort) {
        return QVariantMap{{UiConfig::EfficiencyWeight, efficiency},
                           {UiConfig::SafetyWeight, safety},
                           {UiConfig::ComfortWeight, comfort}};
    };
    const auto record = [&](const QVariantMap &before, const QVariantMap &after) {
        return host.run(Command::HistoryRecordUiConfig, {{Payload::ConfigKey, UiConfig::EvaluationWeights},
                                                         {Payload::Label, "评价规则权重"},
                                                         {Payload::Before, before},
                                                         {Payload::After, after}});
    };
    // An undo or redo answers with a list, because one step can hold several recorded settings.
    const auto states = [](const QVariantMap &answer) {
        return value(value(answer, Answer::Data).toMap(), AnswerData::UiConfigStates).toList();
    };
    // Builds the entry expected back: the recorded values with the key of the setting added to the
    // same map.
    const auto state = [&](const QVariantMap &values) {
        QVariantMap entry = values;
        entry.insert(Payload::ConfigKey, UiConfig::EvaluationWeights);
        return QVariant(entry);
    };

    QVERIFY(succeeded(record(weights(30, 40, 30), weights(20, 50, 30))));
    // The step can be undone but does not make the network differ from its file, since a workbench
    // setting is not part of the network.
    QVERIFY(!value(host.history(), History::Dirty).toBool());
    QCOMPARE(states(host.run(Command::HistoryUndo)), QVariantList{state(weights(30, 40, 30))});
    QCOMPARE(states(host.run(Command::HistoryRedo)), QVariantList{state(weights(20, 50, 30))});

    QVERIFY(succeeded(host.run(Command::HistoryTransactionBegin, {{Payload::Label, "评价规则"}})));
    QVERIFY(succeeded(record(weights(20, 50, 30), weights(10, 60, 30))));
    QVERIFY(succeeded(record(weights(10, 60, 30), weights(10, 10, 80))));
    QVERIFY(succeeded(host.run(Command::HistoryTransactionEnd)));
    // The undo runs backwards through the transaction: first the state before the second record,
    // 10/60/30, then the one before the first, 20/50/30. Applied in that order the setting ends at
    // 20/50/30, its value before the transaction. The extra brackets keep the macro from splitting
    // the list at its comma.
    QCOMPARE(states(host.run(Command::HistoryUndo)),
             (QVariantList{state(weights(10, 60, 30)), state(weights(20, 50, 30))}));

    // The value before is a number and the value after is absent. Both have to be maps, so nothing
    // is recorded.
    QCOMPARE(message(host.run(Command::HistoryRecordUiConfig, {{Payload::ConfigKey, "x"}, {Payload::Before, 1}})),
             QStringLiteral("软件配置“x”的修改前后值必须是映射。"));
}

// The scene list goes into the network's file at once; the network is
// clean again, until an undo makes it differ from the file.
void TestReferenceHostLibrary::sceneListIsWrittenIntoTheFile()
{
    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::SceneLibraryFolderCreate, folderCreate(Fragment, "Merges", 1))));
    QVERIFY(succeeded(host.run(Command::SceneRename, scene(2, "Hard brake"))));
    QVERIFY(value(host.history(), History::Dirty).toBool());
    const QVariantMap save = host.run(Command::FileSaveSceneList);
    QVERIFY2(succeeded(save), qPrintable(message(save)));
    QVERIFY(!value(host.history(), History::Dirty).toBool());

    const QStringList changed = outline(host.snapshot());
    {
        // A second host reads the file while the first is still open; the block ends it before the
        // test goes on with the first.
        Host reopened;
        QVERIFY(open(reopened));
        QCOMPARE(outline(reopened.snapshot()), changed);
    }

    // The undo is not in the file until the network is saved.
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QVERIFY(value(host.history(), History::Dirty).toBool());
    const QVariantMap saved = host.run(Command::FileSaveNet);
    QVERIFY(succeeded(saved));
    QVERIFY(!value(value(value(saved, Answer::Data).toMap(), AnswerData::History).toMap(), History::Dirty).toBool());
    Host reopened;
    QVERIFY(open(reopened));
    QCOMPARE(outline(reopened.snapshot()), outline(host.snapshot()));
    // The old name of scene 2 is back in the file. The folder "Merges" stays, as only the last of
    // the two steps was undone.
    QVERIFY(outline(reopened.snapshot()).contains(QStringLiteral("Emergency brake")));
}

void TestReferenceHostLibrary::failedSceneListWriteLeavesTheFile()
{
    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::SceneRemove, scene(2))));
    // The file's place is taken by a folder: nothing can be written there.
    QVERIFY(QFile::remove(mPath));
    // A folder of the same name makes the write fail on the file system's side, without any change
    // to the host. The file has to be removed first, or the folder could not be made.
    QVERIFY(QDir().mkdir(mPath));
    const QVariantMap save = host.run(Command::FileSaveSceneList);
    QVERIFY(!succeeded(save));
    // Compares just the beginning, since the rest of the message is the cause of the failure and
    // may vary.
    QVERIFY2(message(save).startsWith(QStringLiteral("场景列表未能写入路网文件：")), qPrintable(message(save)));
    // The failed write must not mark the network as saved, and what lies at the path must still be
    // the folder, not something put in its place.
    QVERIFY(value(host.history(), History::Dirty).toBool());
    QVERIFY(QFileInfo(mPath).isDir());
    // Rolled back and dropped: nothing is left to redo.
    const QVariantMap before = host.history();
    QVERIFY(value(before, History::CanUndo).toBool());
    // DiscardStep takes the change back without keeping it for a redo. An ordinary undo would
    // leave it there, and a removal that never reached the file could be brought back by a redo.
    QVERIFY(succeeded(
        host.run(Command::HistoryUndo, {{Payload::AllowActiveSceneDraft, true}, {Payload::DiscardStep, true}})));
    QCOMPARE(outline(host.snapshot()), SampleFragments);
    QVERIFY(!value(host.history(), History::CanRedo).toBool());
    QVERIFY(!succeeded(host.run(Command::HistoryRedo)));
}

void TestReferenceHostLibrary::unsavedNetworkKeepsItsSceneList()
{
    Host host;
    QVERIFY(succeeded(host.run(Command::FileNewNet)));
    QVERIFY(succeeded(host.run(Command::SceneLibraryFolderCreate, folderCreate(Fragment, "Drafts", 0))));
    // The network has no path yet, so there is no file to write to. The command still succeeds and
    // says that the list will be saved with the network; the history stays dirty for that reason.
    const QVariantMap save = host.run(Command::FileSaveSceneList);
    QVERIFY(succeeded(save));
    QCOMPARE(message(save), QStringLiteral("路网尚未保存为文件，场景列表将随路网一起保存。"));
    QCOMPARE(outline(host.snapshot()), QStringList{"[Drafts]"});
    QVERIFY(value(host.history(), History::Dirty).toBool());
    const QString path = mDir.filePath(QStringLiteral("new.trova"));
    QVERIFY(succeeded(host.run(Command::FileSaveNetAs, {{Payload::Path, path}})));
    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, saved));
    // The folder made before the first save has arrived in the file, read here without the host.
    QCOMPARE(saved.sceneLibrary().folders().size(), 1);
}

// The run's display options: seven switches, none other, each true or false.
void TestReferenceHostLibrary::displayOptions()
{
    Host host;
    QVERIFY(open(host));
    // Kept as the reference for the refusals below, which must leave all the options as they are.
    const QVariantMap options = value(host.run(Command::SimulationVisualizationRead), Answer::Data).toMap();
    QCOMPARE(options.size(), 7);
    QCOMPARE(message(host.run(Command::SimulationVisualizationConfigure, {{"speedVisible", true}})),
             QStringLiteral("未知的仿真显示选项：speedVisible"));
    // The first option is valid and the second is not, as "yes" is no truth value. The comparison
    // that follows shows that the valid one was not applied either.
    QCOMPARE(message(host.run(Command::SimulationVisualizationConfigure,
                              {{VisualizationOption::LaneChangeTrajectory, true},
                               {VisualizationOption::DetourVisualization, "yes"}})),
             QStringLiteral("仿真显示选项 detourVisualizationVisible 必须是开或关。"));
    QCOMPARE(value(host.run(Command::SimulationVisualizationRead), Answer::Data).toMap(), options);
    QVERIFY(succeeded(
        host.run(Command::SimulationVisualizationConfigure, {{VisualizationOption::LaneChangeTrajectory, true}})));
    QVERIFY(value(value(host.run(Command::SimulationVisualizationRead), Answer::Data).toMap(),
                  VisualizationOption::LaneChangeTrajectory)
                .toBool());
}

// The network's basic run parameters: checked, a step of the history, and
// kept in the file.
void TestReferenceHostLibrary::runSettings_data()
{
    // The last column lists duration, accuracy, multiplier and seed in that order, as read from
    // the saved file. The untouched sample network has 3600, 10, 1 and 1, which is what the
    // refused rows expect.
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariantList>("settings");

    const QVariant null;
    // Whole numbers are accepted in other forms too: 20.0 as a floating-point value and "5" as
    // text arrive as 20 and 5.
    QTest::newRow("all given") << QVariantMap{{Payload::SceneId, ""},
                                              {Payload::SimulationDurationSec, 600},
                                              {Payload::SimulationAccuracy, 20.0},
                                              {Payload::SimulationMultiplier, "5"},
                                              {Payload::RandomSeed, 42}}
                               << QString() << QVariantList{600, 20, 5, 42};
    // A key with a null value leaves its setting alone: only the accuracy changes, from 10 to 50,
    // while the other three keep their values.
    QTest::newRow("null keeps") << QVariantMap{{Payload::SceneId, ""},
                                               {Payload::SimulationDurationSec, null},
                                               {Payload::SimulationAccuracy, 50},
                                               {Payload::SimulationMultiplier, null},
                                               {Payload::RandomSeed, null}}
                                << QString() << QVariantList{3600, 50, 1, 1};
    // One above the upper limit of 1000. The value is refused and not cut to the limit, so the
    // file keeps 10.
    QTest::newRow("accuracy out of range") << QVariantMap{{Payload::SimulationAccuracy, 1001}}
                                           << "仿真精度必须是 1–1000 HZ 的整数。" << QVariantList{3600, 10, 1, 1};
    // A fraction is refused and not rounded, although 2.5 is more than the minimum of one second.
    QTest::newRow("fractional duration") << QVariantMap{{Payload::SimulationDurationSec, 2.5}}
                                         << "仿真时长必须是至少 1 秒的整数。" << QVariantList{3600, 10, 1, 1};
    QTest::newRow("negative seed") << QVariantMap{{Payload::RandomSeed, -1}} << "随机种子必须是不小于 0 的整数。"
                                   << QVariantList{3600, 10, 1, 1};
    QTest::newRow("multiplier no number") << QVariantMap{{Payload::SimulationMultiplier, "fast"}}
                                          << "仿真倍速必须是 1 到 1000 的整数。" << QVariantList{3600, 10, 1, 1};
    // The payload names scene 1, yet the seed of the network itself becomes 3. The scene must
    // exist, as the next row shows, and it decides how the undo step is labelled.
    QTest::newRow("a scene's, the network's") << QVariantMap{{Payload::SceneId, "scene:1"}, {Payload::RandomSeed, 3}}
                                              << QString() << QVariantList{3600, 10, 1, 3};
    QTest::newRow("no such scene") << QVariantMap{{Payload::SceneId, "scene:99"}, {Payload::RandomSeed, 3}}
                                   << "场景“scene:99”不存在。" << QVariantList{3600, 10, 1, 1};
}

void TestReferenceHostLibrary::runSettings()
{
    QFETCH(QVariantMap, payload);
    QFETCH(QString, message);
    QFETCH(QVariantList, settings);

    Host host;
    QVERIFY(open(host));
    const QVariantMap answer = host.run(Command::EditorSaveBasic, payload);
    // An empty message in the row means that the command has to succeed, so one column describes
    // both outcomes.
    QCOMPARE(succeeded(answer), message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(::message(answer), message);
    // Saves after a refusal as well, so the file also proves for those rows that none of the
    // values got through.
    QVERIFY(succeeded(host.run(Command::FileSaveNet)));
    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(mPath, saved));
    const TROVA_NET::RoadRunSettings kept = saved.runSettings();
    // The brackets around the list keep the macro from taking its commas as argument separators.
    QCOMPARE((QVariantList{kept.durationSec, kept.accuracyHz, kept.multiplier, kept.randomSeed}), settings);
    if (message.isEmpty()) {
        const QVariantMap data = value(answer, Answer::Data).toMap();
        QCOMPARE(value(data, Payload::SimulationAccuracy), settings.at(1));
        // The label depends on whether the payload named a scene, although in both cases it is the
        // network's settings that change.
        const bool scene = !value(payload, Payload::SceneId).toString().isEmpty();
        QCOMPARE(value(value(data, AnswerData::History).toMap(), History::UndoLabel).toString(),
                 scene ? QStringLiteral("撤销：场景基本属性") : QStringLiteral("撤销：仿真运行参数"));
        // The file already holds the new values, so taking them back makes the network dirty
        // again.
        QVERIFY(succeeded(host.run(Command::HistoryUndo)));
        QVERIFY(value(host.history(), History::Dirty).toBool());
    }
}

// Provides main() with the application object for the host's window. The included moc output
// belongs to the class above, which is declared in this source and has no header of its own.
QTEST_MAIN(TestReferenceHostLibrary)
#include "tst_referencehostlibrary.moc"
