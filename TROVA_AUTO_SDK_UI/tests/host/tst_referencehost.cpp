/*
 * Takes real network files through the service, the reference host and the disk, and checks that
 * paths, messages and contents survive the whole way. sample() writes a built network to the
 * temporary folder; the tests then open it, save it elsewhere, switch platforms or provoke a
 * refusal. The fixture is set up and torn down around every test call, but the folder and its
 * files last for the whole program. A later test can therefore meet files of an earlier one, so
 * new special files need names of their own.
 */
#include "LogRecords.h"
#include "ReferenceHostFixture.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TrovaAutoNativeCanvasHost.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The workbench's host link against the reference host window: real
// networks in .trova files.
class TestReferenceHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openSaveAsAndReopen();
    void unknownCommandIsRefused();
    void platformRoundTripSavesTheNetwork();
    void saveAsRefusesASpecialFile();
    void aSaveTheSystemRefusesSaysWhyInChinese();
    void refusedOpensSayWhy_data();
    void refusedOpensSayWhy();

private:
    QString sample(const QString &kind, const QString &name);

    QTemporaryDir mDir;
    ReferenceHostFixture mFixture;
};

void TestReferenceHost::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
}

// Called before each test function and again for every data row, so each of the five refused opens
// gets a fixture set up anew.
void TestReferenceHost::init()
{
    QVERIFY(mFixture.setUp());
}

void TestReferenceHost::cleanup()
{
    QVERIFY(mFixture.tearDown());
}

// Returns the path of the written file, or an empty string when the kind is unknown or the save
// fails. openSaveAsAndReopen() checks for that; the other callers pass the result straight on,
// where a failure shows up as an open that does not succeed.
QString TestReferenceHost::sample(const QString &kind, const QString &name)
{
    TROVA_NET::RoadNet net;
    if (!TROVA_NET::RoadNetSamples::build(kind, net))
        return {};
    const QString path = mDir.filePath(name);
    QString error;
    return TROVA_NET::RoadNetFile::save(net, path, &error) ? path : QString();
}

void TestReferenceHost::openSaveAsAndReopen()
{
    const QString path = sample(QStringLiteral("crossroads"), QStringLiteral("cross.trova"));
    QVERIFY(!path.isEmpty());
    // Read back from the file instead of taken from the builder, so the comparisons below are with
    // what the file really holds.
    TROVA_NET::RoadNet expected;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, expected));

    const TrovaAutoProjectOpenResult opened = mFixture.service->openProject(path);
    QVERIFY2(opened.ok, qPrintable(opened.errorText));
    TrovaAutoWorkspaceSnapshot snapshot = mFixture.service->currentSnapshot();
    QVERIFY(snapshot.valid);
    QCOMPARE(snapshot.projectPath, path);
    QCOMPARE(snapshot.network.linkCount, 8);
    QCOMPARE(snapshot.network.laneCount, 16);
    QCOMPARE(snapshot.network.connectorCount, 12);
    // The lamps are counted twice, as a figure of the network and as the length of the scene's
    // item list, and both have to give 8.
    QCOMPARE(snapshot.network.signalLampCount, 8);
    QCOMPARE(snapshot.scene.signalItems.size(), 8);
    QVERIFY(snapshot.network.roadBoundsValid);
    QCOMPARE(snapshot.network.roadBounds, expected.roadBounds());
    // The host's view now lies in the workbench canvas, showing the network.
    TrovaAutoNativeCanvasHost *canvas = mFixture.shell->nativeCanvasHost();
    QVERIFY(canvas->hasGraphicsView());
    // findChild() searches the canvas's descendants by object name, so a hit proves that the
    // host's view now has the canvas as an ancestor.
    auto *view = canvas->findChild<QGraphicsView *>(QStringLiteral("roadNetworkView"));
    QVERIFY(view);
    QVERIFY(!view->scene()->items().isEmpty());

    const QString copy = mDir.filePath(QStringLiteral("copy.trova"));
    // Made after the open, so it records the save alone: one signal, carrying the new path.
    QSignalSpy identity(mFixture.service.data(), &TrovaAutoProjectOpenService::projectIdentityChanged);
    const TrovaAutoWorkspaceCommandResult saved =
        mFixture.service->runWorkspaceCommand(QStringLiteral("file.saveNetAs"), {{"path", copy}});
    QVERIFY2(saved.success, qPrintable(saved.message));
    QCOMPARE(saved.data.value(QStringLiteral("savedPath")).toString(), copy);
    QCOMPARE(saved.data.value(QStringLiteral("canvasRestored")), QVariant(true));
    QCOMPARE(identity.count(), 1);
    QCOMPARE(identity.first(), (QVariantList{copy, false}));
    // Saving under another name moves the open project to the copy without a second open.
    QCOMPARE(mFixture.service->currentSnapshot().projectPath, copy);
    QVERIFY(canvas->hasGraphicsView());

    TROVA_NET::RoadNet reread;
    QVERIFY(TROVA_NET::RoadNetFile::load(copy, reread));
    // Both sides come from files, the first written by sample() and the second by the host, so
    // anything the host lost in loading or saving shows here.
    QVERIFY(reread == expected);

    // Taken before the same file is opened again. The token belongs to an opening, not to a path,
    // so it must differ afterwards although the path is unchanged.
    const quint64 session = mFixture.service->currentSnapshot().projectSessionToken;
    const TrovaAutoProjectOpenResult reopened = mFixture.service->openProject(copy);
    QVERIFY2(reopened.ok, qPrintable(reopened.errorText));
    QCOMPARE(mFixture.service->currentSnapshot().network.linkCount, 8);
    QVERIFY(mFixture.service->currentSnapshot().projectSessionToken != session);
}

