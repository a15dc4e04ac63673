/*
 * Feeds hand-made folder, placement and scene lists to TrovaAutoSceneLibraryTree::build and
 * compares the flat list of rows it returns. library() supplies one well-formed Input that most
 * tests copy and alter in a single respect, such as expansion, search text or scene type; the
 * contradictions table builds its own broken lists. shape() turns the rows into indented text, so
 * one comparison covers order, depth and expansion at once. Each call gets its whole input as an
 * argument, so the tests need no host, no controller and no particular order.
 */
#include "TrovaAutoSceneLibraryTree.h"
#include "workspace/WorkspaceFixture.h"

#include <QtTest>

// The scene library's tree rows from the host's folder and placement lists:
// order, depth, expansion, search and counts, and what a self-contradicting
// library still shows.

using WorkspaceFixture::folder;
using WorkspaceFixture::placement;

namespace {

// Stands for a scene row as the tree receives it, without depth, folder or order; rowFields checks
// that those are filled in and that the status is kept.
TrovaAutoWorkspaceListItem scene(qint64 id, const QString &name, const QString &type = QStringLiteral("fragment"))
{
    TrovaAutoWorkspaceListItem row;
    // The key prefix follows the type: id 5 gives "continuous:5" for a continuous scene and
    // "scene:5" for any other type.
    row.id =
        (type == QLatin1String("continuous") ? QStringLiteral("continuous:%1") : QStringLiteral("scene:%1")).arg(id);
    row.name = name;
    row.type = type;
    row.status = QStringLiteral("可运行");
    return row;
}

// One text per row: indentation by depth, then the name; a folder's name is
// followed by "+" when expanded and "-" when not.
QStringList shape(const TrovaAutoSceneLibraryTree::Result &result)
{
    QStringList lines;
    for (const TrovaAutoWorkspaceListItem &row : result.rows) {
        // Two blanks for each level, so a scene at depth 2 reads "    S3 ABC".
        QString line = QString(row.depth * 2, QLatin1Char(' ')) + row.name;
        if (row.nodeType == QLatin1String("folder"))
            line += row.expanded ? QStringLiteral(" +") : QStringLiteral(" -");
        lines << line;
    }
    return lines;
}

// Folder Alpha holds folder B and scene S1; B holds S2 and S3; root holds S4
// (order 1), S12 and S9 (both order 3), S7 without placement; one
// continuous scene in a continuous folder.
TrovaAutoSceneLibraryTree::Input library()
{
    TrovaAutoSceneLibraryTree::Input input;
    // The arguments are id, name, parent id (0 for the root), order and type, with fragment as the
    // default type.
    input.folderItems = {folder(1, "Alpha", 0, 0), folder(2, "B", 1, 0), folder(3, "C", 0, 0, "continuous")};
    // The arguments are type, scene id, folder id and order. Scene 3 has order 0 and scene 2 order
    // 1 in the same folder, so the expected order differs from the order of the lists.
    input.placementItems = {placement("fragment", 1, 1, 0),  placement("fragment", 2, 2, 1),
                            placement("fragment", 3, 2, 0),  placement("fragment", 4, 0, 1),
                            placement("fragment", 12, 0, 3), placement("fragment", 9, 0, 3),
                            placement("continuous", 5, 3, 0)};
    input.sceneRows = {scene(1, "S1 abc"), scene(2, "S2"), scene(3, "S3 ABC"), scene(4, "S4"),
                       scene(12, "S12"),   scene(9, "S9"), scene(7, "S7"),     scene(5, "Loop", "continuous")};
    input.sceneType = QStringLiteral("fragment");
    // Folder 3 is continuous and has no effect on the fragment tree; its key is there for
    // otherSceneType.
    input.expandedFolderKeys = {QStringLiteral("folder:1"), QStringLiteral("folder:2"), QStringLiteral("folder:3")};
    return input;
}

} // namespace

class TestSceneLibraryTree : public QObject
{
    Q_OBJECT

private slots:
    void orderAndDepth();
    void rowFields();
    void collapsedFolders();
    void search_data();
    void search();
    void otherSceneType();
    void contradictions_data();
    void contradictions();
    void emptyLibrary();
};

void TestSceneLibraryTree::orderAndDepth()
{
    const auto result = TrovaAutoSceneLibraryTree::build(library());
    // Root scenes first (scene 12 before 9: keys compare as text, and S7
    // without a placement order last), then the root's folders; a folder's
    // own scenes before its subfolders.
    QCOMPARE(shape(result),
             (QStringList{"S4", "S12", "S9", "S7", "Alpha +", "  S1 abc", "  B +", "    S3 ABC", "    S2"}));
    // Eight scenes go in and the continuous one is left out, which gives 7. Folders are not
    // counted, and without a search every counted scene is a match.
    QCOMPARE(result.totalCount, 7);
    QCOMPARE(result.matchCount, 7);
}

