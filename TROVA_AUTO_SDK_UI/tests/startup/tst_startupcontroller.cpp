/*
 * Drives the start page's controller against a scripted host and a temporary workspace, and checks
 * what it shows, what it asks of the host, what it writes to the project index and what it logs. A
 * test prepares files and host answers first, since the controller already loads the index and the
 * demos while the fixture sets it up. It then calls one entry point, waits until the controller is
 * no longer busy and compares the outcome. Signals are recorded in one list where their order
 * matters. The log directory and time zone are set once for the whole process.
 */
#include "HostLinkFixture.h"
#include "LogRecords.h"
#include "TrovaAutoStartupController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <ctime>
#include <memory>
#include <sys/stat.h>

namespace {

// Reads files on disk and packaged resources (":/...") alike. A file that cannot be opened gives
// empty bytes, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, since a new workspace has no Config folder. The file is closed
// when the function returns, so its bytes are on disk before a controller reads them. A failed
// QVERIFY marks the test as failed but returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Wraps the rows in the object with a "projects" array that the controller reads. Values keep
// their JSON types, so a test can write a string or a fraction where a whole number belongs.
QByteArray indexOf(const QVariantList &entries)
{
    QJsonArray projects;
    for (const QVariant &entry : entries)
        projects.append(QJsonObject::fromVariantMap(entry.toMap()));
    return QJsonDocument(QJsonObject{{"projects", projects}}).toJson();
}

// The paths of the rows, but for the packaged demos the list offers
// without their ever having been opened.
QStringList pathsOf(const QVariantList &rows)
{
    QStringList paths;
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        // A demo row counts once it has an opening time. In a new workspace with five untouched
        // demos the result is therefore empty, although the controller lists five rows.
        if (!row.value(QStringLiteral("demoCatalogEntry")).toBool()
            || !row.value(QStringLiteral("lastOpenedUtc")).toString().isEmpty())
            paths << row.value(QStringLiteral("path")).toString();
    }
    return paths;
}

// Changes the demo at `path` as a user would: one link renamed.
bool changeDemo(const QString &path)
{
    bool ok = false;
    {
        // The connection is named, so the default connection stays untouched. The inner block ends
        // the life of the database object before removeDatabase is called, as Qt requires that
        // nothing still uses a connection when it is removed.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
        database.setDatabaseName(path);
        // The result says that the file was opened and the statement ran; SQLite also reports
        // success for an update that matches no row.
        ok = database.open()
             && QSqlQuery(database).exec(QStringLiteral("update link set name = 'Renamed' where id = 1"));
        database.close();
    }
    // Frees the name, so that a later call can register the connection again for another file.
    QSqlDatabase::removeDatabase(QStringLiteral("change"));
    return ok;
}

// Searches the demo rows afresh on each call, so the result follows the latest refresh. An unknown
// id gives an empty map, in which a flag reads as false and a text as empty.
QVariantMap demoRow(const TrovaAutoStartupController &controller, const QString &id)
{
    for (const QVariant &row : controller.demoProjects()) {
        if (row.toMap().value(QStringLiteral("id")).toString() == id)
            return row.toMap();
    }
    return {};
}

} // namespace

// The start page's controller over the scriptable host, in a workspace
// folder of its own: its Config/projects.json is the local project index.
struct StartupFixture : HostLinkFixture
{
    // Both directories point at the same temporary folder, so Config and Demos lie side by side in
    // it. The properties belong to the application and outlive the fixture; each new fixture
    // overwrites them, and this must happen before its controller is made.
    StartupFixture()
    {
        qApp->setProperty("trovaAutoWorkspaceDirectory", workspace.path());
        qApp->setProperty("trovaAutoRuntimeDirectory", workspace.path());
    }

    QString indexPath() const { return workspace.filePath(QStringLiteral("Config/projects.json")); }
    // Gives the path only; the file is there once a controller has installed the demos.
    QString demoFile(const QString &name) const { return workspace.filePath(QStringLiteral("Demos/") + name); }

    // A controller attached to the service; the file dialog answers `chosen`.
    std::unique_ptr<TrovaAutoStartupController> makeController()
    {
        // An index file, or an obstacle in the demo directory, must be in place before this call,
        // because the tests read the resulting rows and texts straight after it.
        auto controller = std::make_unique<TrovaAutoStartupController>();
        controller->setProjectService(service.data());
        // The callback holds a pointer to the fixture, so the fixture must outlive the controller.
        // The tests declare the fixture first, which destroys the controller first. The answer is
        // read when the dialog is asked for, so a test may change it between two dialogs.
        controller->setFileChooser([this](const QString &caption, const QString &folder, const QString &filter) {
            dialogs << QStringList{caption, folder, filter};
            return chosen;
        });
        return controller;
    }

    // Waits until an open or creation that was started has its outcome.
    static bool finish(TrovaAutoStartupController *controller)
    {
        // Runs the event loop for up to five seconds and gives false if the controller is still
        // busy then. It returns true at once when nothing is under way, so it also suits requests
        // that were refused before they started.
        return QTest::qWaitFor([controller] { return !controller->busy(); }, 5000);
    }

    // Holds the index and the demos, apart from the base fixture's own folder, where the tests put
    // their project files.
    QTemporaryDir workspace;
    // The path the next file dialog returns; empty stands for a cancelled dialog.
    QString chosen;
    // One entry for each dialog asked for, in order: caption, start folder, filter.
    QList<QStringList> dialogs;
};

// Every notify signal of the controller, with the value it announces.
class SignalJournal
{
public:
    // Reads each value at the moment of the signal, so the list shows what a listener would have
    // seen then. The lambdas hold plain pointers to the journal and the controller, so the journal
    // must stay in place for as long as the controller can emit.
    explicit SignalJournal(TrovaAutoStartupController *c)
    {
        // The flag is formatted as a number, which gives the entries "busy:1" and "busy:0".
        QObject::connect(c, &TrovaAutoStartupController::busyChanged,
                         [this, c] { entries << QStringLiteral("busy:%1").arg(c->busy()); });
        QObject::connect(c, &TrovaAutoStartupController::startupStateChanged,
                         [this, c] { entries << QStringLiteral("state:") + c->startupState(); });
        QObject::connect(c, &TrovaAutoStartupController::errorTextChanged,
                         [this, c] { entries << QStringLiteral("error:") + c->errorText(); });
        QObject::connect(c, &TrovaAutoStartupController::projectCatalogChanged,
                         [this] { entries << QStringLiteral("catalog"); });
        QObject::connect(c, &TrovaAutoStartupController::projectOpened,
                         [this](const QString &path) { entries << QStringLiteral("opened:") + path; });
        QObject::connect(c, &TrovaAutoStartupController::newProjectCreated,
                         [this] { entries << QStringLiteral("created"); });
    }

