/*
 * Checks the reading of the demo catalog from two sides: made-up packages in temporary folders,
 * and the catalog built into the program. The made-up ones cover what the manifest may hold, which
 * bytes enter the digest and which entries survive an error. Other tests cover the file name rule,
 * the lookup of a demo by its path and the recognition of the demo directory through links. The
 * last test loads each built-in network and compares it with its catalog entry. The tests share no
 * state; each makes its own folders and removes them at its end.
 */
#include "DemoFixture.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "TrovaAutoDemoCatalog.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// An Undefined count gives an entry without the key fragmentSceneCount, which differs from a key
// with a wrong value. The count is a QJsonValue so that a row can also pass text or a fraction.
QJsonObject entry(const QString &id, const QString &title, const QJsonValue &count, const QString &resource)
{
    QJsonObject object{{"id", id}, {"title", title}, {"resourceFile", resource}};
    if (!count.isUndefined())
        object.insert("fragmentSceneCount", count);
    return object;
}

// The version is a QJsonValue too, so that the text "1" and the number 2 can be tried against the
// accepted number 1.
QByteArray manifest(const QJsonArray &projects, const QJsonValue &version = 1)
{
    return QJsonDocument(QJsonObject{{"version", version}, {"projects", projects}}).toJson();
}

// A package folder: the catalog and the networks a.trova, b.trova, C.TROVA.
struct Package
{
    // A null byte array leaves manifest.json out of the folder, while an empty but non-null one
    // would write an empty file.
    explicit Package(const QByteArray &catalog)
    {
        DemoFixture::write(dir.filePath("a.trova"), "network a");
        DemoFixture::write(dir.filePath("b.trova"), "network b");
        DemoFixture::write(dir.filePath("C.TROVA"), "network c");
        if (!catalog.isNull())
            DemoFixture::write(dir.filePath("manifest.json"), catalog);
    }

    // Reads the folder anew at each call, so a test can rewrite files between two loads and
    // compare the digests.
    TrovaAutoDemoCatalog load() const { return loadDemoManifest(dir.path() + QLatin1Char('/')); }

    // Deletes the folder together with the Package.
    QTemporaryDir dir;
};

} // namespace

class TestDemoCatalog : public QObject
{
    Q_OBJECT

private slots:
    void manifestChecks_data();
    void manifestChecks();
    void packageDigest();
    void safeFileNames_data();
    void safeFileNames();
    void entryForPath();
    void managedDemoDirectory();
    void packagedDemos();
};