void TestSceneLibraryTree::rowFields()
{
    const auto rows = TrovaAutoSceneLibraryTree::build(library()).rows;
    // The fixed indexes follow the list in orderAndDepth: 3 is S7, 4 is Alpha, 6 is B and 7 is S3.
    // A change to library() moves them.
    const TrovaAutoWorkspaceListItem &a = rows[4];
    QCOMPARE(a.id, QStringLiteral("folder:1"));
    QCOMPARE(a.type, QStringLiteral("fragment"));
    QCOMPARE(a.status, QStringLiteral("文件夹"));
    // S1 directly in Alpha plus S2 and S3 in its subfolder B make 3.
    QCOMPARE(a.summary, QStringLiteral("3 个场景"));
    QCOMPARE(a.warningLevel, QStringLiteral("info"));
    // An empty folderId means that the row sits in the root.
    QCOMPARE(a.folderId, QString());
    const TrovaAutoWorkspaceListItem &b = rows[6];
    QCOMPARE(b.folderId, QStringLiteral("folder:1"));
    QCOMPARE(b.summary, QStringLiteral("2 个场景"));
    const TrovaAutoWorkspaceListItem &s3 = rows[7];
    QCOMPARE(s3.folderId, QStringLiteral("folder:2"));
    QCOMPARE(s3.orderIndex, 0);
    QCOMPARE(s3.status, QStringLiteral("可运行"));
    // A scene without a placement gets a fixed order value that sorts it behind the placed scenes,
    // and it belongs to the root.
    QCOMPARE(rows[3].orderIndex, TrovaAutoSceneLibraryTree::UnplacedOrder);
    QCOMPARE(rows[3].folderId, QString());
}

void TestSceneLibraryTree::collapsedFolders()
{
    auto input = library();
    input.expandedFolderKeys.remove(QStringLiteral("folder:2"));
    auto result = TrovaAutoSceneLibraryTree::build(input);
    QCOMPARE(shape(result), (QStringList{"S4", "S12", "S9", "S7", "Alpha +", "  S1 abc", "  B -"}));
    // The count covers the folder's whole subtree, shown or not.
    QCOMPARE(result.rows.last().summary, QStringLiteral("2 个场景"));

    // With Alpha closed, B disappears together with its scenes, although Alpha's count stays at 3.
    input.expandedFolderKeys.clear();
    result = TrovaAutoSceneLibraryTree::build(input);
    QCOMPARE(shape(result), (QStringList{"S4", "S12", "S9", "S7", "Alpha -"}));
    QCOMPARE(result.rows.last().summary, QStringLiteral("3 个场景"));
}

void TestSceneLibraryTree::search_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("matches");

    // A match deep inside collapsed folders shows them and their ancestors
    // expanded, with only what matches below them.
    QTest::newRow("deep match") << "abc" << QStringList{"Alpha +", "  S1 abc", "  B +", "    S3 ABC"} << 2;
    // Blanks and tabs around the text are trimmed before matching. The match ignores case, since
    // "abc" finds "S3 ABC".
    QTest::newRow("surrounding blanks") << "  abc\t" << QStringList{"Alpha +", "  S1 abc", "  B +", "    S3 ABC"} << 2;
    // Alpha appears only as the way to B; its own scene S1 does not match and stays hidden.
    QTest::newRow("only in the subfolder") << "S2" << QStringList{"Alpha +", "  B +", "    S2"} << 1;
    // Matching is by part of the name, so "S1" finds S12 as well as "S1 abc". B holds no match and
    // is left out.
    QTest::newRow("root scene") << "S1" << QStringList{"S12", "Alpha +", "  S1 abc"} << 2;
    // Folder names are never matched.
    QTest::newRow("folder name") << "Alpha" << QStringList() << 0;
    // Nothing is left after trimming, so this counts as no search: the folders stay closed and all
    // 7 scenes match.
    QTest::newRow("blanks only") << "   " << QStringList{"S4", "S12", "S9", "S7", "Alpha -"} << 7;
}

void TestSceneLibraryTree::search()
{
    QFETCH(QString, search);
    QFETCH(QStringList, rows);
    QFETCH(int, matches);

    auto input = library();
    // With no folder opened by the user, each "+" in the expected rows must come from the search.
    input.expandedFolderKeys.clear();
    input.searchText = search;
    const auto result = TrovaAutoSceneLibraryTree::build(input);
    QCOMPARE(shape(result), rows);
    QCOMPARE(result.matchCount, matches);
    // The total ignores the search; only matchCount follows it.
    QCOMPARE(result.totalCount, 7);
}

void TestSceneLibraryTree::otherSceneType()
{
    auto input = library();
    input.sceneType = QStringLiteral("continuous");
    const auto result = TrovaAutoSceneLibraryTree::build(input);
    // Only folders and scenes of the chosen type make up the tree, so the fragment rows vanish and
    // the total falls to 1.
    QCOMPARE(shape(result), (QStringList{"C +", "  Loop"}));
    QCOMPARE(result.rows[0].type, QStringLiteral("continuous"));
    QCOMPARE(result.totalCount, 1);
}

