/*
 * Runs the demo synchronisation on real directories and checks what it leaves on disk. Most tests
 * lay out a state first: a record of managed files, demo files, or a stage folder with its marker,
 * roll-back record and saved copies. They then synchronise and compare files, messages and the
 * blocked flag. A step observer changes files in the middle of a run to provoke failures, and a
 * new TrovaAutoDemoSync object plays the part of a restarted program. The observer, the log
 * directory and the file size limit are process-wide, so they are set and put back with care.
 */
#include "DemoFixture.h"
#include "LogRecords.h"
#include "TrovaAutoDemoFileNames.h"
#include "TrovaAutoDemoFiles.h"
#include "TrovaAutoDemoSync.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Has the form of a digest, 64 small hexadecimal digits, but is not the catalog's, so a record
// holding it looks like that of another package.
const QString kEarlierDigest = QString(64, QLatin1Char('0'));

// The content contains the file's own name, so a roll-back that mixed up two files would show.
QByteArray oldContent(const QString &name)
{
    return "old " + name.toUtf8();
}

// Digest and file list are JSON values, written as given and without any check.
void writeRecord(const DemoFixture &f, const QJsonValue &digest, const QJsonValue &files)
{
    DemoFixture::write(f.record(), QJsonDocument(QJsonObject{{"version", 1}, {"digest", digest}, {"files", files}})
                                       .toJson(QJsonDocument::Compact));
}

// The demo directory as an earlier package left it: its state record names
// `managed`, and each of `present` holds "old <name>".
void installEarlierPackage(const DemoFixture &f, const QStringList &managed, const QStringList &present)
{
    // A name may be in `managed` and not in `present`: the record then lists a demo that is gone
    // from the disk.
    writeRecord(f, kEarlierDigest, QJsonArray::fromStringList(managed));
    for (const QString &name : present)
        DemoFixture::write(f.demoFile(name), oldContent(name));
}

// A stage that this program made: its marker and the given files.
void makeStage(const DemoFixture &f, const QMap<QString, QByteArray> &files)
{
    // Without exactly these bytes in "owner" the synchronisation refuses a stage that has
    // something in it. The keys of `files` are paths within the stage, such as before/<name> for a
    // saved original.
    DemoFixture::write(QDir(f.stage()).filePath("owner"), "TROVA-DUDA-DEMO-SYNC-v1");
    for (auto it = files.begin(); it != files.end(); ++it)
        DemoFixture::write(QDir(f.stage()).filePath(it.key()), it.value());
}

// The target digest tells the next run how far the last one came. If the state record already
// holds it, the run was committed and just needs clearing up; if not, the originals are put back.
QByteArray pendingRecord(const QString &target, const QJsonArray &originals)
{
    return QJsonDocument(QJsonObject{{"targetDigest", target}, {"originals", originals}})
        .toJson(QJsonDocument::Compact);
}

// The default 0x6644 is a set of QFileDevice flags: 0x6000 and 0x0600 let owner and current user
// read and write, 0x0040 and 0x0004 let group and others read. A file that did not exist has the
// permissions 0.
QJsonObject original(const QString &name, bool existed, int permissions = 0x6644)
{
    return QJsonObject{{"name", name}, {"existed", existed}, {"permissions", existed ? permissions : 0}};
}

// Takes the directory from demoDirectoryPath(), not from an argument, so a DemoFixture must be
// alive when this is called.
bool sync(TrovaAutoDemoSync &demoSync, QString *message = nullptr)
{
    return demoSync.synchronize(demoCatalog(), demoDirectoryPath(), message);
}

// Runs `change` when the synchronisation reaches `step`.
struct StepHook
{
    StepHook(const QString &step, std::function<void()> change)
    {
        // `step` and `change` are copied, because the constructor's arguments are gone by the time
        // the observer runs. What `change` itself captured by reference must outlive the hook.
        TrovaAutoDemoSync::setStepObserver([step, change](const QString &reached) {
            if (reached == step)
                change();
        });
    }
    // The observer is global. Clearing it keeps a later synchronisation from calling into
    // variables of a test that has ended; it also means that two hooks cannot be active at once.
    ~StepHook() { TrovaAutoDemoSync::setStepObserver(nullptr); }
};

using Setup = std::function<void(const DemoFixture &)>;

} // namespace