    // The entries that start with one of the prefixes, in order.
    QStringList of(const QStringList &prefixes) const
    {
        QStringList found;
        for (const QString &entry : entries) {
            for (const QString &prefix : prefixes) {
                if (entry.startsWith(prefix)) {
                    found << entry;
                    // Leaves the prefix loop, so an entry that matches two prefixes is still
                    // listed once.
                    break;
                }
            }
        }
        return found;
    }

    // One list for all the signals, so that the order between different signals can be compared
    // too.
    QStringList entries;
};

// Qt Test runs the private slots in the order they are declared, after initTestCase. A slot whose
// name ends in _data supplies the rows for the slot of the same name without that ending, which
// then runs once for each row.
class TestStartupController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openFromTheFileDialog_data();
    void openFromTheFileDialog();
    void refusals_data();
    void refusals();
    void busyGuard();
    void commandLineScan_data();
    void commandLineScan();
    void createNewProject();
    void createFailures_data();
    void createFailures();
    void simulationAccuracy_data();
    void simulationAccuracy();
    void indexAfterOpen();
    void fiftyRows();
    void damagedIndexLeftAsIs_data();
    void damagedIndexLeftAsIs();
    void specialIndexFileNeitherReadNorReplaced();
    void entriesNormalised();
    void snapshotsCorrectTheIndex();
    void removeAndClear();
    void rowDecoration();
    void serviceAttachedOnce();
    void demoRows();
    void changedDemoMarkedAndReset();
    void deletedDemoRestoredBeforeOpen_data();
    void deletedDemoRestoredBeforeOpen();
    void unavailableDemos();
    void demosRefusedWhileOutOfStep();

private:
    // Shared by all the tests of the run, so a test that needs an exact number of log records has
    // to count them before it starts.
    QTemporaryDir mLogs;
};

void TestStartupController::initTestCase()
{
    QVERIFY(mLogs.isValid());
    // Set before the first controller is made, so that its log records go to the temporary folder
    // where the tests look for them.
    qputenv("TROVA_LOG_DIR", mLogs.path().toLocal8Bit());
    // UTC+8 without a zone database: times are shown in local time.
    qputenv("TZ", "CST-8");
    // Makes the C library read TZ again. The sign in a POSIX zone is reversed, so "CST-8" lies
    // eight hours east of UTC, and 08:05 UTC is shown as 16:05.
    tzset();
}

void TestStartupController::openFromTheFileDialog_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QStringList>("sequence");
    // The order is what is tested: the state word changes before busy rises, busy falls before the
    // outcome is announced, and projectOpened comes last. The test puts the project's path in
    // place of %1.
    const QStringList opened{"state:ProjectOpening", "busy:1", "busy:0", "state:WorkspaceReady", "opened:%1"};
    QTest::newRow("opened") << "cross.trova" << true << "cross路网打开成功" << opened;
    // The status text appends 路网 to the base name: "cross" becomes "cross路网". A name that already
    // ends in it does not get it twice.
    QTest::newRow("a name ending in 路网") << "城市路网.trova" << true << "城市路网打开成功" << opened;
    // After a failure the state word returns to the start page before the error text is set, and
    // the host's own reason, here "damaged", ends that text.
    QTest::newRow("the host fails") << "cross.trova" << false << "打开失败，等待用户重新选择入口"
                                    << QStringList{
                                           "state:ProjectOpening", "busy:1", "busy:0", "state:StartupHome",
                                           "error:TROVA 真实项目打开链路未报告成功，已保持在启动页。原因：damaged"};
}

void TestStartupController::openFromTheFileDialog()
{
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QFETCH(QString, statusText);
    QFETCH(QStringList, sequence);
    StartupFixture f;
    f.chosen = f.projectFile(file);
    f.host->openSucceeds = opens;
    // Set for every row; only the row in which the host fails expects to find it in the error
    // text.
    f.host->openError = QStringLiteral("damaged");
    auto controller = f.makeController();
    SignalJournal journal(controller.get());

    controller->chooseLocalFile();
    QCOMPARE(f.dialogs.size(), 1);
    QCOMPARE(f.dialogs.first(), (QStringList{"打开 TROVA DUDA 项目", f.workspace.path(), "TROVA DUDA 项目 (*.trova)"}));
    // The call returns while the open is still under way, so busy, the pending name and the
    // interim status can be checked here, before the event loop runs again.
    QVERIFY(controller->busy());
    QCOMPARE(controller->pendingProjectName(), file);
    QCOMPARE(controller->statusText(), QStringLiteral("正在打开本地项目文件"));
    QVERIFY(StartupFixture::finish(controller.get()));

    const QString path = QFileInfo(f.chosen).absoluteFilePath();
    // The prefixes leave out catalog changes, whose position is not fixed by this test.
    // replaceInStrings alters the fetched list in place, and entries without %1 stay as they are.
    QCOMPARE(journal.of({"busy:", "state:", "error:", "opened:"}), sequence.replaceInStrings("%1", path));
    QCOMPARE(controller->statusText(), statusText);
    QCOMPARE(controller->pendingProjectName(), file);
    // A failed open must not put the file into the recent list.
    QCOMPARE(pathsOf(controller->recentProjects()), opens ? QStringList{path} : QStringList());

    // The next dialog starts in the folder of the file chosen last.
    f.chosen.clear();
    controller->chooseLocalFile();
    // This holds in the failing row too: the start folder follows the user's last choice, not the
    // last success. A cancelled dialog changes the status text.
    QCOMPARE(f.dialogs.last().at(1), QFileInfo(path).absolutePath());
    QCOMPARE(controller->statusText(), QStringLiteral("已取消打开本地文件"));
}