// The column fileNames lists the entries expected after the load, also for rows that fail, since
// an error does not empty the list.
void TestDemoCatalog::manifestChecks_data()
{
    QTest::addColumn<QByteArray>("catalog");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QStringList>("fileNames");

    const QString format = QStringLiteral("随包范例清单格式无效。");
    const QString invalid = QStringLiteral("随包范例清单存在无效或重复条目。");
    const QJsonObject a = entry("a", "甲", 5, "a.trova");
    const QJsonObject b = entry("b", "乙", 0, "b.trova");
    const QStringList both{"甲.trova", "乙.trova"};
    // Keeps the valid entry "a" first, so that a failing second entry shows both the error and
    // that "a" was kept.
    const auto withB = [&](const QJsonObject &second) { return manifest({a, second}); };

    // The second entry has the count 0, the lowest that passes; the row "count -1" is just beyond
    // it.
    QTest::newRow("accepted") << manifest({a, b}) << QString() << both;
    // JSON has one number type, so 1.0 equals 1. An empty project list is no error either and
    // still gets a digest.
    QTest::newRow("version 1.0") << QByteArray(R"({"version": 1.0, "projects": []})") << QString() << QStringList();
    // The null array makes Package write no manifest, so this row is about an absent file, not an
    // empty one.
    QTest::newRow("no catalog") << QByteArray() << QStringLiteral("随包范例清单不可读。") << QStringList();
    QTest::newRow("not JSON") << QByteArray("{\"version\": 1,") << format << QStringList();
    QTest::newRow("an array") << QByteArray("[]") << format << QStringList();
    QTest::newRow("version as text") << manifest({a}, "1") << format << QStringList();
    QTest::newRow("version 2") << manifest({a}, 2) << format << QStringList();
    QTest::newRow("no version") << QByteArray(R"({"projects": []})") << format << QStringList();
    QTest::newRow("projects not an array")
        << QByteArray(R"({"version": 1, "projects": {}})") << format << QStringList();
    // A failing entry keeps those before it.
    QTest::newRow("count 2.5") << withB(entry("b", "乙", 2.5, "b.trova")) << invalid << QStringList{"甲.trova"};
    QTest::newRow("count -1") << withB(entry("b", "乙", -1, "b.trova")) << invalid << QStringList{"甲.trova"};
    QTest::newRow("count as text") << withB(entry("b", "乙", "3", "b.trova")) << invalid << QStringList{"甲.trova"};
    QTest::newRow("count missing") << withB(entry("b", "乙", QJsonValue::Undefined, "b.trova")) << invalid
                                   << QStringList{"甲.trova"};
    QTest::newRow("not an object") << manifest({a, 7}) << invalid << QStringList{"甲.trova"};
    QTest::newRow("blank id") << withB(entry("  ", "乙", 1, "b.trova")) << invalid << QStringList{"甲.trova"};
    QTest::newRow("same id") << withB(entry("a", "乙", 1, "b.trova")) << invalid << QStringList{"甲.trova"};
    // Ids are compared with case, unlike the titles and resource names in the next two rows.
    QTest::newRow("ids differ in case") << withB(entry("A", "乙", 1, "b.trova")) << QString() << both;
    // Titles become file names, and Demo.trova and DEMO.trova would be one file where the file
    // system ignores case.
    QTest::newRow("titles differ in case")
        << manifest({entry("a", "Demo", 1, "a.trova"), entry("b", "DEMO", 1, "b.trova")}) << invalid
        << QStringList{"Demo.trova"};
    // A.trova clashes with the a.trova of the first entry. The error is the one for invalid
    // entries, not the one for an unreadable resource, so the clash is found before the file is
    // looked for.
    QTest::newRow("resources differ in case")
        << withB(entry("b", "乙", 1, "A.trova")) << invalid << QStringList{"甲.trova"};
    // The title is trimmed before the suffix is added: " " gives ".trova", not " .trova".
    QTest::newRow("title blank") << withB(entry("b", " ", 1, "b.trova")) << QString()
                                 << QStringList{"甲.trova", ".trova"};
    // The suffix of the resource may be in capitals, but the demo's file name is built from the
    // title with a small ".trova".
    QTest::newRow("suffix in capitals") << withB(entry("c", "丙", 1, "C.TROVA")) << QString()
                                        << QStringList{"甲.trova", "丙.trova"};
    QTest::newRow("resource not ASCII") << withB(entry("b", "乙", 1, "乙.trova")) << invalid << QStringList{"甲.trova"};
    QTest::newRow("resource with a folder")
        << withB(entry("b", "乙", 1, "x/b.trova")) << invalid << QStringList{"甲.trova"};
    // Resource names are not trimmed as titles are: the blank makes the entry invalid although
    // b.trova exists.
    QTest::newRow("resource with a trailing blank")
        << withB(entry("b", "乙", 1, "b.trova ")) << invalid << QStringList{"甲.trova"};
    QTest::newRow("resource of another kind")
        << withB(entry("b", "乙", 1, "b.db")) << invalid << QStringList{"甲.trova"};
    // The entry itself is well formed, so the error is another one and names the resource that
    // could not be read.
    QTest::newRow("resource missing") << withB(entry("b", "乙", 1, "missing.trova"))
                                      << QStringLiteral("随包范例资源不可读：missing.trova") << QStringList{"甲.trova"};
}

void TestDemoCatalog::manifestChecks()
{
    QFETCH(QByteArray, catalog);
    QFETCH(QString, errorText);
    QFETCH(QStringList, fileNames);

    // The Package is a temporary and its folder is gone after this statement; the catalog holds
    // its own values and stays usable.
    const TrovaAutoDemoCatalog loaded = Package(catalog).load();
    QCOMPARE(loaded.errorText, errorText);
    QStringList names;
    for (const TrovaAutoDemoCatalogEntry &e : loaded.entries)
        names << e.fileName;
    QCOMPARE(names, fileNames);
    // A digest is there exactly when there is no error, even if some entries were kept.
    QCOMPARE(loaded.digest.isEmpty(), !errorText.isEmpty());
    // SHA-256 gives 32 bytes, which make 64 hexadecimal digits.
    if (errorText.isEmpty())
        QCOMPARE(loaded.digest.size(), 64);
}