// Lets QTest carry a Setup in a data column. It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class TestDemoSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstRun();
    void packageUnchanged();
    void packageChanged();
    void refusals_data();
    void refusals();
    void crashStates_data();
    void crashStates();
    void interruptedApplyIsUndone();
    void rollbackFailureBlocksUntilRestart();
    void replaceFailureRollsBackAndBlocks();
    void stageMarkedBeforeItIsFilled();
    void noPermissionChangeThroughALink();
    void restore();

private:
    // Holds the log of the whole test run, as it lives as long as the test object.
    QTemporaryDir mLogs;
};

void TestDemoSync::initTestCase()
{
    QVERIFY(mLogs.isValid());
    // Set before the first test, so that the log records counted below land in the temporary
    // folder.
    qputenv("TROVA_LOG_DIR", mLogs.path().toLocal8Bit());
    // A failure here ends the run, as the other tests take the built-in catalog for granted.
    QVERIFY(demoCatalog().errorText.isEmpty());
}

void TestDemoSync::firstRun()
{
    DemoFixture f;
    // The log is shared by the tests, so the record is counted before and after instead of being
    // expected once.
    const int logged = countLogRecords("info", "project.catalog", QStringLiteral("范例已按随包清单同步：5 项"));
    TrovaAutoDemoSync demoSync;
    QString message;
    QVERIFY2(sync(demoSync, &message), qPrintable(message));

    QVERIFY(f.demosAsPackaged());
    for (const QString &name : kDemoFileNames)
        QCOMPARE(QFile::permissions(f.demoFile(name)), demoFilePermissions);
    const QJsonObject record = QJsonDocument::fromJson(DemoFixture::read(f.record())).object();
    // Compared as JSON objects, so the order of the keys in the file does not matter, but that of
    // the file names does.
    QCOMPARE(record, (QJsonObject{{"version", 1},
                                  {"digest", QString::fromLatin1(demoCatalog().digest)},
                                  {"files", QJsonArray::fromStringList(kDemoFileNames)}}));
    QVERIFY(!QFileInfo::exists(f.stage()));
    // With no record to read, the built-in names count as managed. Those that the catalog no
    // longer uses are reported as retired.
    QCOMPARE(demoSync.managedFileNames(), demoNetworkFileNames);
    QCOMPARE(demoSync.retiredFileNames(),
             (QStringList{"T型交叉口.trova", "上海某测试场路网.trova", "demo-shanghai-test-field.trova",
                          "demo-cross-intersection.trova", "demo-uncontrolled-intersection.trova",
                          "demo-roundabout.trova", "demo-highway.trova"}));
    QCOMPARE(countLogRecords("info", "project.catalog", QStringLiteral("范例已按随包清单同步：5 项")), logged + 1);
    // The record's name begins with a dot, so QDir::Hidden is needed to list it. The whole list is
    // compared, so a leftover temporary file would fail the test.
    QCOMPARE(QDir(f.demos()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{".trova-auto-demo-state.json"} + kDemoFileNames));
}