void TestStartupController::refusals_data()
{
    // This column selects the entry point that the test calls; %1 in an expected text stands for
    // the full path.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("errorText");
    // No file of this name is created, so the expected text also shows that the suffix is judged
    // before the file's existence.
    QTest::newRow("command line: another suffix") << "commandLine"
                                                  << "notes.txt"
                                                  << "命令行项目格式未接入：txt；当前只支持 .trova。";
    QTest::newRow("command line: no suffix") << "commandLine"
                                             << "notes"
                                             << "命令行项目格式未接入：无扩展名；当前只支持 .trova。";
    QTest::newRow("command line: nothing there") << "commandLine"
                                                 << "missing.trova"
                                                 << "命令行项目文件不存在：%1";
    QTest::newRow("command line: a folder") << "commandLine"
                                            << "folder.trova"
                                            << "命令行项目路径是文件夹，不是项目文件：%1";
    QTest::newRow("command line: a named pipe") << "commandLine"
                                                << "pipe.trova"
                                                << "命令行项目路径是命名管道（FIFO），不是项目文件：%1";
    // No index is written for this row, so the request is refused because the path is unknown,
    // before it matters that the file is missing as well.
    QTest::newRow("recent: not in the index") << "recent"
                                              << "other.trova"
                                              << "本机项目索引中不存在所选项目，已拒绝打开。";
    // The test puts this path into the index, so the request passes the index check and is refused
    // only because the file is gone.
    QTest::newRow("recent: file gone") << "recentGone"
                                       << "gone.trova"
                                       << "最近项目路径已失效，请移除记录或重新选择本地文件。";
    QTest::newRow("demo: not in the catalog") << "demo"
                                              << "motorway"
                                              << "范例项目清单中不存在所选项目，已拒绝打开。";
    // The file does exist in this row, which leaves the detached service as the only reason for
    // the refusal.
    QTest::newRow("service missing") << "noService"
                                     << "net.trova"
                                     << "项目打开服务未初始化，无法进入工作台。";
}

// Requests refused before an open starts leave the state word alone; every
// one says why and is logged as a warning.
void TestStartupController::refusals()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QString, errorText);
    StartupFixture f;
    const QString path = QDir(f.dir.path()).filePath(name);
    // The name decides what is placed at the path: a folder, a named pipe or a project file. For
    // the other names nothing is there.
    if (name == QLatin1String("folder.trova"))
        QVERIFY(QDir(f.dir.path()).mkdir(name));
    else if (name == QLatin1String("pipe.trova"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (name == QLatin1String("net.trova"))
        f.projectFile(name);
    if (how == QLatin1String("recentGone"))
        writeFile(f.indexPath(), indexOf({QVariantMap{{"path", path}, {"lastOpenedUtc", "2024-01-01T00:00:00.000Z"}}}));
    auto controller = f.makeController();
    // Attaches a service first and then takes it away, so a null pointer has to work as a way of
    // detaching.
    if (how == QLatin1String("noService"))
        controller->setProjectService(nullptr);
    const QString expected = QString(errorText).replace(QStringLiteral("%1"), path);

    // The first argument is the program's label, which the scan skips; the path comes second.
    if (how == QLatin1String("commandLine"))
        controller->openStartupArguments({QStringLiteral("TROVA DUDA"), path});
    else if (how == QLatin1String("demo"))
        controller->openDemoProject(name);
    else if (how == QLatin1String("noService")) {
        f.chosen = path;
        controller->chooseLocalFile();
    } else
        controller->openRecentProject(path);
    // Keeps trying for a while, because a refusal may be delivered only once the event loop runs.
    QTRY_COMPARE(controller->errorText(), expected);
    QVERIFY(StartupFixture::finish(controller.get()));
    QCOMPARE(controller->statusText(), QStringLiteral("打开失败，等待用户重新选择入口"));
    QCOMPARE(controller->startupState(), QStringLiteral("StartupHome"));
    // The request was stopped in the controller; the host was never asked to open anything.
    QVERIFY(f.host->journalOf(QStringLiteral("open:")).isEmpty());
    // The log check does not cover the row without a service, for which only the texts, the state
    // word and the host's journal are compared.
    if (how != QLatin1String("noService"))
        QVERIFY(hasLogRecord(QStringLiteral("warning"), QStringLiteral("project.catalog"), expected));
}

void TestStartupController::busyGuard()
{
    StartupFixture f;
    const QString first = f.projectFile(QStringLiteral("a.trova"));
    const QString second = f.projectFile(QStringLiteral("b.trova"));
    // Both paths are in the index, so the second request can fail only because the first is still
    // under way.
    writeFile(f.indexPath(), indexOf({QVariantMap{{"path", first}}, QVariantMap{{"path", second}}}));
    auto controller = f.makeController();

    controller->openRecentProject(first);
    // No event loop runs between the three calls, so this request and the creation after it both
    // arrive while the first open is busy. They are dropped, not queued.
    controller->openRecentProject(second);
    controller->createNewProject();
    // The pending name still belongs to the first request. For a recent project it is the title
    // without the suffix, whereas the file dialog's path gives the whole file name.
    QCOMPARE(controller->pendingProjectName(), QStringLiteral("a"));
    QVERIFY(StartupFixture::finish(controller.get()));
    QCOMPARE(f.host->journalOf(QStringLiteral("open:")), QStringList{"open:" + first});
    // An empty command list shows that the creation did not start later either, once the open was
    // done.
    QVERIFY(f.host->commands.isEmpty());
    QCOMPARE(controller->startupState(), QStringLiteral("WorkspaceReady"));
}

void TestStartupController::commandLineScan_data()
{
    // %1 stands for the project folder in both columns; an empty second column means that nothing
    // may be opened.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened");
    QTest::newRow("only the label") << QStringList{"TROVA DUDA"} << "";
    // The argument ends in a project suffix, but its leading dash makes it an option, so it is
    // passed over without an error.
    QTest::newRow("an option") << QStringList{"TROVA DUDA", "-net.trova"} << "";
    QTest::newRow("a blank, then a path in capitals")
        << QStringList{"TROVA DUDA", "  ", " %1/NET.TROVA "} << "%1/NET.TROVA";
    QTest::newRow("only the first path") << QStringList{"TROVA DUDA", "%1/NET.TROVA", "%1/net.trova"} << "%1/NET.TROVA";
    // The first argument is skipped even when it names an existing project.
    QTest::newRow("the label is never a path") << QStringList{"%1/net.trova"} << "";
}

void TestStartupController::commandLineScan()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    StartupFixture f;
    // The two names differ only in case, so on a case-sensitive file system the host's journal
    // tells which of the two was opened.
    f.projectFile(QStringLiteral("NET.TROVA"));
    f.projectFile(QStringLiteral("net.trova"));
    const QString folder = QFileInfo(f.dir.path()).absoluteFilePath();
    auto controller = f.makeController();

    controller->openStartupArguments(arguments.replaceInStrings(QStringLiteral("%1"), folder));
    // The open may start only from the event loop. Without this pause, finish could return at once
    // because nothing is busy yet, and the rows that expect no open would pass before a wrong one
    // had begun.
    QTest::qWait(150);
    QVERIFY(StartupFixture::finish(controller.get()));
    const QStringList expected = opened.isEmpty() ? QStringList() : QStringList{"open:" + opened.replace("%1", folder)};
    QCOMPARE(f.host->journalOf(QStringLiteral("open:")), expected);
    // Arguments that are passed over must not leave an error on the start page either.
    QCOMPARE(controller->errorText(), QString());
}

