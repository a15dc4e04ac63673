/*
 * Replaces a model's rows through setItems(), resetItems() or updateItems() and compares the
 * signals it sends with an expected list of texts. The lists are written as strings of letters,
 * which rows() turns into items, while Journal turns the signals into texts such as "remove 1-1".
 * The journal has to be connected after the first fill, or that reset would be recorded too. Two
 * further tests fix the role numbers with their names and the lookup by id.
 */
#include "TrovaAutoWorkspaceListModel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// The list model behind the workspace page's lists: which change
// notifications each way of replacing the rows gives.

namespace {

using Rows = QVector<TrovaAutoWorkspaceListItem>;

// Rows named by letters; an upper-case letter is a folder, so that "a" and
// "A" have the same id but not the same identity.
Rows rows(const QString &letters, const QString &name = QString())
{
    Rows result;
    for (const QChar letter : letters) {
        TrovaAutoWorkspaceListItem row;
        row.id = QString(letter.toLower());
        row.nodeType = letter.isUpper() ? QStringLiteral("folder") : QStringLiteral("scene");
        // One name for the whole list: going from "old" to "new" gives rows of unchanged identity
        // new data, which the model must still announce.
        row.name = name;
        result.append(row);
    }
    return result;
}

// The notifications a model sent, one text each.
class Journal : public QObject
{
public:
    // Records from construction on. Row ranges are inclusive, as Qt reports them, so "insert 2-3"
    // means two rows.
    explicit Journal(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::modelReset, this, [this] { entries << QStringLiteral("reset"); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            entries << QStringLiteral("remove %1-%2").arg(first).arg(last);
        });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            entries << QStringLiteral("insert %1-%2").arg(first).arg(last);
        });
        // An empty role list means that every role may have changed. The suffix appears when roles
        // are named, so a plain "change 0-2" also demands that none were.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to, const QVector<int> &roles) {
                    entries << QStringLiteral("change %1-%2%3")
                                   .arg(from.row())
                                   .arg(to.row())
                                   .arg(roles.isEmpty() ? QString() : QStringLiteral(" some roles"));
                });
    }
    QStringList entries;
};

// Joins each id with the first letter of its node type, so scene "a" reads "as" and folder "a"
// reads "af".
QStringList idsOf(const TrovaAutoWorkspaceListModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row), TrovaAutoWorkspaceListModel::IdRole).toString()
                   + model.data(model.index(row), TrovaAutoWorkspaceListModel::NodeTypeRole).toString().left(1);
    return ids;
}

} // namespace

class TestWorkspaceListModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this first and then runs replacements() once for each row added here.
    void replacements_data();
    void replacements();
    void rolesAndData();
    void itemById();
};

void TestWorkspaceListModel::replacements_data()
{
    // Column names and types must match the QFETCH lines in replacements(). The last column is
    // compared in order.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("notifications");

    QTest::newRow("set: empty to empty") << "set"
                                         << ""
                                         << "" << QStringList();
    QTest::newRow("set: other length") << "set"
                                       << ""
                                       << "abc" << QStringList{"reset"};
    // The same identities in the same places keep the rows, and one change covers the whole list.
    QTest::newRow("set: same identities") << "set"
                                          << "abc"
                                          << "abc" << QStringList{"change 0-2"};
    // setItems() does not look for moves; one differing place is enough for a reset, even at equal
    // length.
    QTest::newRow("set: two rows swapped") << "set"
                                           << "abc"
                                           << "acb" << QStringList{"reset"};
    QTest::newRow("set: node type differs") << "set"
                                            << "ab"
                                            << "aB" << QStringList{"reset"};
    QTest::newRow("reset: always") << "reset"
                                   << "ab"
                                   << "ab" << QStringList{"reset"};
    QTest::newRow("reset: empty to empty") << "reset"
                                           << ""
                                           << "" << QStringList{"reset"};
    // updateItems() keeps the common start and the common end and replaces what lies between. Here
    // "a" and "c" stay: row 1 is removed, the new row 1 inserted, and then the kept rows are
    // reported as changed.
    QTest::newRow("update: middle replaced")
        << "update"
        << "abc"
        << "axc" << QStringList{"remove 1-1", "insert 1-1", "change 0-0", "change 2-2"};
    // There is no common start, and "b" is the common end. The change names row 0, its place in
    // the new list, not its old row 1.
    QTest::newRow("update: first removed") << "update"
                                           << "ab"
                                           << "b" << QStringList{"remove 0-0", "change 0-0"};
    QTest::newRow("update: appended") << "update"
                                      << "ab"
                                      << "abc" << QStringList{"insert 2-2", "change 0-1"};
    // The start "aB" and the end "d" are kept. "d" moves from row 2 to row 4, and the change is
    // sent with the new number.
    QTest::newRow("update: folder opened") << "update"
                                           << "aBd"
                                           << "aBxyd" << QStringList{"insert 2-3", "change 0-1", "change 4-4"};
    QTest::newRow("update: folder closed") << "update"
                                           << "aBxyd"
                                           << "aBd" << QStringList{"remove 2-3", "change 0-1", "change 2-2"};
    // The common start takes in the whole list, so no separate change is sent for an end.
    QTest::newRow("update: identical") << "update"
                                       << "abc"
                                       << "abc" << QStringList{"change 0-2"};
    QTest::newRow("update: empty to empty") << "update"
                                            << ""
                                            << "" << QStringList();
    // Nothing is kept, so no change follows the insertion.
    QTest::newRow("update: all different") << "update"
                                           << "ab"
                                           << "xyz" << QStringList{"remove 0-1", "insert 0-2"};
    // No general diff: a moved row is removed and inserted with its neighbours.
    QTest::newRow("update: row moved") << "update"
                                       << "abcd"
                                       << "acbd" << QStringList{"remove 1-2", "insert 1-2", "change 0-0", "change 3-3"};
    // Prefix and suffix never overlap in the shorter list.
    QTest::newRow("update: repeated rows") << "update"
                                           << "aa"
                                           << "aaa" << QStringList{"insert 2-2", "change 0-1"};
}

