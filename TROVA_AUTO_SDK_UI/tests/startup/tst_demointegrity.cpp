/*
 * Checks when two network files count as the same demo: their tables are compared by content, not
 * byte by byte. The rows of compare() build pairs of small SQLite databases from SQL statements
 * and compare them in both directions. Further tests cover files without a usable digest, where
 * the result and the reason must tell a failure from an empty database, and a network saved again
 * by the host. The digest opens database connections of its own, and several tests check that none
 * is left behind.
 */
#include "DemoFixture.h"
#include "MessageCapture.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "TrovaAutoDemoIntegrity.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Makes the SQLite database `path` by running the statements.
bool makeDatabase(const QString &path, const QStringList &statements)
{
    // Qt knows connections by name, so the counter gives each database its own: fixture1, fixture2
    // and so on.
    static int made = 0;
    const QString name = QStringLiteral("fixture%1").arg(++made);
    bool ok = false;
    {
        // The connection and the query live in this inner block because Qt requires both to be
        // gone before removeDatabase() is called on the name.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        ok = database.open();
        QSqlQuery query(database);
        // After the first failure ok stays false and the remaining statements are not run.
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Lists the connections whose names contain the digest's prefix. An entry left after a comparison
// means that a connection was not removed.
QStringList digestConnections()
{
    return QSqlDatabase::connectionNames().filter(QStringLiteral("trovaautoDemoDigest"));
}

} // namespace

// The tests share one temporary folder and keep apart by using different file names in it.
class TestDemoIntegrity : public QObject
{
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void unreadableContent();
    void refusedTableName();
    void databaseWithoutUserTables();
    void savedAgainByTheHost();

private:
    QTemporaryDir mDir;
};

void TestDemoIntegrity::compare_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QStringList>("reference");
    QTest::addColumn<bool>("equal");

    const QString table = QStringLiteral("create table t(a, b)");
    const QString single = QStringLiteral("create table t(a)");
    QTest::newRow("same bytes") << QStringList{table, "insert into t values (1, 'x')"}
                                << QStringList{table, "insert into t values (1, 'x')"} << true;
    // The order in which rows were inserted does not count.
    QTest::newRow("rows in another order")
        << QStringList{table, "insert into t values (1, 'x')", "insert into t values (2, 'y')"}
        << QStringList{table, "insert into t values (2, 'y')", "insert into t values (1, 'x')"} << true;
    // The content of the table IDGenerater is left out, so 1 and 99 there make no difference.
    QTest::newRow("only IDGenerater differs")
        << QStringList{table, "create table IDGenerater(next)", "insert into IDGenerater values (1)"}
        << QStringList{table, "create table IDGenerater(next)", "insert into IDGenerater values (99)"} << true;
    // The page size has to be set before the first table is made. A blob of 3000 bytes spills over
    // pages of 1024 bytes and fits into one of 8192, so the files differ widely while the rows are
    // equal.
    QTest::newRow("another page layout") << QStringList{"pragma page_size = 1024", table,
                                                        "insert into t values (1, zeroblob(3000))"}
                                         << QStringList{"pragma page_size = 8192", table,
                                                        "insert into t values (1, zeroblob(3000))"}
                                         << true;
    QTest::newRow("a value changed") << QStringList{table, "insert into t values (1, 'x')"}
                                     << QStringList{table, "insert into t values (1, 'z')"} << false;
    // Equal rows are counted, not merged: two copies of a row differ from one.
    QTest::newRow("a row more") << QStringList{table, "insert into t values (1, 'x')", "insert into t values (1, 'x')"}
                                << QStringList{table, "insert into t values (1, 'x')"} << false;
    // Both tables are empty, so the name is the only difference.
    QTest::newRow("another table name") << QStringList{table} << QStringList{"create table u(a, b)"} << false;
    // Values that read alike as plain text.
    QTest::newRow("the text <null> and NULL") << QStringList{single, "insert into t values ('<null>')"}
                                              << QStringList{single, "insert into t values (NULL)"} << false;
    // The text has four characters, the blob the two bytes 01 and ab, which print as the same
    // digits.
    QTest::newRow("hexadecimal text and a blob") << QStringList{single, "insert into t values ('01ab')"}
                                                 << QStringList{single, "insert into t values (x'01ab')"} << false;
    // The column has no declared type, so SQLite stores the text and the number as given and does
    // not convert one into the other.
    QTest::newRow("the text 1 and the number 1") << QStringList{single, "insert into t values ('1')"}
                                                 << QStringList{single, "insert into t values (1)"} << false;
    // Rows written out one per line would read "a", "b" on both sides: once as a single value,
    // once as two rows.
    QTest::newRow("a line feed in a value")
        << QStringList{single, "insert into t values ('a' || char(10) || 'b')"}
        << QStringList{single, "insert into t values ('a')", "insert into t values ('b')"} << false;
    // Character 31 is the unit separator. Values joined by it would give a, b, c on both sides,
    // though the border between the columns differs.
    QTest::newRow("a unit separator in a value")
        << QStringList{table, "insert into t values ('a' || char(31) || 'b', 'c')"}
        << QStringList{table, "insert into t values ('a', 'b' || char(31) || 'c')"} << false;
}