void TestStartupController::createNewProject()
{
    StartupFixture f;
    // Only the path is scripted and no file is created there; the test still expects the new
    // project in the recent list.
    const QString created = QDir(f.dir.path()).filePath(QStringLiteral("new.trova"));
    f.host->answers.insert(QStringLiteral("file.newNet"),
                           {{"success", true}, {"data", QVariantMap{{"projectPath", created}}}});
    auto controller = f.makeController();
    SignalJournal journal(controller.get());

    controller->createNewProject();
    // The host chooses the file, so until it answers a fixed label stands in for the project's
    // name.
    QCOMPARE(controller->pendingProjectName(), QStringLiteral("新建路网项目"));
    QCOMPARE(controller->statusText(), QStringLiteral("正在创建 Corvex 空白路网"));
    QVERIFY(StartupFixture::finish(controller.get()));

    QCOMPARE(f.host->commands.size(), 1);
    QCOMPARE(f.host->commands.first().first, QStringLiteral("file.newNet"));
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The expected value comes from the controller's own function with this machine's screen, so
    // the test does not depend on the display. The numbers themselves are checked in
    // simulationAccuracy.
    QCOMPARE(f.host->commands.first().second,
             (QVariantMap{{"simulationAccuracy", TrovaAutoStartupController::simulationAccuracy(
                                                     screen != nullptr, screen ? screen->refreshRate() : 0)}}));
    QCOMPARE(controller->statusText(), QStringLiteral("新建路网成功：new.trova"));
    // The service announces the new project before it returns, so the index
    // may change once before the state word does; after it, the order holds.
    const QStringList entries = journal.of({"state:", "catalog", "opened:", "created"});
    // A missing entry gives -1. The first position is not accepted either, because the state
    // change at the start of the creation has to come before.
    const int ready = entries.indexOf(QStringLiteral("state:WorkspaceReady"));
    QVERIFY(ready > 0);
    QCOMPARE(entries.mid(ready), (QStringList{"state:WorkspaceReady", "catalog", "opened:" + created, "created"}));
    QCOMPARE(pathsOf(controller->recentProjects()), QStringList{created});
}

void TestStartupController::createFailures_data()
{
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<bool>("withService");
    QTest::addColumn<QString>("errorText");
    // The host's message is expected as it stands, without any text around it.
    QTest::newRow("the host refuses") << QVariantMap{{"success", false}, {"message", "宿主拒绝新建"}} << true
                                      << "宿主拒绝新建";
    // A reported success alone is not enough: without a path there is no project to open, so it
    // counts as a failure.
    QTest::newRow("success without a path")
        << QVariantMap{{"success", true}} << true << "Corvex 已返回成功，但未提供新路网路径。";
    // The answer is empty because no host is asked; the controller has to notice the missing
    // service itself.
    QTest::newRow("no service") << QVariantMap() << false << "项目打开服务未初始化，无法创建新路网。";
}

void TestStartupController::createFailures()
{
    QFETCH(QVariantMap, answer);
    QFETCH(bool, withService);
    QFETCH(QString, errorText);
    StartupFixture f;
    f.host->answers.insert(QStringLiteral("file.newNet"), answer);
    auto controller = f.makeController();
    if (!withService)
        controller->setProjectService(nullptr);
    // Watches for newProjectCreated, which may not be emitted on any of the failing ways.
    QSignalSpy created(controller.get(), &TrovaAutoStartupController::newProjectCreated);

    controller->createNewProject();
    QVERIFY(StartupFixture::finish(controller.get()));
    QCOMPARE(controller->errorText(), errorText);
    QCOMPARE(controller->statusText(), QStringLiteral("创建失败，等待用户重新选择入口"));
    QCOMPARE(controller->startupState(), QStringLiteral("StartupHome"));
    QCOMPARE(created.count(), 0);
}

void TestStartupController::simulationAccuracy_data()
{
    QTest::addColumn<bool>("hasScreen");
    QTest::addColumn<qreal>("refreshRate");
    QTest::addColumn<int>("accuracy");
    // The rate is rounded to the nearest whole number: 59.94 gives 60, and 143.5 in the next row
    // gives 144.
    QTest::newRow("59.94 Hz") << true << 59.94 << 60;
    QTest::newRow("143.5 Hz") << true << 143.5 << 144;
    // The result is kept between 1 and 1000, so a rate of 0 gives 1 and 2000 gives 1000.
    QTest::newRow("0 Hz") << true << 0.0 << 1;
    QTest::newRow("2000 Hz") << true << 2000.0 << 1000;
    // A value that is not a number compares false with everything and has no defined conversion to
    // an integer, so it needs a result of its own, the lower bound.
    QTest::newRow("not a number") << true << qQNaN() << 1;
    // Without a screen the rate is ignored: 144 is passed, yet 60 is expected.
    QTest::newRow("no screen") << false << 144.0 << 60;
}

void TestStartupController::simulationAccuracy()
{
    QFETCH(bool, hasScreen);
    QFETCH(qreal, refreshRate);
    QFETCH(int, accuracy);
    QCOMPARE(TrovaAutoStartupController::simulationAccuracy(hasScreen, refreshRate), accuracy);
}

void TestStartupController::indexAfterOpen()
{
    StartupFixture f;
    // The host reports 3 scenes while the index below says 1, so the written file shows which of
    // the two is kept.
    f.host->fullSnapshot.insert(QStringLiteral("fragmentSceneCount"), 3);
    const QString path = f.projectFile(QStringLiteral("net.trova"));
    writeFile(f.indexPath(), indexOf({QVariantMap{{"path", path}, {"lastOpenedUtc", "x"}, {"fragmentSceneCount", 1}}}));
    auto controller = f.makeController();

    // Taken just before the open; together with the time after it, this brackets the moment that
    // must be stored.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    controller->openRecentProject(path);
    QVERIFY(StartupFixture::finish(controller.get()));
    QCOMPARE(controller->startupState(), QStringLiteral("WorkspaceReady"));

    const QByteArray written = readFile(f.indexPath());
    // Takes the time out of the raw text instead of the parsed document, because the whole text is
    // compared below and this is its only part that is not known beforehand.
    const QRegularExpressionMatch time =
        QRegularExpression(QStringLiteral("\"lastOpenedUtc\": \"([^\"]*)\"")).match(QString::fromUtf8(written));
    QVERIFY(time.hasMatch());
    const QDateTime opened = QDateTime::fromString(time.captured(1), Qt::ISODateWithMs);
    QVERIFY(time.captured(1).endsWith(QLatin1Char('Z')));
    // Both bounds allow equality, since the open and the readings of the clock can fall in the
    // same millisecond.
    QVERIFY(opened.msecsTo(before) <= 0 && opened.msecsTo(QDateTime::currentDateTimeUtc()) >= 0);
    // Fixes the file's exact form: four-space indentation, keys in alphabetical order and a final
    // line break. The single row also shows that opening a project already listed updates its
    // entry instead of adding a second one.
    const QString expected = QStringLiteral("{\n"
                                            "    \"projects\": [\n"
                                            "        {\n"
                                            "            \"fragmentSceneCount\": 3,\n"
                                            "            \"lastOpenedUtc\": \"%1\",\n"
                                            "            \"path\": \"%2\"\n"
                                            "        }\n"
                                            "    ]\n"
                                            "}\n")
                                 .arg(time.captured(1), QFileInfo(path).absoluteFilePath());
    QCOMPARE(QString::fromUtf8(written), expected);
}