// The first two rows expect the host's own reason behind the common prefix, the last three a text
// about the path itself. %1 stands for the full path, which the test fills in.
void TestReferenceHost::refusedOpensSayWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    const QString notLoaded = QStringLiteral("TROVA 真实项目打开链路未报告成功，已保持在启动页。原因：");
    QTest::newRow("not a database")
        << "text.trova" << notLoaded + "文件“%1”不是 TROVA 路网：它不是 SQLite 数据库。";
    QTest::newRow("a database without a meta table")
        << "foreign.trova" << notLoaded + "文件“%1”不是 TROVA 路网：它没有 meta 表。";
    QTest::newRow("a folder") << "folder.trova"
                              << "项目路径是文件夹，不是项目文件：%1";
    // Opening a pipe for reading waits for a writer, so a refusal that depended on reading the
    // file would hang here instead of returning.
    QTest::newRow("a named pipe") << "fifo.trova"
                                  << "项目路径是命名管道（FIFO），不是项目文件：%1";
    QTest::newRow("nothing there") << "missing.trova"
                                   << "项目文件不存在：%1";
}

// Each way a path can fail to open is told apart, the host's own reason
// included, and every refusal is logged as a warning.
void TestReferenceHost::refusedOpensSayWhy()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    const QString path = mDir.filePath(name);
    // Makes at the path what the row is named after. missing.trova matches no branch, so nothing
    // is created for it.
    if (name == QLatin1String("text.trova")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text reaches the disk when file goes out of scope at the end of this branch, before
        // the open.
        file.write("not a database");
    } else if (name == QLatin1String("foreign.trova")) {
        // The row's name doubles as the connection name, which keeps the default connection out of
        // it and lets the connection be removed below.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        QVERIFY(database.open());
        // Creating a table makes SQLite write a real database. Opened and closed without one, the
        // file would stay empty and the row would test something else.
        QVERIFY(QSqlQuery(database).exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
        database.close();
    } else if (name == QLatin1String("folder.trova")) {
        QVERIFY(QDir(mDir.path()).mkdir(name));
    } else if (name == QLatin1String("fifo.trova")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    }
    // Stands outside the branch because Qt wants no QSqlDatabase handle alive when its connection
    // is removed. For the other rows no connection has this name and the call does nothing.
    QSqlDatabase::removeDatabase(name);

    const QString expected = QString(error).replace(QStringLiteral("%1"), path);
    const TrovaAutoProjectOpenResult result = mFixture.service->openProject(path);
    QVERIFY(!result.ok);
    QCOMPARE(result.errorText, expected);
    // The log must carry the same full text as the result. The two-argument arg() fills both
    // markers in one pass, so a percent sign in the path cannot be taken for a marker.
    QVERIFY(hasLogRecord(QStringLiteral("warning"), QStringLiteral("project.open"),
                         QStringLiteral("stage=refused path=%1 reason=%2").arg(path, expected)));
}