void TestSceneLibraryTree::contradictions_data()
{
    QTest::addColumn<QVariantList>("folders");
    QTest::addColumn<QVariantList>("placements");
    QTest::addColumn<QStringList>("rows");

    // Scene 1 points to folder 1 and scene 2 to folder 2. Where a row of the table lacks one of
    // these folders, its scene is expected in the root.
    const QVariantList placements{placement("fragment", 1, 1, 0), placement("fragment", 2, 2, 0)};
    // A folder that names itself as parent is treated as lying in the root, and its other child
    // stays below it.
    QTest::newRow("folder inside itself") << QVariantList{folder(1, "A", 1, 0), folder(2, "B", 1, 0)} << placements
                                          << QStringList{"A +", "  S1", "  B +", "    S2"};
    // The chain is cut at its smallest key, which then sits in the root.
    QTest::newRow("folders inside each other") << QVariantList{folder(2, "B", 1, 0), folder(1, "A", 2, 0)} << placements
                                               << QStringList{"A +", "  S1", "  B +", "    S2"};
    // Folder 1 names 3 as its parent, 3 names 2, and 2 names 1. Cutting at folder 1 puts A in the
    // root with B and then C below it; D is not part of the ring and keeps its place.
    QTest::newRow("three in a ring under a root folder")
        << QVariantList{folder(1, "A", 3, 0), folder(2, "B", 1, 0), folder(3, "C", 2, 0), folder(4, "D", 0, 1)}
        << placements << QStringList{"A +", "  S1", "  B +", "    S2", "    C +", "D +"};
    // Folder 9 does not exist, so B moves up to the root. So does scene 1, whose folder 1 is not
    // listed either.
    QTest::newRow("parent not listed") << QVariantList{folder(2, "B", 9, 0)} << placements
                                       << QStringList{"S1", "B +", "  S2"};
    // Folder 1 is listed but continuous, so for the fragment tree it counts as absent, both as B's
    // parent and as scene 1's folder.
    QTest::newRow("parent of the other type") << QVariantList{folder(1, "A", 0, 0, "continuous"), folder(2, "B", 1, 0)}
                                              << placements << QStringList{"S1", "B +", "  S2"};
    QTest::newRow("scene in a folder not listed") << QVariantList{} << placements << QStringList{"S1", "S2"};
    // One row, with the later element's data.
    QTest::newRow("folder listed twice") << QVariantList{folder(1, "A", 0, 0), folder(1, "A2", 0, 0)}
                                         << QVariantList{placement("fragment", 1, 1, 0)}
                                         << QStringList{"S2", "A2 +", "  S1"};
    // An entry without an id gives no row and does not disturb the folders after it. S2 has no
    // placement here and therefore shows in the root.
    QTest::newRow("folder without id") << QVariantList{QVariantMap{{"name", "nameless"}, {"sceneType", "fragment"}},
                                                       folder(1, "A", 0, 0)}
                                       << QVariantList{placement("fragment", 1, 1, 0)}
                                       << QStringList{"S2", "A +", "  S1"};
}

void TestSceneLibraryTree::contradictions()
{
    QFETCH(QVariantList, folders);
    QFETCH(QVariantList, placements);
    QFETCH(QStringList, rows);

    TrovaAutoSceneLibraryTree::Input input;
    input.folderItems = folders;
    input.placementItems = placements;
    input.sceneRows = {scene(1, "S1"), scene(2, "S2")};
    input.sceneType = QStringLiteral("fragment");
    // All folders are opened so that no scene is hidden and the expected rows show the whole tree.
    for (const QVariant &f : folders)
        input.expandedFolderKeys.insert(f.toMap().value("id").toString());
    const auto result = TrovaAutoSceneLibraryTree::build(input);
    QCOMPARE(shape(result), rows);
    // However the folders contradict each other, neither scene is lost or counted twice.
    QCOMPARE(result.totalCount, 2);
    // A row moved up to the root must not keep the parent the host named, or its depth and its
    // folderId would disagree.
    for (const TrovaAutoWorkspaceListItem &row : result.rows) {
        if (row.depth == 0)
            QVERIFY2(row.folderId.isEmpty(), qPrintable(row.name));
    }
}

// Empty lists with a search text set give no rows and zero counts, not a failure.
void TestSceneLibraryTree::emptyLibrary()
{
    TrovaAutoSceneLibraryTree::Input input;
    input.sceneType = QStringLiteral("fragment");
    input.searchText = QStringLiteral("x");
    const auto result = TrovaAutoSceneLibraryTree::build(input);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.totalCount, 0);
    QCOMPARE(result.matchCount, 0);
}

// No window is involved, so a QCoreApplication is enough and the test can run without a display.
QTEST_GUILESS_MAIN(TestSceneLibraryTree)
#include "tst_scenelibrarytree.moc"