void TestStartupController::fiftyRows()
{
    StartupFixture f;
    QVariantList entries;
    // Fills the index to its limit of 50 rows. None of these files exists; such rows are still
    // kept and counted.
    for (int i = 0; i < 50; ++i)
        entries << QVariantMap{{"path", QDir(f.dir.path()).filePath(QStringLiteral("old%1.trova").arg(i))},
                               {"lastOpenedUtc", "2024-01-01T00:00:00.000Z"}};
    writeFile(f.indexPath(), indexOf(entries));
    const QString path = f.projectFile(QStringLiteral("new.trova"));
    auto controller = f.makeController();
    // The demos are offered after the index's rows.
    QCOMPARE(controller->recentProjects().size(), 55);

    // The service's signal alone puts the project into the index; no open through the controller
    // is needed.
    emit f.service->projectIdentityChanged(path, true);
    const QStringList paths = pathsOf(controller->recentProjects());
    // The new project makes 51 rows, which are cut back to 50 at the old end: old49 is dropped and
    // old48 becomes the last.
    QCOMPARE(paths.size(), 50);
    QCOMPARE(paths.first(), QFileInfo(path).absoluteFilePath());
    QVERIFY(paths.last().endsWith(QStringLiteral("old48.trova")));
    const QJsonArray stored = QJsonDocument::fromJson(readFile(f.indexPath())).object().value("projects").toArray();
    // The limit holds for the file on disk as well, not only for the list on display.
    QCOMPARE(stored.size(), 50);
}

void TestStartupController::damagedIndexLeftAsIs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The rows differ in how far the reading gets: text that does not parse, valid JSON whose root
    // is not an object, and an object whose "projects" is not an array.
    QTest::newRow("not JSON") << QByteArray("{\"projects\": [");
    QTest::newRow("an array") << QByteArray("[]");
    QTest::newRow("projects not an array") << QByteArray("{\"projects\": {}}");
}

void TestStartupController::damagedIndexLeftAsIs()
{
    QFETCH(QByteArray, bytes);
    StartupFixture f;
    writeFile(f.indexPath(), bytes);
    auto controller = f.makeController();
    QCOMPARE(controller->recentCatalogText(), QStringLiteral("本机项目索引已损坏；成功打开项目后将以真实记录重建。"));
    QVERIFY(pathsOf(controller->recentProjects()).isEmpty());
    // Loading must not rewrite a damaged file; its bytes stay the same until a project has been
    // opened.
    QCOMPARE(readFile(f.indexPath()), bytes);
    // Only the beginning of the message is compared, since details of the damage follow it. The
    // message names the index path, which lies in this fixture's own temporary folder, so records
    // of other rows do not match.
    bool logged = false;
    for (const LogRecord &record : readLogRecords())
        logged |= record.level == QLatin1String("error")
                  && record.message.startsWith(QStringLiteral("本机项目索引损坏：%1；").arg(f.indexPath()));
    QVERIFY(logged);

    // A successful open rebuilds it with real records.
    const QString path = f.projectFile(QStringLiteral("net.trova"));
    f.chosen = path;
    controller->chooseLocalFile();
    QVERIFY(StartupFixture::finish(controller.get()));
    const QJsonArray stored = QJsonDocument::fromJson(readFile(f.indexPath())).object().value("projects").toArray();
    // Nothing is carried over from the damaged file; the rebuilt index holds just the project that
    // was opened.
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().toObject().value("path").toString(), QFileInfo(path).absoluteFilePath());
}

// A named pipe as the index would block the start page for good.
void TestStartupController::specialIndexFileNeitherReadNorReplaced()
{
    StartupFixture f;
    // The pipe is made directly, without writeFile, so its parent folder has to be created here.
    QVERIFY(QDir().mkpath(QFileInfo(f.indexPath()).absolutePath()));
    QCOMPARE(::mkfifo(QFile::encodeName(f.indexPath()).constData(), 0644), 0);
    auto controller = f.makeController();
    QCOMPARE(controller->recentCatalogText(), QStringLiteral("本机项目索引不可读；成功打开项目后将重建索引。"));
    QVERIFY(hasLogRecord(QStringLiteral("error"), QStringLiteral("project.catalog"),
                         QStringLiteral("本机项目索引不可读：%1；它是命名管道（FIFO）").arg(f.indexPath())));

    f.chosen = f.projectFile(QStringLiteral("net.trova"));
    controller->chooseLocalFile();
    QVERIFY(StartupFixture::finish(controller.get()));
    // The open itself succeeds. Only recording it fails, so the state word says ready while the
    // error text reports the index that was not written.
    QCOMPARE(controller->startupState(), QStringLiteral("WorkspaceReady"));
    QCOMPARE(controller->errorText(),
             QStringLiteral("写入 TROVA DUDA 本机项目索引失败：目标是命名管道（FIFO），不是普通文件"));
    // The path still exists and is still not a regular file, so the write did not put a new file
    // in the pipe's place.
    QVERIFY(QFileInfo(f.indexPath()).exists() && !QFileInfo(f.indexPath()).isFile());
}

