/*
 * Checks how a service built without a host obtains one from the factory library beside the
 * program. The test and that library share a process and talk through environment variables:
 * SCRIPTED_HOST_FACTORY brings back which factory was called and with what argument, and the
 * others shape the window the factory returns. init() clears them before each test, so a test must
 * set its own before calling ensureHost().
 */
#include "MessageCapture.h"
#include "TrovaAutoProjectOpenService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// The hidden host the service makes through the main-window library beside
// the program, when it was handed none. Built twice: beside a library with
// both factories, and beside one with classFactory alone (PLAIN_FACTORY_ONLY).
class TestHiddenHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void madeOnFirstFileCommand();
    void notInitializedIsDeletedAndTriedAgain();
    void noWindowFromFactory();
    void emptyStartupFoldersRemoved();

private:
    QTemporaryDir mLogDir;
};

namespace {

QString programFolder(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

void TestHiddenHost::initTestCase()
{
    // Nothing of the test's own writes into the program folder.
    QVERIFY(mLogDir.isValid());
    // Set before a service exists. The folder is a member of the test object, so it outlives the
    // services that the tests keep on their stacks.
    qputenv("TROVA_LOG_DIR", mLogDir.path().toLocal8Bit());
}

void TestHiddenHost::init()
{
    qunsetenv("SCRIPTED_HOST_FACTORY");
    qunsetenv("SCRIPTED_HOST_INITIALIZED");
    qunsetenv("SCRIPTED_HOST_NULL");
    qunsetenv("SCRIPTED_HOST_MAKE_FOLDERS");
    // This is the version that madeOnFirstFileCommand() expects back as
    // __trovaauto_product_version.
    QCoreApplication::setApplicationVersion(QStringLiteral("3.2.1"));
}

void TestHiddenHost::madeOnFirstFileCommand()
{
    TrovaAutoProjectOpenService service(nullptr, nullptr);
    QString error;
    QVERIFY2(service.ensureHost(&error), qPrintable(error));
    const QByteArray call = qgetenv("SCRIPTED_HOST_FACTORY");
#ifdef PLAIN_FACTORY_ONLY
    QCOMPARE(call, QByteArray("classFactory:null"));
#else
    QVERIFY(call.startsWith("classFactoryWithConfig:"));
    const QByteArray json = call.mid(int(qstrlen("classFactoryWithConfig:")));
    // Parsing the text and writing it again compactly must give the same bytes, so the form of the
    // argument is pinned here and its content below.
    QCOMPARE(json, QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact));
    const QJsonObject config = QJsonDocument::fromJson(json).object();
    QCOMPARE(config, (QJsonObject{{"__showonlinemap", false},
                                  {"__trovaauto_compat_host", true},
                                  {"__trovaauto_skip_startup_net_on_show", true},
                                  {"__opendump", false},
                                  {"__trovaauto_product_version", "3.2.1"}}));
#endif
    // Made once: a second call finds it.
    qunsetenv("SCRIPTED_HOST_FACTORY");
    QVERIFY(service.ensureHost(&error));
    // The variable was cleared just before the second call, and another factory call would have
    // filled it again.
    QVERIFY(qgetenv("SCRIPTED_HOST_FACTORY").isEmpty());
    // It answers commands now, hidden.
    const TrovaAutoWorkspaceCommandResult result = service.runWorkspaceCommand(QStringLiteral("file.newNet"), {});
    QCOMPARE(result.data.value(QStringLiteral("hostCommandSucceeded")), QVariant(true));
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->property("trovaAutoHiddenHost").toBool())
            QVERIFY(!window->isVisible());
    }
}

void TestHiddenHost::notInitializedIsDeletedAndTriedAgain()
{
    TrovaAutoProjectOpenService service(nullptr, nullptr);
    // Counted before the first attempt, so the later comparison doesn't depend on which other
    // top-level widgets exist.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    qputenv("SCRIPTED_HOST_INITIALIZED", "0");
    MessageCapture messages;
    QString error;
    QVERIFY(!service.ensureHost(&error));
    QCOMPARE(error, QStringLiteral("隐藏 TROVA 宿主未完成自动驾驶模型初始化，请查看运行日志。"));
    QCOMPARE(messages.of(QtCriticalMsg), QStringList{error});
    // No event loop runs here, so a window released with deleteLater() would still be counted
    // until its deferred delete is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    qunsetenv("SCRIPTED_HOST_INITIALIZED");
    // The same service succeeds once the variable is gone, so a failed attempt must not be
    // remembered.
    QVERIFY(service.ensureHost(&error));
}

void TestHiddenHost::noWindowFromFactory()
{
    TrovaAutoProjectOpenService service(nullptr, nullptr);
    qputenv("SCRIPTED_HOST_NULL", "1");
    QString error;
    QVERIFY(!service.ensureHost(&error));
    QCOMPARE(error, QStringLiteral("创建隐藏 TROVA 打开宿主失败。"));
}

void TestHiddenHost::emptyStartupFoldersRemoved()
{
    // Folders left from an earlier run could hold files and so survive the clean-up that is being
    // tested.
    for (const char *folder : {"logs", "Temp", "osm"})
        QDir(programFolder(QString::fromLatin1(folder))).removeRecursively();
    QDir(programFolder(QStringLiteral("Data"))).removeRecursively();
    qputenv("SCRIPTED_HOST_MAKE_FOLDERS", "logs:Temp:Data:osm");
    // Data is given a file before the host is made. It is then not empty when the service looks,
    // and must stay while the other three go.
    QDir().mkpath(programFolder(QStringLiteral("Data")));
    QFile kept(programFolder(QStringLiteral("Data/kept.txt")));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();
    TrovaAutoProjectOpenService service(nullptr, nullptr);
    // A null error pointer has to be accepted as well.
    QVERIFY(service.ensureHost(nullptr));
    QVERIFY(!QFileInfo::exists(programFolder(QStringLiteral("logs"))));
    QVERIFY(!QFileInfo::exists(programFolder(QStringLiteral("Temp"))));
    QVERIFY(!QFileInfo::exists(programFolder(QStringLiteral("osm"))));
    QVERIFY(QFileInfo::exists(programFolder(QStringLiteral("Data/kept.txt"))));
    QDir(programFolder(QStringLiteral("Data"))).removeRecursively();
}

QTEST_MAIN(TestHiddenHost)
#include "tst_hiddenhost.moc"