// The digest covers the catalog's values and order and the networks'
// bytes, not the catalog file's layout.
void TestDemoCatalog::packageDigest()
{
    const QJsonObject a = entry("a", "甲", 5, "a.trova");
    const QJsonObject b = entry("b", "乙", 0, "b.trova");
    Package package(manifest({a, b}));
    const QByteArray digest = package.load().digest;

    // Builds the digest by hand, which fixes its input: the compact JSON of the catalog, then for
    // each network its name, a zero byte, its size in decimal, a zero byte and its bytes.
    QCryptographicHash expected(QCryptographicHash::Sha256);
    // QJsonObject keeps its keys sorted, so the compact text does not depend on the order in which
    // they were inserted or written.
    expected.addData(
        QJsonDocument(QJsonObject{{"version", 1}, {"projects", QJsonArray{a, b}}}).toJson(QJsonDocument::Compact));
    // The length is given because the literal contains zero bytes, at which QByteArray would
    // otherwise stop. It is 7 for the name, 1, 1 for the digit 9, 1, and 9 for "network a", 19 in
    // all.
    expected.addData(QByteArray("a.trova\0"
                                "9\0"
                                "network a",
                                19));
    expected.addData(QByteArray("b.trova\0"
                                "9\0"
                                "network b",
                                19));
    QCOMPARE(digest, expected.result().toHex());

    // The same values with other spacing and key order must give the same digest.
    DemoFixture::write(package.dir.filePath("manifest.json"),
                       R"({ "projects" : [ {"title":"甲","resourceFile":"a.trova","fragmentSceneCount":5,"id":"a"},
                            {"resourceFile":"b.trova","id":"b","title":"乙","fragmentSceneCount":0} ],
                            "version" : 1 })");
    QCOMPARE(package.load().digest, digest);

    DemoFixture::write(package.dir.filePath("manifest.json"), manifest({b, a}));
    QVERIFY(package.load().digest != digest);

    // An unknown key is accepted but enters the digest, so a package that differs only there
    // counts as a new one.
    QJsonObject annotated = a;
    annotated.insert("note", "ignored by the checks, not by the digest");
    DemoFixture::write(package.dir.filePath("manifest.json"), manifest({annotated, b}));
    QVERIFY(package.load().digest != digest);

    // Puts the first catalog back, so that the network is the only difference. "network B" is as
    // long as "network b", so the bytes must tell them apart, not the size.
    DemoFixture::write(package.dir.filePath("manifest.json"), manifest({a, b}));
    DemoFixture::write(package.dir.filePath("b.trova"), "network B");
    QVERIFY(package.load().digest != digest);
}

// The refused names are those with a path separator, a character reserved by Windows or a trailing
// dot or blank, which Windows drops, besides the empty name and the two dot folders.
void TestDemoCatalog::safeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "十字交叉口.trova" << true;
    QTest::newRow("leading blank") << " a.trova" << true;
    QTest::newRow("only the suffix") << ".trova" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("trailing dot") << "a.trova." << false;
    QTest::newRow("trailing blank") << "a.trova " << false;
    QTest::newRow("slash") << "x/a.trova" << false;
    QTest::newRow("backslash") << "x\\a.trova" << false;
    // Each character serves as the name of its row and, put into a%1b.trova, as the part that
    // makes the name unsafe.
    for (const char *c : {":", "*", "?", "\"", "<", ">", "|"})
        QTest::newRow(c) << QStringLiteral("a%1b.trova").arg(QLatin1String(c)) << false;
}

void TestDemoCatalog::safeFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeFileName(name), safe);
}

void TestDemoCatalog::entryForPath()
{
    DemoFixture f;
    // The lookup returns a null pointer when no demo matches; "none" stands for it, so that both
    // results compare as text.
    const auto idFor = [&](const QString &directory, const QString &path) {
        const TrovaAutoDemoCatalogEntry *found = findDemoEntryForPath(directory, path);
        return found ? found->id : QStringLiteral("none");
    };
    QCOMPARE(idFor(f.demos(), f.demoFile("十字交叉口.trova")), QStringLiteral("cross-intersection"));
    // The path is normalised and compared without case: "/./" drops out and .TROVA matches .trova.
    QCOMPARE(idFor(f.demos(), f.demos() + "/./高速.TROVA"), QStringLiteral("highway"));
    QCOMPARE(idFor(f.demos().toUpper(), f.demoFile("环岛.trova")), QStringLiteral("roundabout"));
    QCOMPARE(idFor(f.demos(), f.demoFile("other.trova")), QStringLiteral("none"));
    // The name of a demo is not enough; the file must be in the demo directory, not in its parent.
    QCOMPARE(idFor(f.demos(), f.runtime.filePath("环岛.trova")), QStringLiteral("none"));
    // An empty directory or path matches no demo.
    QCOMPARE(idFor(QString(), f.demoFile("环岛.trova")), QStringLiteral("none"));
    QCOMPARE(idFor(f.demos(), QString()), QStringLiteral("none"));
}