void TestDemoIntegrity::compare()
{
    QFETCH(QStringList, current);
    QFETCH(QStringList, reference);
    QFETCH(bool, equal);

    // The row's name goes into the file names, so that no row opens the databases of another.
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QString currentPath = mDir.filePath(tag + " current.trova");
    const QString referencePath = mDir.filePath(tag + " reference.trova");
    QVERIFY(makeDatabase(currentPath, current));
    QVERIFY(makeDatabase(referencePath, reference));
    QCOMPARE(demoContentEquals(currentPath, referencePath), equal);
    // The result must not depend on which file is the reference.
    QCOMPARE(demoContentEquals(referencePath, currentPath), equal);
    QVERIFY(digestConnections().isEmpty());
}

// A file whose content cannot be read counts as changed.
void TestDemoIntegrity::unreadableContent()
{
    const QString reference = mDir.filePath("reference.trova");
    QVERIFY(makeDatabase(reference, {"create table t(a)"}));
    const QString garbage = mDir.filePath("garbage.trova");
    // Large enough for a database page, but without the header of an SQLite file.
    QVERIFY(DemoFixture::write(garbage, QByteArray(4096, 'x')));

    // Must exist before the comparisons, whose warnings it collects.
    MessageCapture messages;
    // The missing file is the current one here and the garbage is the reference below; the two
    // warnings differ, so the log tells which side failed.
    QVERIFY(!demoContentEquals(mDir.filePath("missing.trova"), reference));
    QCOMPARE(messages.of(QtWarningMsg, "TROVA DUDA demo content digest unavailable: ").size(), 1);
    QVERIFY(messages.messages.last().second.contains("无法复制项目文件："));
    QVERIFY(!demoContentEquals(reference, garbage));
    QCOMPARE(messages.of(QtWarningMsg, "TROVA DUDA demo reference digest unavailable: ").size(), 1);

    QString reason;
    // An empty digest with a reason means failure. The file itself must still be there afterwards,
    // since the digest is taken from a copy.
    QCOMPARE(contentDigestOfCopy(garbage, &reason), QString());
    QVERIFY(!reason.isEmpty());
    QVERIFY(QFileInfo::exists(garbage));
    QVERIFY(digestConnections().isEmpty());
}

// A double quote in a table name would end the quoted name in the query.
void TestDemoIntegrity::refusedTableName()
{
    // Within a quoted SQL name "" stands for one quote, so the table is really called a" union
    // select 1 --. Such a name makes the whole digest fail, even though table b could be read.
    const QString path = mDir.filePath("quoted.trova");
    QVERIFY(makeDatabase(path, {R"(create table "a"" union select 1 --"(x))", "create table b(x)"}));
    QString reason = QStringLiteral("unset");
    QCOMPARE(sqliteContentDigest(path, &reason), QString());
    QCOMPARE(reason, QStringLiteral("读取数据表内容失败：%1").arg(path));
    QVERIFY(digestConnections().isEmpty());
}

void TestDemoIntegrity::databaseWithoutUserTables()
{
    // With IDGenerater left out nothing remains to be digested. The digest is empty as after a
    // failure, but the reason is cleared, which is how a caller tells the two apart.
    const QString path = mDir.filePath("bare.trova");
    QVERIFY(makeDatabase(path, {"create table IDGenerater(next)"}));
    // Filled beforehand to show that the call itself empties it.
    QString reason = QStringLiteral("unset");
    QCOMPARE(sqliteContentDigest(path, &reason), QString());
    QCOMPARE(reason, QString());
}

// The host writes a network it saves anew; the same network stays the
// same demo, a changed one does not.
void TestDemoIntegrity::savedAgainByTheHost()
{
    const TrovaAutoDemoCatalogEntry &demo = demoCatalog().entries.first();
    const QString packaged = mDir.filePath("packaged.trova");
    // The loader gets a file on disk, while the comparison below takes the resource path itself as
    // its reference.
    QVERIFY(DemoFixture::write(packaged, DemoFixture::read(demoResourcePath(demo))));
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetFile::load(packaged, net));
    const QString saved = mDir.filePath("saved.trova");
    QVERIFY(TROVA_NET::RoadNetFile::save(net, saved));
    QVERIFY(demoContentEquals(saved, demoResourcePath(demo)));

    // Changes one name in the network already loaded, so the second save differs from the first in
    // content and not just in layout.
    net.links().first()->setName(QStringLiteral("Renamed"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, saved));
    QVERIFY(!demoContentEquals(saved, demoResourcePath(demo)));
}

// No window is needed; a QCoreApplication is enough for the SQL driver plugin to be found.
QTEST_GUILESS_MAIN(TestDemoIntegrity)
#include "tst_demointegrity.moc"