// Only missing demos come back and read-only ones become writable; a demo
// the user changed stays as it is.
void TestDemoSync::packageUnchanged()
{
    DemoFixture f;
    TrovaAutoDemoSync first;
    QVERIFY(sync(first));
    QVERIFY(QFile::remove(f.demoFile("环岛.trova")));
    QVERIFY(DemoFixture::write(f.demoFile("高速.trova"), "changed by the user"));
    // Takes away the write permission, which the next synchronisation has to give back without
    // touching the content.
    QVERIFY(QFile::setPermissions(f.demoFile("十字交叉口.trova"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const int logged = countLogRecords("info", "project.catalog", QStringLiteral("范例已按随包清单同步：5 项"));

    // A new object reads the record from disk, as a restarted program does.
    TrovaAutoDemoSync restarted;
    QVERIFY(sync(restarted));
    QCOMPARE(DemoFixture::read(f.demoFile("环岛.trova")),
             DemoFixture::read(":/TrovaAutoUi/Demos/demo-roundabout.trova"));
    QCOMPARE(DemoFixture::read(f.demoFile("高速.trova")), QByteArray("changed by the user"));
    QCOMPARE(QFile::permissions(f.demoFile("十字交叉口.trova")), demoFilePermissions);
    // Now the record exists: the managed names come from it and not from the built-in list, and
    // nothing is retired.
    QCOMPARE(restarted.retiredFileNames(), QStringList());
    QCOMPARE(restarted.managedFileNames(), kDemoFileNames);
    // Bringing back a missing demo is not logged as a synchronisation.
    QCOMPARE(countLogRecords("info", "project.catalog", QStringLiteral("范例已按随包清单同步：5 项")), logged);
}

// A new package replaces the managed demos, removes the one it dropped and
// leaves the user's files alone.
void TestDemoSync::packageChanged()
{
    DemoFixture f;
    // The record lists six names, of which two are on disk. One of these is still in the catalog
    // and is replaced; the other is not and is removed.
    installEarlierPackage(f, kDemoFileNames + QStringList{"T型交叉口.trova"}, {"十字交叉口.trova", "T型交叉口.trova"});
    QVERIFY(DemoFixture::write(f.demoFile("mine.trova"), "the user's"));
    TrovaAutoDemoSync demoSync;
    QVERIFY(sync(demoSync));
    QVERIFY(f.demosAsPackaged());
    QVERIFY(!QFileInfo::exists(f.demoFile("T型交叉口.trova")));
    QCOMPARE(demoSync.retiredFileNames(), QStringList{"T型交叉口.trova"});
    QCOMPARE(DemoFixture::read(f.demoFile("mine.trova")), QByteArray("the user's"));

    // Without a record the built-in names are managed: an earlier version's
    // demo under a current title is replaced, its catalog removed unlisted.
    DemoFixture earlier;
    QVERIFY(DemoFixture::write(earlier.demoFile("十字交叉口.trova"), "an earlier version's"));
    QVERIFY(DemoFixture::write(earlier.demoFile("manifest.json"), "{}"));
    TrovaAutoDemoSync fresh;
    QVERIFY(sync(fresh));
    QVERIFY(earlier.demosAsPackaged());
    // The old catalog file is removed but not reported as retired, since it is not a network.
    QVERIFY(!QFileInfo::exists(earlier.demoFile("manifest.json")));
    QVERIFY(!fresh.retiredFileNames().contains("manifest.json"));
}

// Each row sets up one state that must be refused. The messages hold {demos}, {record} and
// {stage}, which refusals() fills in, because the paths are not known until its fixture exists.
void TestDemoSync::refusals_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("message");

    // The parameter type turns a lambda into a Setup. Streamed directly, it would have its own
    // type and not match the column.
    const auto row = [](const char *name, Setup setup, const QString &message) {
        QTest::newRow(name) << setup << message;
    };
    const auto record = [](const QByteArray &bytes) {
        return Setup([bytes](const DemoFixture &f) { DemoFixture::write(f.record(), bytes); });
    };
    const QString corrupt = QStringLiteral("范例同步记录损坏：{record}");
    const QString badName = QStringLiteral("范例同步记录包含无效文件名：{record}");
    const QByteArray digest = kEarlierDigest.toLatin1();
    // Builds a record that is right except for the file list passed in, so that a row fails for
    // that list alone.
    const auto names = [digest](const QByteArray &files) {
        return R"({"version":1,"digest":")" + digest + R"(","files":)" + files + "}";
    };

    row(
        "demo directory elsewhere", [](const DemoFixture &f) { QFile::link(QDir::tempPath(), f.demos()); },
        QStringLiteral("范例目录指向安装目录外，已停止同步：{demos}"));
    // The link leads to a file that does not exist. It must be recognised as a link and not be
    // taken for a missing record, which would be a normal first run.
    row(
        "record is a link",
        [](const DemoFixture &f) {
            QDir().mkpath(f.demos());
            QFile::link(f.runtime.filePath("x"), f.record());
        },
        QStringLiteral("范例同步记录是链接，已拒绝读取：{record}"));
    row(
        "record is a folder", [](const DemoFixture &f) { QDir().mkpath(f.record()); },
        QStringLiteral("范例同步记录不可读：{record}"));
    row("record not JSON", record("{"), corrupt);
    row("record version 2", record(R"({"version":2,"digest":")" + digest + R"(","files":[]})"), corrupt);
    row("digest not text", record(R"({"version":1,"digest":1,"files":[]})"), corrupt);
    row("files not a list", record(R"({"version":1,"digest":")" + digest + R"(","files":{}})"), corrupt);
    // 64 digits, so the length is right and the capitals are the fault; the next row has small
    // digits but just three of them.
    row("digest in capitals", record(names("[]").replace(digest, QByteArray(64, 'A'))),
        QStringLiteral("范例同步记录摘要无效：{record}"));
    row("digest too short", record(names("[]").replace(digest, "abc")),
        QStringLiteral("范例同步记录摘要无效：{record}"));
    row("a name not text", record(names("[1]")), badName);
    row("a name with a folder", record(names(R"(["x/a.trova"])")), badName);
    row("a name of another kind", record(names(R"(["a.json"])")), badName);
    // The two names would be one file where the file system ignores case.
    row("names alike but for case", record(names(R"(["a.trova","A.TROVA"])")), badName);

    row(
        "stage is a link",
        [](const DemoFixture &f) {
            QDir().mkpath(f.demos());
            QFile::link(QDir::tempPath(), f.stage());
        },
        QStringLiteral("范例暂存目录是链接，已停止同步：{stage}"));
    // A folder with something in it but no marker may belong to someone else, so it is not
    // cleared. An empty one is accepted, as crashStates() shows.
    row(
        "stage without a marker", [](const DemoFixture &f) { QDir().mkpath(QDir(f.stage()).filePath("before")); },
        QStringLiteral("范例暂存目录来源不明，已停止同步：{stage}"));
    // The marker is compared byte for byte; one line end more is enough to refuse the stage.
    row(
        "marker with a line end",
        [](const DemoFixture &f) {
            DemoFixture::write(QDir(f.stage()).filePath("owner"), "TROVA-DUDA-DEMO-SYNC-v1\n");
        },
        QStringLiteral("范例暂存目录来源不明，已停止同步：{stage}"));
    // The stage is properly marked here, so that the check gets as far as the roll-back record.
    const auto pending = [](const QByteArray &bytes) {
        return Setup([bytes](const DemoFixture &f) { makeStage(f, {{"pending.json", bytes}}); });
    };
    // Writing pending.json/x turns pending.json into a folder, which exists but cannot be read as
    // a file.
    row(
        "roll-back record is a folder",
        [](const DemoFixture &f) {
            makeStage(f, {{"pending.json/x", "x"}});
        },
        QStringLiteral("范例恢复记录不可读：{stage}/pending.json"));
    row("roll-back record not JSON", pending("["), QStringLiteral("范例恢复记录损坏：{stage}/pending.json"));
    row("roll-back record without target", pending(pendingRecord("", {})),
        QStringLiteral("范例恢复记录损坏：{stage}/pending.json"));
    // The name would lead a roll-back out of the demo directory.
    row("roll-back record, bad name", pending(pendingRecord("x", {original("../a.trova", true)})),
        QStringLiteral("范例恢复记录包含无效文件名：{stage}/pending.json"));
    // The number 1 is not taken for true: `existed` decides whether a roll-back restores a file or
    // deletes it.
    row("roll-back record, existed not a flag",
        pending(pendingRecord("x", {QJsonObject{{"name", "a.trova"}, {"existed", 1}}})),
        QStringLiteral("范例恢复记录包含无效文件名：{stage}/pending.json"));

    // The digest is the current one, but the first name has been moved to the end. With an equal
    // digest the names must agree in their order too.
    row(
        "record in another order",
        [](const DemoFixture &f) {
            QStringList files = kDemoFileNames;
            files.move(0, 4);
            writeRecord(f, QString::fromLatin1(demoCatalog().digest), QJsonArray::fromStringList(files));
        },
        QStringLiteral("范例同步记录与当前清单不一致：{record}"));
    // The record and the other demos are in perfect order, so this is the path for an unchanged
    // package, which checks for links as well.
    row(
        "a demo is a link",
        [](const DemoFixture &f) {
            writeRecord(f, QString::fromLatin1(demoCatalog().digest), QJsonArray::fromStringList(kDemoFileNames));
            for (const TrovaAutoDemoCatalogEntry &entry : demoCatalog().entries)
                DemoFixture::write(f.demoFile(entry.fileName), DemoFixture::read(demoResourcePath(entry)));
            QFile::remove(f.demoFile("环岛.trova"));
            QFile::link(f.runtime.filePath("x"), f.demoFile("环岛.trova"));
        },
        QStringLiteral("范例文件是链接，已停止同步：{demos}/环岛.trova"));
    // The record manages just the old T-junction demo. The catalog brings in 高速.trova, and a file
    // of that name not in the record is the user's and must not be replaced.
    row(
        "a user's file under a new name",
        [](const DemoFixture &f) {
            installEarlierPackage(f, {"T型交叉口.trova"}, {"T型交叉口.trova"});
            DemoFixture::write(f.demoFile("高速.trova"), "the user's");
        },
        QStringLiteral("新范例与非受管文件重名，已停止同步：{demos}/高速.trova"));
    // No record is written, so the built-in names are managed and the link under one of them is
    // found.
    row(
        "a managed file is a link",
        [](const DemoFixture &f) {
            DemoFixture::write(f.runtime.filePath("x"), "elsewhere");
            QDir().mkpath(f.demos());
            QFile::link(f.runtime.filePath("x"), f.demoFile("环岛.trova"));
        },
        QStringLiteral("受管范例文件是链接，已停止同步：环岛.trova"));
    // SQLite keeps these files next to a database while it is in use or after a crash. Replacing
    // the database under them could mix old changes into the new file.
    for (const char *companion : {"-wal", "-shm", "-journal"}) {
        row(
            companion,
            [companion](const DemoFixture &f) {
                installEarlierPackage(f, kDemoFileNames, kDemoFileNames);
                DemoFixture::write(f.demoFile("十字交叉口.trova" + QLatin1String(companion)), "in use");
            },
            QStringLiteral("受管范例正在被数据库使用，请关闭后重试：十字交叉口.trova"));
    }
}

// Each refusal leaves the directory as it was.
void TestDemoSync::refusals()
{
    QFETCH(Setup, setup);
    QFETCH(QString, message);
    DemoFixture f;
    setup(f);
    // Taken after the setup, so it holds the faulty state itself, which must be left as it is,
    // too.
    const QMap<QString, QByteArray> before = DemoFixture::tree(f.runtime.path());

    TrovaAutoDemoSync demoSync;
    QString error;
    QVERIFY(!sync(demoSync, &error));
    // Works on a copy of the message, because replace() changes the string it is called on.
    QCOMPARE(
        error,
        QString(message).replace("{demos}", f.demos()).replace("{record}", f.record()).replace("{stage}", f.stage()));
    QCOMPARE(DemoFixture::tree(f.runtime.path()), before);
    // Nothing had been applied, so the same process may try again once the cause is gone.
    QVERIFY(!demoSync.blocked());
}

void TestDemoSync::crashStates_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("fullSynchronization");

    // There is no roll-back record yet, so the demos had not been touched. The half-written copy
    // in the stage is thrown away and the synchronisation starts afresh.
    QTest::newRow("staging interrupted") << Setup([](const DemoFixture &f) {
        installEarlierPackage(f, kDemoFileNames, kDemoFileNames);
        makeStage(f, {{"before/十字交叉口.trova", "old 十字"}, {"after/环岛.trova", "half a cop"}});
    }) << true;
    QTest::newRow("stage marked, nothing in it") << Setup([](const DemoFixture &f) {
        installEarlierPackage(f, kDemoFileNames, kDemoFileNames);
        makeStage(f, {});
    }) << true;
    // The marker goes before the folder itself, so an interrupted removal can end with an empty
    // folder, which has to be accepted without a marker.
    QTest::newRow("removal cut short, the empty folder left") << Setup([](const DemoFixture &f) {
        installEarlierPackage(f, kDemoFileNames, kDemoFileNames);
        QDir().mkpath(f.stage());
    }) << true;
    // The record already holds the target digest, so the run had finished. A roll-back would be
    // wrong here and would also fail, as the stage has no before/环岛.trova.
    QTest::newRow("committed, clean-up pending") << Setup([](const DemoFixture &f) {
        const QString digest = QString::fromLatin1(demoCatalog().digest);
        writeRecord(f, digest, QJsonArray::fromStringList(kDemoFileNames));
        for (const QString &name : kDemoFileNames)
            DemoFixture::write(f.demoFile(name), "changed by the user");
        makeStage(f, {{"pending.json", pendingRecord(digest, {original("环岛.trova", true)})}});
    }) << false;
}

// A stage left by an earlier run is cleared away; a committed run is not
// undone, so the demos the user changed stay as they are.
void TestDemoSync::crashStates()
{
    QFETCH(Setup, setup);
    QFETCH(bool, fullSynchronization);
    DemoFixture f;
    setup(f);

    TrovaAutoDemoSync demoSync;
    QString message;
    QVERIFY2(sync(demoSync, &message), qPrintable(message));
    QVERIFY(!QFileInfo::exists(f.stage()));
    // After a full synchronisation the demos are the packaged ones; in the committed state they
    // still hold the user's changes.
    QCOMPARE(f.demosAsPackaged(), fullSynchronization);
    QCOMPARE(QJsonDocument::fromJson(DemoFixture::read(f.record())).object().value("digest").toString(),
             QString::fromLatin1(demoCatalog().digest));
}

// An apply cut short after two replacements and a new file: the next run
// first puts back what was there, with its permissions, then synchronises.
void TestDemoSync::interruptedApplyIsUndone()
{
    DemoFixture f;
    // 环岛.trova is left out, so that the interrupted run has one file that did not exist before.
    const QStringList present{"上海某测试场.trova", "十字交叉口.trova", "无信控交叉口.trova", "高速.trova"};
    installEarlierPackage(f, kDemoFileNames, present);
    QVERIFY(QFile::setPermissions(f.demoFile("高速.trova"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QMap<QString, QByteArray> earlier = DemoFixture::tree(f.demos());

    QJsonArray originals;
    QMap<QString, QByteArray> stage{{"after/x", "y"}};
    for (const QString &name : kDemoFileNames) {
        const bool existed = present.contains(name);
        // For a missing file the permissions passed in are dropped and 0 is recorded.
        originals.append(original(name, existed, int(QFile::permissions(f.demoFile(name)))));
        if (existed)
            stage.insert("before/" + name, oldContent(name));
    }
    stage.insert("pending.json", pendingRecord(QString::fromLatin1(demoCatalog().digest), originals));
    makeStage(f, stage);
    // Plays the cut-short apply: two demos replaced, a new one added and the record still that of
    // the earlier package.
    QVERIFY(DemoFixture::write(f.demoFile("上海某测试场.trova"), "new 1"));
    QVERIFY(DemoFixture::write(f.demoFile("十字交叉口.trova"), "new 2"));
    QVERIFY(DemoFixture::write(f.demoFile("环岛.trova"), "new 3"));

    QMap<QString, QByteArray> recovered;
    // The state has to be caught at this step, because the same run goes on to replace all demos
    // with the packaged ones. At its end the roll-back could no longer be seen.
    StepHook hook("recovered", [&] { recovered = DemoFixture::tree(f.demos()); });
    TrovaAutoDemoSync demoSync;
    QVERIFY(sync(demoSync));
    // The two old demos are back and the new 环岛.trova is gone again.
    QCOMPARE(recovered, earlier);
    QVERIFY(f.demosAsPackaged());
    QVERIFY(!QFileInfo::exists(f.stage()));
}

// A roll-back that cannot finish keeps the stage and blocks this process;
// the next start rolls back again.
void TestDemoSync::rollbackFailureBlocksUntilRestart()
{
    DemoFixture f;
    installEarlierPackage(f, kDemoFileNames, kDemoFileNames);
    const QByteArray pending = pendingRecord(QString::fromLatin1(demoCatalog().digest),
                                             {original("十字交叉口.trova", true), original("环岛.trova", true)});
    // Two originals are recorded, but a copy is saved for just one of them, so the roll-back has
    // to fail at 环岛.trova.
    makeStage(f, {{"pending.json", pending}, {"before/十字交叉口.trova", oldContent("十字交叉口.trova")}});
    QVERIFY(DemoFixture::write(f.demoFile("十字交叉口.trova"), "new"));

    TrovaAutoDemoSync demoSync;
    QString message;
    QVERIFY(!sync(demoSync, &message));
    const QString expected =
        QStringLiteral("范例同步中断，恢复失败：范例恢复副本缺失：环岛.trova；请关闭占用后重启软件。");
    QCOMPARE(message, expected);
    QVERIFY(demoSync.blocked());
    // The roll-back record must survive the failure, or the next start would not know what to
    // undo.
    QVERIFY(QFileInfo::exists(QDir(f.stage()).filePath("pending.json")));
    // The deleted file is a probe: if the second call did any work, the demo would come back.
    QVERIFY(QFile::remove(f.demoFile("高速.trova")));
    QVERIFY(!sync(demoSync, &message));
    QCOMPARE(message, expected);
    QVERIFY(!QFileInfo::exists(f.demoFile("高速.trova")));

    // Supplies the missing copy. The blocked state belongs to the object, so a new one tries the
    // roll-back again, succeeds and then synchronises.
    QVERIFY(DemoFixture::write(QDir(f.stage()).filePath("before/环岛.trova"), oldContent("环岛.trova")));
    TrovaAutoDemoSync restarted;
    QVERIFY(sync(restarted, &message));
    QVERIFY(f.demosAsPackaged());
}

// A replacement that fails is rolled back at once; the rest of the process
// is refused without the disk being touched.
void TestDemoSync::replaceFailureRollsBackAndBlocks()
{
    DemoFixture f;
    installEarlierPackage(f, kDemoFileNames, kDemoFileNames);
    const QMap<QString, QByteArray> earlier = DemoFixture::tree(f.demos());
    TrovaAutoDemoSync demoSync;
    QString message;
    {
        // At this step the roll-back record is on disk and the new copies are staged. Taking one
        // copy away makes its replacement fail, so the roll-back has to run. The hook ends with
        // this block and does not disturb the second call.
        StepHook hook("pending committed",
                      [&] { QFile::remove(QDir(f.stage()).filePath("after/无信控交叉口.trova")); });
        QVERIFY(!sync(demoSync, &message));
    }
    const QString expected =
        QStringLiteral("无法替换受管范例：%1；请关闭占用后重启软件。").arg(f.demoFile("无信控交叉口.trova"));
    QCOMPARE(message, expected);
    // Covers the state record too, so the next start sees the earlier package and not a half-made
    // one.
    QCOMPARE(DemoFixture::tree(f.demos()), earlier);
    QVERIFY(demoSync.blocked());

    // Once more the deleted demo shows that the blocked call does nothing on disk but repeat its
    // message.
    QVERIFY(QFile::remove(f.demoFile("高速.trova")));
    QVERIFY(!sync(demoSync, &message));
    QCOMPARE(message, expected);
    QVERIFY(!QFileInfo::exists(f.demoFile("高速.trova")));
}

void TestDemoSync::stageMarkedBeforeItIsFilled()
{
    DemoFixture f;
    installEarlierPackage(f, kDemoFileNames, kDemoFileNames);
    TrovaAutoDemoSync demoSync;
    QString message;
    {
        // "before" cannot be made where a file is.
        StepHook hook("stage marked", [&] { DemoFixture::write(QDir(f.stage()).filePath("before"), "x"); });
        QVERIFY(!sync(demoSync, &message));
    }
    QCOMPARE(message, QStringLiteral("无法创建范例同步暂存目录：%1").arg(f.stage()));
    // The marker is written before the folders in the stage are made. A stage that was begun is
    // therefore recognised as this program's own and can be cleared.
    QCOMPARE(DemoFixture::read(QDir(f.stage()).filePath("owner")), QByteArray("TROVA-DUDA-DEMO-SYNC-v1"));
    QVERIFY(!demoSync.blocked());

    // The same object tries again and succeeds: a failure while staging does not block, as no demo
    // had been changed.
    QVERIFY2(sync(demoSync, &message), qPrintable(message));
    QVERIFY(f.demosAsPackaged());
    QVERIFY(!QFileInfo::exists(f.stage()));
}

// A demo file swapped for a link while the synchronisation runs: neither
// the apply nor the roll-back changes the file the link leads to.
void TestDemoSync::noPermissionChangeThroughALink()
{
    DemoFixture f;
    installEarlierPackage(f, kDemoFileNames, kDemoFileNames);
    // Lies outside the demo directory, in the place where a careless write through the link would
    // end.
    const QString outside = f.runtime.filePath("outside.trova");
    QVERIFY(DemoFixture::write(outside, "not a demo"));
    // Narrower than the permissions given to demos, so a change made through the link would show.
    QVERIFY(QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString first = f.demoFile(kDemoFileNames.first());
    TrovaAutoDemoSync demoSync;
    QString message;
    {
        // Swaps the demo after the checks at the start have passed, so the link must be noticed
        // again when the file is replaced and when it is rolled back.
        StepHook hook("pending committed", [&] {
            if (QFile::remove(first))
                QFile::link(outside, first);
        });
        QVERIFY(!sync(demoSync, &message));
    }
    // Names both failures, the replacement and the roll-back, and where the stage is kept. The
    // first argument fills both places marked %1.
    QCOMPARE(message, QStringLiteral("无法替换受管范例：%1；恢复失败：恢复范例时发现链接：%1；暂存保留在 %2；"
                                     "请关闭占用后重启软件。")
                          .arg(first, f.stage()));
    // Qt reports the rights of the current user besides those of the owner. The process owns the
    // file, so the two User flags appear although they were not set above.
    QCOMPARE(QFile::permissions(outside),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QCOMPARE(DemoFixture::read(outside), QByteArray("not a demo"));
}

// The restore of a single demo replaces it in one step: a failed one
// leaves the file as it was.
void TestDemoSync::restore()
{
    DemoFixture f;
    TrovaAutoDemoSync demoSync;
    QVERIFY(sync(demoSync));
    // Index 3 is 环岛.trova, the name in the messages below.
    const TrovaAutoDemoCatalogEntry demo = demoCatalog().entries.at(3);
    const QString path = f.demoFile(demo.fileName);
    QVERIFY(DemoFixture::write(path, "changed by the user"));

    // A full disk: no file may grow beyond 64 KiB.
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Lowers the soft limit and keeps the hard one, so that the process may raise the soft limit
    // again afterwards.
    const rlimit full{64 * 1024, limit.rlim_max};
    // Writing beyond the limit sends SIGXFSZ, which ends a process by default. Ignored, it lets
    // the write fail with an error, as on a full disk.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    // The two results are kept and compared after the limit has been lifted, as it holds for every
    // file the process writes.
    const QString busy = restoreDemoFromResources(f.demos(), demo);
    // A demo that is absent gets another message than one that cannot be overwritten, so both
    // cases are tried under the limit.
    QVERIFY(QFile::remove(f.demoFile(kDemoFileNames.first())));
    const QString missing = restoreDemoFromResources(f.demos(), demoCatalog().entries.first());
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    QCOMPARE(busy, QStringLiteral("无法覆盖范例路网 环岛.trova；请先关闭正在使用该路网的程序。"));
    QCOMPARE(DemoFixture::read(path), QByteArray("changed by the user"));
    QCOMPARE(missing, QStringLiteral("无法从程序资源恢复范例路网：上海某测试场.trova"));
    // The removed first demo is still absent and no partly written file has been left behind.
    QCOMPARE(QDir(f.demos()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{".trova-auto-demo-state.json"} + kDemoFileNames.mid(1)));

    // An empty string means success.
    QCOMPARE(restoreDemoFromResources(f.demos(), demo), QString());
    QCOMPARE(DemoFixture::read(path), DemoFixture::read(demoResourcePath(demo)));
    QCOMPARE(QFile::permissions(path), demoFilePermissions);

    // A folder in the demo's place cannot be replaced by a file and gives the same message as a
    // file in use.
    QVERIFY(QFile::remove(path) && QDir().mkdir(path));
    QCOMPARE(restoreDemoFromResources(f.demos(), demo),
             QStringLiteral("无法覆盖范例路网 环岛.trova；请先关闭正在使用该路网的程序。"));
    // The target of the link does not exist; the link alone is enough for the refusal.
    QVERIFY(QDir().rmdir(path) && QFile::link(f.runtime.filePath("x"), path));
    QCOMPARE(restoreDemoFromResources(f.demos(), demo),
             QStringLiteral("范例路径指向安装目录外，已拒绝写入：%1").arg(path));
    // The link still stands at the demo's path, yet the message is about the resource: that is
    // checked before the path is.
    TrovaAutoDemoCatalogEntry unpackaged = demo;
    unpackaged.resourceFile = QStringLiteral("nothing.trova");
    QCOMPARE(restoreDemoFromResources(f.demos(), unpackaged), QStringLiteral("范例路网资源缺失，无法恢复：环岛.trova"));
}

// A QCoreApplication is enough here, as the synchronisation works on files and shows nothing.
QTEST_GUILESS_MAIN(TestDemoSync)
#include "tst_demosync.moc"