void TestStartupController::entriesNormalised()
{
    StartupFixture f;
    const QString folder = QFileInfo(f.dir.path()).absoluteFilePath();
    // Seven entries go in and five come out. The .json path and the entry without a path are
    // dropped, while the second a.trova stays because duplicates are not merged. The suffix may be
    // in capitals, "/./" is removed from a path, and the unknown key "extra" is not kept.
    const QVariantList entries{
        QVariantMap{{"path", folder + "/a.trova"}, {"fragmentSceneCount", -3}, {"extra", 1}},
        QVariantMap{{"path", folder + "/b.TROVA"}, {"fragmentSceneCount", 2.5}},
        QVariantMap{{"path", folder + "/c.trova"}, {"fragmentSceneCount", "7"}},
        QVariantMap{{"path", folder + "/d.json"}, {"fragmentSceneCount", 4}},
        QVariantMap{{"path", folder + "/./e.trova"}, {"fragmentSceneCount", 4}, {"lastOpenedUtc", 5}},
        QVariantMap{{"fragmentSceneCount", 4}},
        QVariantMap{{"path", folder + "/a.trova"}}};
    writeFile(f.indexPath(), indexOf(entries));
    auto controller = f.makeController();

    const QStringList expectedPaths{folder + "/a.trova", folder + "/b.TROVA", folder + "/c.trova", folder + "/e.trova",
                                    folder + "/a.trova"};
    QCOMPARE(pathsOf(controller->recentProjects()), expectedPaths);
    // The cleaned rows are already on disk after loading, without any project having been opened.
    const QJsonArray stored = QJsonDocument::fromJson(readFile(f.indexPath())).object().value("projects").toArray();
    QCOMPARE(stored.size(), 5);
    for (int i = 0; i < stored.size(); ++i) {
        const QJsonObject entry = stored.at(i).toObject();
        QCOMPARE(entry.keys(), (QStringList{"fragmentSceneCount", "lastOpenedUtc", "path"}));
        QCOMPARE(entry.value("path").toString(), expectedPaths.at(i));
        // A count has to be a whole number that is not negative: -3, 2.5 and the string "7" all
        // become 0, as does a missing one. Only e.trova, at position 3, keeps its 4.
        QCOMPARE(entry.value("fragmentSceneCount").toInt(), i == 3 ? 4 : 0);
        // A time that is not a string, such as the 5 given for e.trova, is stored as an empty one.
        QCOMPARE(entry.value("lastOpenedUtc").toString(), QString());
    }
}

void TestStartupController::snapshotsCorrectTheIndex()
{
    StartupFixture f;
    const QString path = f.projectFile(QStringLiteral("net.trova"));
    const QString other = f.projectFile(QStringLiteral("other.trova"));
    writeFile(f.indexPath(),
              indexOf({QVariantMap{{"path", other}, {"lastOpenedUtc", "2024-01-01T00:00:00.000Z"}},
                       QVariantMap{
                           {"path", path}, {"lastOpenedUtc", "2024-01-02T00:00:00.000Z"}, {"fragmentSceneCount", 2}}}));
    auto controller = f.makeController();
    QSignalSpy catalog(controller.get(), &TrovaAutoStartupController::projectCatalogChanged);
    // Read after the controller was made, because loading may already have rewritten the file in
    // its normal form. Later comparisons have to start from that text.
    const QByteArray normalised = readFile(f.indexPath());

    TrovaAutoWorkspaceSnapshot snapshot;
    snapshot.valid = true;
    snapshot.projectPath = path;
    // The same count as in the index, so this snapshot brings nothing new: no signal and no write
    // are expected.
    snapshot.library.fragmentSceneCount = 2;
    emit f.service->workspaceSnapshotRefreshed(snapshot);
    QCOMPARE(catalog.count(), 0);
    QCOMPARE(readFile(f.indexPath()), normalised);

    snapshot.library.fragmentSceneCount = 5;
    // The count differs now, but a snapshot marked as a runtime refresh must not touch the index.
    snapshot.runtimeRefresh = true;
    emit f.service->workspaceSnapshotRefreshed(snapshot);
    QCOMPARE(catalog.count(), 0);

    // The same numbers without that mark are taken over and announced once.
    snapshot.runtimeRefresh = false;
    emit f.service->workspaceSnapshotRefreshed(snapshot);
    QCOMPARE(catalog.count(), 1);
    // The row keeps its second place and its opening time: correcting a count is not the same as
    // opening the project.
    const QVariantMap row = controller->recentProjects().at(1).toMap();
    QCOMPARE(row.value("path").toString(), path);
    QCOMPARE(row.value("fragmentSceneCount").toInt(), 5);
    QCOMPARE(row.value("lastOpenedUtc").toString(), QStringLiteral("2024-01-02T00:00:00.000Z"));

    // A project first seen in a snapshot goes to the top, by its source file.
    const QString third = f.projectFile(QStringLiteral("third.trova"));
    // The project path still names net.trova, but the source path takes precedence over it.
    snapshot.sourceNetPath = third;
    emit f.service->workspaceSnapshotRefreshed(snapshot);
    QCOMPARE(pathsOf(controller->recentProjects()).first(), third);
}

void TestStartupController::removeAndClear()
{
    StartupFixture f;
    const QString kept = f.projectFile(QStringLiteral("kept.trova"));
    // Never created on disk and listed twice below, the first time with a count of 1 and the
    // second time without one, so the two rows can be told apart.
    const QString twice = QDir(f.dir.path()).filePath(QStringLiteral("gone.trova"));
    const QString missing = QDir(f.dir.path()).filePath(QStringLiteral("missing.trova"));
    writeFile(f.indexPath(),
              indexOf({QVariantMap{{"path", twice}, {"fragmentSceneCount", 1}}, QVariantMap{{"path", kept}},
                       QVariantMap{{"path", twice}}, QVariantMap{{"path", missing}}}));
    auto controller = f.makeController();
    QSignalSpy catalog(controller.get(), &TrovaAutoStartupController::projectCatalogChanged);

    // The path is matched without regard to case, and only the first matching row goes: from gone,
    // kept, gone, missing there remain kept, gone, missing.
    controller->removeRecentProject(twice.toUpper());
    QCOMPARE(pathsOf(controller->recentProjects()), (QStringList{kept, twice, missing}));
    // The remaining row has the count 0, so it is the second of the two, and the one with 1 was
    // removed.
    QCOMPARE(controller->recentProjects().at(1).toMap().value("fragmentSceneCount").toInt(), 0);
    controller->removeRecentProject(kept);
    // Removing a row forgets the project but leaves its file on disk.
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(catalog.count(), 2);

    // The two rows left, gone and missing, both point to files that do not exist, which gives the
    // 2 in the log record below.
    controller->clearInvalidRecentProjects();
    // Only the demos are left, so the list is not empty.
    QVERIFY(pathsOf(controller->recentProjects()).isEmpty());
    QCOMPARE(controller->recentCatalogText(), QString());
    QCOMPARE(QJsonDocument::fromJson(readFile(f.indexPath())).object().value("projects").toArray().size(), 0);
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("project.catalog"),
                         QStringLiteral("清空失效项目历史：2 条")));

    // Nothing to clear: nothing written, the list announced all the same.
    QFile::remove(f.indexPath());
    controller->clearInvalidRecentProjects();
    // Two removals and two clearings make four announcements.
    QCOMPARE(catalog.count(), 4);
    // The index was deleted just before, so any write would have brought it back.
    QVERIFY(!QFileInfo::exists(f.indexPath()));
}