// Runs one row of the table: fill the model, connect the journal, replace the rows, then compare
// both the signals and the content.
void TestWorkspaceListModel::replacements()
{
    QFETCH(QString, how);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, notifications);

    TrovaAutoWorkspaceListModel model(nullptr);
    // Attached before the first fill, so that it watches both replacements. In this mode a broken
    // model rule fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.resetItems(rows(before, QStringLiteral("old")));
    // Created only now so that the reset of the first fill is not in the entries.
    Journal journal(&model);

    const Rows next = rows(after, QStringLiteral("new"));
    // Anything other than "set" or "reset" goes to updateItems(), including a misspelt word in the
    // table.
    if (how == QLatin1String("set"))
        model.setItems(next);
    else if (how == QLatin1String("reset"))
        model.resetItems(next);
    else
        model.updateItems(next);

    QCOMPARE(journal.entries, notifications);
    QCOMPARE(model.rowCount(), next.size());
    // Checks the kept rows as well: their ids would match even if the old items had stayed, but
    // their names would still be "old".
    for (int row = 0; row < next.size(); ++row) {
        QCOMPARE(model.data(model.index(row), TrovaAutoWorkspaceListModel::IdRole).toString(), next[row].id);
        QCOMPARE(model.data(model.index(row), TrovaAutoWorkspaceListModel::NameRole).toString(), QStringLiteral("new"));
    }
}

void TestWorkspaceListModel::rolesAndData()
{
    TrovaAutoWorkspaceListModel model(nullptr);
    TrovaAutoWorkspaceListItem row;
    // nodeType is not set, so that the check of role 264 below reads the default of a new item.
    row.id = QStringLiteral("folder:3");
    row.depth = 2;
    row.expanded = true;
    row.orderIndex = -4;
    row.deletable = false;
    row.deleteBlockedReason = QStringLiteral("why");
    model.resetItems({row});

    const QHash<int, QByteArray> roles = model.roleNames();
    QCOMPARE(roles.size(), 14);
    // The order here fixes the role numbers. Qt::UserRole is 256, so "id" is 257, "depth" at place
    // 9 is 266 and "deleteBlockedReason" at place 13 is 270.
    const QByteArrayList names{
        "id",       "name",     "type",  "status",   "summary",    "warningLevel", "timestamp",
        "nodeType", "folderId", "depth", "expanded", "orderIndex", "deletable",    "deleteBlockedReason"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(roles.value(Qt::UserRole + 1 + i), names[i]);

    const QModelIndex index = model.index(0);
    QCOMPARE(model.data(index, 266), QVariant(2));
    QCOMPARE(model.data(index, 267), QVariant(true));
    QCOMPARE(model.data(index, 268), QVariant(-4));
    QCOMPARE(model.data(index, 269), QVariant(false));
    QCOMPARE(model.data(index, 270), QVariant(QStringLiteral("why")));
    QCOMPARE(model.data(index, 264), QVariant(QStringLiteral("scene")));
    // No display role, nothing outside the rows.
    QVERIFY(!model.data(index, Qt::DisplayRole).isValid());
    // 271 is one past the last role.
    QVERIFY(!model.data(index, 271).isValid());
    // The model has one row, so index(1) is already invalid.
    QVERIFY(!model.data(model.index(1), 257).isValid());
    QVERIFY(!model.data(QModelIndex(), 257).isValid());
    // A row has no children, as a flat list requires.
    QCOMPARE(model.rowCount(index), 0);
}

void TestWorkspaceListModel::itemById()
{
    TrovaAutoWorkspaceListModel model(nullptr);
    // Rows 0 and 2 both have the id "a", one as a scene and one as a folder. The lookup goes by id
    // alone, and the first row wins.
    Rows content = rows(QStringLiteral("abA"));
    content[0].name = QStringLiteral("first");
    content[2].name = QStringLiteral("same id, a folder");
    model.resetItems(content);

    bool found = false;
    QCOMPARE(model.itemById(QStringLiteral("a"), &found).name, QStringLiteral("first"));
    QVERIFY(found);
    // A miss returns a default item, which looks like a deletable scene without an id. Callers
    // need the flag to tell; it was true before this call, so the model must clear it.
    const TrovaAutoWorkspaceListItem missing = model.itemById(QStringLiteral("z"), &found);
    QVERIFY(!found);
    QCOMPARE(missing.nodeType, QStringLiteral("scene"));
    QVERIFY(missing.deletable);
    QVERIFY(missing.id.isEmpty() && missing.name.isEmpty() && missing.depth == 0 && !missing.expanded);
    // The flag may be left out.
    QCOMPARE(model.itemById(QStringLiteral("b")).id, QStringLiteral("b"));
    QCOMPARE(idsOf(model), (QStringList{"as", "bs", "af"}));
}

QTEST_GUILESS_MAIN(TestWorkspaceListModel)
#include "tst_workspacelistmodel.moc"