void TestReferenceHost::unknownCommandIsRefused()
{
    // A project has to be open first, as the service otherwise refuses a command with its own
    // message and the host's answer would not be seen.
    QVERIFY(mFixture.service->openProject(sample(QStringLiteral("straight"), QStringLiteral("s.trova"))).ok);
    const TrovaAutoWorkspaceCommandResult result =
        mFixture.service->runWorkspaceCommand(QStringLiteral("no.such.command"), {});
    QVERIFY(!result.success);
    QCOMPARE(result.message, QStringLiteral("CORVEX 不支持该工作台命令：no.such.command"));
    QCOMPARE(result.level, QStringLiteral("warning"));
}

void TestReferenceHost::platformRoundTripSavesTheNetwork()
{
    const QString path = sample(QStringLiteral("ring"), QStringLiteral("ring.trova"));
    QVERIFY(mFixture.service->openProject(path).ok);
    const QDateTime before = QFileInfo(path).lastModified();
    QFile(path).setFileTime(before.addSecs(-60), QFileDevice::FileModificationTime);
    QString error;
    // The argument true brings up the host's own window and false hides it again; afterwards the
    // view must be back in the canvas with the same project.
    QVERIFY2(mFixture.service->switchPlatform(true, &error), qPrintable(error));
    QVERIFY(mFixture.host->isVisible());
    QVERIFY(mFixture.service->switchPlatform(false, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!mFixture.host->isVisible());
    QVERIFY(QFileInfo(path).lastModified() > before.addSecs(-60));
    QVERIFY(mFixture.shell->nativeCanvasHost()->hasGraphicsView());
    QCOMPARE(mFixture.service->currentSnapshot().projectPath, path);
}

// Saving over a named pipe (or a device) would destroy what it stands for:
// the host refuses it and keeps its project.
void TestReferenceHost::saveAsRefusesASpecialFile()
{
    const QString path = sample(QStringLiteral("straight"), QStringLiteral("straight.trova"));
    QVERIFY(mFixture.service->openProject(path).ok);
    const QString pipe = mDir.filePath(QStringLiteral("pipe.trova"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    const TrovaAutoWorkspaceCommandResult saved =
        mFixture.service->runWorkspaceCommand(QStringLiteral("file.saveNetAs"), {{"path", pipe}});
    QVERIFY(!saved.success);
    QCOMPARE(saved.message, QStringLiteral("无法将路网保存到“%1”：它是命名管道（FIFO），不是普通文件。").arg(pipe));
    // The keyword struct is needed, since stat is also the name of the function called below.
    struct stat status = {};
    // The refusal text alone does not show that the pipe survived. A save that wrote a new file
    // and renamed it over the path would leave a regular file, so the type is read from the disk.
    QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QCOMPARE(mFixture.service->currentSnapshot().projectPath, path);
}

// The system's reason reaches the workbench in the user's language, not as
// an English sentence after a Chinese one. /proc and /sys take no new files,
// not even from root.
void TestReferenceHost::aSaveTheSystemRefusesSaysWhyInChinese()
{
    // One open serves both targets below, because a refused save leaves the project open.
    QVERIFY(mFixture.service->openProject(sample(QStringLiteral("straight"), QStringLiteral("straight.trova"))).ok);
    for (const QString &target : {QStringLiteral("/proc/net.trova"), QStringLiteral("/sys/net.trova")}) {
        const TrovaAutoWorkspaceCommandResult saved =
            mFixture.service->runWorkspaceCommand(QStringLiteral("file.saveNetAs"), {{"path", target}});
        QVERIFY(!saved.success);
        // The prefix repeats the target, whose path has Latin letters of its own. It is cut off so
        // that the search for letters sees the system's reason alone.
        const QString prefix = QStringLiteral("无法将路网保存到“%1”：").arg(target);
        QVERIFY2(saved.message.startsWith(prefix), qPrintable(saved.message));
        const QString reason = saved.message.mid(prefix.size());
        // An empty reason has no letters either and would pass the second condition, hence the
        // first.
        QVERIFY2(!reason.isEmpty() && !reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(saved.message));
    }
}

// Creates the application object that widgets need and runs the private slots in the order of
// their declaration.
QTEST_MAIN(TestReferenceHost)
#include "tst_referencehost.moc"