void TestStartupController::rowDecoration()
{
    StartupFixture f;
    const QString present = f.projectFile(QStringLiteral("present.trova"));
    const QString missing = QDir(f.dir.path()).filePath(QStringLiteral("missing.trova"));
    writeFile(f.indexPath(),
              indexOf({QVariantMap{
                           {"path", present}, {"lastOpenedUtc", "2024-03-05T08:05:09.120Z"}, {"fragmentSceneCount", 4}},
                       QVariantMap{{"path", missing}, {"lastOpenedUtc", "yesterday"}}}));
    auto controller = f.makeController();

    const QVariantMap available = controller->recentProjects().at(0).toMap();
    QCOMPARE(available.value("available").toBool(), true);
    QCOMPARE(available.value("title").toString(), QStringLiteral("present"));
    // The stored time is UTC and is shown in local time to the minute: 08:05:09.120Z becomes 16:05
    // in the zone set by initTestCase.
    QCOMPARE(available.value("openedText").toString(), QStringLiteral("最近打开 2024-03-05 16:05"));
    QCOMPARE(available.value("summary").toString(), QStringLiteral("最近打开 2024-03-05 16:05 · 4 个片段场景"));
    QCOMPARE(available.value("demoCatalogEntry").toBool(), false);
    QCOMPARE(available.value("demoId").toString(), QString());
    QCOMPARE(available.value("modified").toBool(), false);

    const QVariantMap gone = controller->recentProjects().at(1).toMap();
    QCOMPARE(gone.value("available").toBool(), false);
    // "yesterday" cannot be read as a time, so the row is shown like one that was never opened.
    QCOMPARE(gone.value("openedText").toString(), QStringLiteral("最近未打开"));
    // With the file gone, the summary gives the path in the platform's notation in place of the
    // time and the scene count.
    QCOMPARE(gone.value("summary").toString(), QStringLiteral("路径失效 · %1").arg(QDir::toNativeSeparators(missing)));
}

void TestStartupController::serviceAttachedOnce()
{
    StartupFixture f;
    const QString path = f.projectFile(QStringLiteral("net.trova"));
    auto controller = f.makeController();
    // The fixture has attached this service already. Connecting it a second time would announce
    // each change twice, which the count of 1 below rules out.
    controller->setProjectService(f.service.data());
    QSignalSpy catalog(controller.get(), &TrovaAutoStartupController::projectCatalogChanged);
    emit f.service->projectIdentityChanged(path, true);
    QCOMPARE(catalog.count(), 1);

    // Only the base fixture is used here; a second StartupFixture would point the application's
    // workspace properties at another folder.
    HostLinkFixture other;
    controller->setProjectService(other.service.data());
    // The first service has been replaced, so its signals must no longer reach the controller and
    // the count stays at 1.
    emit f.service->projectIdentityChanged(path, true);
    QCOMPARE(catalog.count(), 1);
    emit other.service->projectIdentityChanged(path, false);
    QCOMPARE(catalog.count(), 2);
}

// A first start installs the packaged demos and offers them in both lists.
void TestStartupController::demoRows()
{
    StartupFixture f;
    // All five demos are available in this test, yet 可用 is expected to be 1: it is a flag that
    // tells whether any demo is available, not a number of demos.
    const QString loaded = QStringLiteral("范例项目清单加载完成：条目=5；可用=1");
    // Other tests log the same message into the shared directory, so the check below compares with
    // this count and expects exactly one more.
    const int logged = countLogRecords("info", "project.catalog", loaded);
    auto controller = f.makeController();

    // Id, title and number of scenes for each demo, in the order in which the rows are offered.
    // The title is also the base name of the installed file.
    const QList<QStringList> expected{{"shanghai-test-field", "上海某测试场", "5"},
                                      {"cross-intersection", "十字交叉口", "6"},
                                      {"uncontrolled-intersection", "无信控交叉口", "5"},
                                      {"roundabout", "环岛", "5"},
                                      {"highway", "高速", "6"}};
    const QVariantList rows = controller->demoProjects();
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &demo = expected.at(i);
        const QString path = QFileInfo(f.demoFile(demo.at(1) + ".trova")).absoluteFilePath();
        // Compares the whole map, so a key that is missing or added makes the test fail as well.
        QCOMPARE(rows.at(i).toMap(), (QVariantMap{{"id", demo.at(0)},
                                                  {"title", demo.at(1)},
                                                  {"fragmentSceneCount", demo.at(2).toInt()},
                                                  {"badge", "范例"},
                                                  {"path", path},
                                                  {"available", true},
                                                  {"modified", false},
                                                  {"openedText", "最近未打开"}}));
        // This workspace has no index, so the demos start at the first row of the recent list and
        // keep the same order.
        const QVariantMap recent = controller->recentProjects().at(i).toMap();
        QCOMPARE(recent.value("path").toString(), path);
        QCOMPARE(recent.value("demoId").toString(), demo.at(0));
        QVERIFY(recent.value("demoCatalogEntry").toBool());
    }
    QCOMPARE(controller->demoCatalogText(), QString());
    QCOMPARE(controller->errorText(), QString());
    QCOMPARE(countLogRecords("info", "project.catalog", loaded), logged + 1);
}

void TestStartupController::changedDemoMarkedAndReset()
{
    StartupFixture f;
    auto controller = f.makeController();
    const QString path = f.demoFile(QStringLiteral("环岛.trova"));
    QVERIFY(changeDemo(path));
    // The file was changed behind the controller's back, so the lists are refreshed before the
    // mark is looked for.
    controller->refreshProjectCatalogs();
    QVERIFY(demoRow(*controller, "roundabout").value("modified").toBool());
    QVERIFY(!demoRow(*controller, "highway").value("modified").toBool());
    // With no index rows ahead of the demos, position 3 is the fourth demo, the roundabout. Both
    // lists carry the mark.
    QVERIFY(controller->recentProjects().at(3).toMap().value("modified").toBool());

    QSignalSpy catalog(controller.get(), &TrovaAutoStartupController::projectCatalogChanged);
    // An unknown id is ignored: nothing is reset and no change of the lists is announced.
    controller->resetDemoProject(QStringLiteral("no-such-demo"));
    QCOMPARE(catalog.count(), 0);
    controller->resetDemoProject(QStringLiteral("roundabout"));
    QCOMPARE(catalog.count(), 1);
    // The reset brings back the packaged file byte for byte, so the renamed link is gone.
    QCOMPARE(readFile(path), readFile(":/TrovaAutoUi/Demos/demo-roundabout.trova"));
    QVERIFY(!demoRow(*controller, "roundabout").value("modified").toBool());
    QVERIFY(hasLogRecord("info", "project.catalog", QStringLiteral("范例路网已重置为随包原件：环岛.trova")));
}