void TestDemoCatalog::managedDemoDirectory()
{
    DemoFixture f;
    // The path alone does not count: the directory must exist before it is recognised.
    QVERIFY(!isManagedDemoDirectory(f.demos()));
    QVERIFY(QDir().mkpath(f.demos()));
    QVERIFY(isManagedDemoDirectory(f.demos()));
    QVERIFY(isManagedDemoDirectory(f.demos() + "/"));
    QVERIFY(!isManagedDemoDirectory(f.runtime.path()));

    // Followed through links: a link to the demo directory is it; a demo
    // directory that is a link to elsewhere is not.
    QVERIFY(QFile::link(f.demos(), f.runtime.filePath("alias")));
    QVERIFY(isManagedDemoDirectory(f.runtime.filePath("alias")));
    QTemporaryDir elsewhere;
    // The real folder has to go first, as a link cannot be made where something exists.
    QVERIFY(QDir(f.demos()).removeRecursively());
    QVERIFY(QFile::link(elsewhere.path(), f.demos()));
    QVERIFY(!isManagedDemoDirectory(f.demos()));
}

// The five demos are networks the reference host reads, with as many
// fragment scenes as the catalog says, in the order the start page shows.
void TestDemoCatalog::packagedDemos()
{
    const TrovaAutoDemoCatalog &catalog = demoCatalog();
    QCOMPARE(catalog.errorText, QString());
    QCOMPARE(catalog.digest.size(), 64);
    // The catalog held by the program must equal one read afresh from the default location.
    QCOMPARE(catalog.digest, loadDemoManifest().digest);
    const QList<QStringList> expected{
        {"shanghai-test-field", "上海某测试场", "demo-shanghai-test-field.trova", "5"},
        {"cross-intersection", "十字交叉口", "demo-cross-intersection.trova", "6"},
        {"uncontrolled-intersection", "无信控交叉口", "demo-uncontrolled-intersection.trova", "5"},
        {"roundabout", "环岛", "demo-roundabout.trova", "5"},
        {"highway", "高速", "demo-highway.trova", "6"}};
    // Comes before the loop, which reads the entries by index and would run past the end of a
    // shorter list.
    QCOMPARE(catalog.entries.size(), expected.size());
    QTemporaryDir copies;
    for (int i = 0; i < expected.size(); ++i) {
        const TrovaAutoDemoCatalogEntry &e = catalog.entries.at(i);
        QCOMPARE((QStringList{e.id, e.title, e.resourceFile, QString::number(e.fragmentSceneCount)}), expected.at(i));
        QCOMPARE(e.fileName, e.title + ".trova");

        // Packed compressed, read whole at the size the resource reports.
        QFile resource(demoResourcePath(e));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        const QByteArray bytes = resource.readAll();
        QCOMPARE(qint64(bytes.size()), resource.size());
        QVERIFY(bytes.startsWith("SQLite format 3"));

        // The network is loaded from a file on disk, so the bytes of the resource are written out
        // first.
        const QString copy = copies.filePath(e.resourceFile);
        QVERIFY(DemoFixture::write(copy, bytes));
        TROVA_NET::RoadNet net;
        QString error;
        // A failed check leaves the test at once, so the lines below look at a network that was
        // loaded.
        QVERIFY2(TROVA_NET::RoadNetFile::load(copy, net, &error), qPrintable(error));
        QVERIFY(net.linkCount() > 0);
        QVERIFY(!net.flows().isEmpty());
        QCOMPARE(net.sceneLibrary().fragmentScenes().size(), e.fragmentSceneCount);
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is in this source file.
QTEST_GUILESS_MAIN(TestDemoCatalog)
#include "tst_democatalog.moc"