void TestStartupController::deletedDemoRestoredBeforeOpen_data()
{
    QTest::addColumn<bool>("fromRecent");
    QTest::newRow("from the demo list") << false;
    QTest::newRow("from the recent list") << true;
}

void TestStartupController::deletedDemoRestoredBeforeOpen()
{
    QFETCH(bool, fromRecent);
    StartupFixture f;
    auto controller = f.makeController();
    const QString path = QFileInfo(f.demoFile(QStringLiteral("高速.trova"))).absoluteFilePath();
    // Deleted after the controller has built its rows, so the demo is still offered when it is
    // opened.
    QVERIFY(QFile::remove(path));
    QSignalSpy catalog(controller.get(), &TrovaAutoStartupController::projectCatalogChanged);

    // The demo was never opened and has no row in the index, but the recent list offers it, so
    // opening it by its path must work too. Both ways have to restore the file.
    if (fromRecent)
        controller->openRecentProject(path);
    else
        controller->openDemoProject(QStringLiteral("highway"));
    QVERIFY(catalog.count() >= 1);
    // Checked before the event loop runs again: the file must be back by the time the call
    // returns, while the open is still to be finished.
    QCOMPARE(readFile(path), readFile(":/TrovaAutoUi/Demos/demo-highway.trova"));
    QVERIFY(StartupFixture::finish(controller.get()));
    QCOMPARE(f.host->journalOf(QStringLiteral("open:")), QStringList{"open:" + path});
    QCOMPARE(controller->startupState(), QStringLiteral("WorkspaceReady"));
    QVERIFY(hasLogRecord("info", "project.catalog",
                         QStringLiteral("范例路网已被删除，打开前从程序资源重新解压：高速.trova")));
}

// A demo whose place a folder takes is listed but cannot be opened; with
// none left the panel says why.
void TestStartupController::unavailableDemos()
{
    StartupFixture f;
    auto controller = f.makeController();
    const QString path = QFileInfo(f.demoFile(QStringLiteral("十字交叉口.trova"))).absoluteFilePath();
    // A folder of the same name keeps the demo from being written back, which makes it unavailable
    // for as long as the folder stands.
    QVERIFY(QFile::remove(path) && QDir().mkdir(path));
    controller->refreshProjectCatalogs();
    const QVariantMap row = demoRow(*controller, "cross-intersection");
    QCOMPARE(row.value("available").toBool(), false);
    QCOMPARE(row.value("badge").toString(), QStringLiteral("资源缺失"));
    // Four demos can still be opened, so the panel shows no message; it appears only when none is
    // left.
    QCOMPARE(controller->demoCatalogText(), QString());

    // Tries to restore the file first and gives up at once, so the texts are compared without
    // waiting and busy is already false.
    controller->openDemoProject(QStringLiteral("cross-intersection"));
    QCOMPARE(controller->errorText(),
             QStringLiteral("无法覆盖范例路网 十字交叉口.trova；请先关闭正在使用该路网的程序。"));
    QCOMPARE(controller->statusText(), QStringLiteral("打开失败，等待用户重新选择入口"));
    QVERIFY(
        hasLogRecord("warning", "project.catalog", QStringLiteral("范例路网无法恢复，已拒绝打开：十字交叉口.trova")));
    QVERIFY(!controller->busy());
    QVERIFY(f.host->journalOf(QStringLiteral("open:")).isEmpty());

    for (const QVariant &demo : controller->demoProjects()) {
        const QString file = demo.toMap().value("path").toString();
        // Removing fails for the folder that already stands in place of the first demo, so only
        // the other four are replaced here.
        if (QFile::remove(file))
            QVERIFY(QDir().mkdir(file));
    }
    controller->refreshProjectCatalogs();
    QCOMPARE(controller->demoCatalogText(), QStringLiteral("范例项目资源未完整部署，入口保持禁用。"));
    // The entries are still counted as 5, since an unavailable demo stays listed; only the flag
    // drops to 0.
    QVERIFY(hasLogRecord("info", "project.catalog", QStringLiteral("范例项目清单加载完成：条目=5；可用=0")));
}

// While the demo directory cannot be brought in step, no demo is offered
// or opened, not even from the recent list.
void TestStartupController::demosRefusedWhileOutOfStep()
{
    StartupFixture f;
    const QString path = QFileInfo(f.demoFile(QStringLiteral("环岛.trova"))).absoluteFilePath();
    // The demo is in the index with an opening time, so the recent list would normally accept it.
    // That leaves the failed synchronisation as the reason for the refusal.
    writeFile(f.indexPath(), indexOf({QVariantMap{{"path", path}, {"lastOpenedUtc", "2024-01-01T00:00:00.000Z"}}}));
    const QString stage = f.demoFile(QStringLiteral(".trova-auto-demo-stage"));
    // Not ours: it holds something and has no marker.
    QVERIFY(QDir().mkpath(QDir(stage).filePath(QStringLiteral("before"))));
    // The synchronisation runs while the controller is set up, so the foreign stage directory had
    // to exist before this call.
    auto controller = f.makeController();

    const QString message = QStringLiteral("范例暂存目录来源不明，已停止同步：%1").arg(stage);
    QVERIFY(controller->demoProjects().isEmpty());
    QCOMPARE(controller->demoCatalogText(), message);
    QCOMPARE(controller->errorText(), message);
    QVERIFY(hasLogRecord("error", "project.catalog", message));
    controller->openRecentProject(path);
    // This status text differs from the usual one for a failed open, because the demo is held back
    // for now and is not itself at fault.
    QCOMPARE(controller->statusText(), QStringLiteral("范例同步失败，暂不能打开该范例"));
    QVERIFY(!controller->busy());
    // The demo was never installed, and the refused open must not have unpacked it either, unlike
    // a deleted demo in a directory that is in step.
    QVERIFY(!QFileInfo::exists(path));
}

// createNewProject asks for the primary screen, so the test needs a GUI application, not just a
// core one.
QTEST_MAIN(TestStartupController)
#include "tst_startupcontroller.moc"
