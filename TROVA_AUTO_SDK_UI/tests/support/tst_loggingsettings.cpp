/*
 * Checks how the workspace folder and the config file are located, and how the logging settings
 * travel between that file, the UI bridge and the logger. The locations come from application
 * properties and the application name, which init() sets before each test or data row and
 * cleanup() partly undoes. Building a bridge loads the settings, and its setters apply a change to
 * the logger and save it, so a test must put the file in place before it builds the bridge. Files
 * that cannot be used must give the defaults and survive a later save.
 */
#include "LogRecords.h"
#include "TrovaAutoLoggingSettings.h"
#include "TrovaAutoUiBridge.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A missing or unreadable file gives the same empty result as an empty one, so callers compare
// against content they know to be there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The result of mkpath() is not looked at, since a missing folder makes open() fail. A partial
// write counts as a failure too.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Where the workbench keeps its files, and the logging settings in config.json.
class TestLoggingSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void workspaceFolder();
    void joinNeedsBothParts();
    void configLocation();
    void savingKeepsOtherMembers();
    void loading_data();
    void loading();
    void unusableFileIsNotOverwritten_data();
    void unusableFileIsNotOverwritten();
    void specialFileIsNotRead_data();
    void specialFileIsNotRead();

private:
    QString workspaceConfig() const;

    // Replaced by init() for each test or data row, which deletes the previous folder and all
    // files in it.
    QScopedPointer<QTemporaryDir> mDir;
};

// The folder is static so that it lasts until the program ends: the log goes on through all tests,
// unlike mDir.
void TestLoggingSettings::initTestCase()
{
    static QTemporaryDir logs;
    QVERIFY(logs.isValid());
    qputenv("TROVA_LOG_DIR", logs.path().toLocal8Bit());
}

// The workspace and runtime paths are only named here, not created, so tests also cover the
// creation of missing folders. The application name is set each time because configLocation()
// changes it.
void TestLoggingSettings::init()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
    QCoreApplication::setApplicationName(QStringLiteral("TROVA DUDA"));
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir->filePath(QStringLiteral("workspace")));
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir->filePath(QStringLiteral("runtime")));
    // Something else than the defaults, so loading visibly sets them.
    TrovaAutoLogger::configure(false, TrovaAutoLogLevel::Debug, 42);
}

// An invalid QVariant removes a dynamic property altogether, which is not the same as setting it
// to an empty string.
void TestLoggingSettings::cleanup()
{
    qApp->setProperty("trovaAutoWorkspaceDirectory", QVariant());
    qApp->setProperty("trovaAutoRuntimeDirectory", QVariant());
}

QString TestLoggingSettings::workspaceConfig() const
{
    return mDir->filePath(QStringLiteral("workspace/Config/config.json"));
}

// Walks down the order of bases: the workspace property, then the runtime property, then the
// folder of the program. The folder asked for is created on the way, with its parents.
void TestLoggingSettings::workspaceFolder()
{
    const QString workspace = mDir->filePath(QStringLiteral("workspace"));
    QCOMPARE(workspaceFilePath(QStringLiteral("Config/Deeper")), workspace + QStringLiteral("/Config/Deeper"));
    QVERIFY(QFileInfo(workspace + QStringLiteral("/Config/Deeper")).isDir());
    // An existing folder comes back unchanged.
    QCOMPARE(workspaceFilePath(QStringLiteral("Config")), workspace + QStringLiteral("/Config"));

    // An empty workspace property counts as unset, so the runtime folder takes over.
    qApp->setProperty("trovaAutoWorkspaceDirectory", QString());
    QCOMPARE(workspaceFilePath(QStringLiteral("Config")), mDir->filePath(QStringLiteral("runtime/Config")));

    qApp->setProperty("trovaAutoRuntimeDirectory", QVariant());
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Config"));
    // The folder beside the program is outside the temporary one and may belong to someone else,
    // so it is removed only if it was not there before.
    const bool existed = QFileInfo::exists(besideProgram);
    QCOMPARE(workspaceFilePath(QStringLiteral("Config")), besideProgram);
    QVERIFY(QFileInfo(besideProgram).isDir());
    if (!existed)
        QDir().rmdir(besideProgram);

    // A base that cannot hold folders.
    QVERIFY(writeFile(mDir->filePath(QStringLiteral("plain-file")), "x"));
    // A regular file cannot have children, so creating Config below it fails and the result is an
    // empty path.
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir->filePath(QStringLiteral("plain-file")));
    QCOMPARE(workspaceFilePath(QStringLiteral("Config")), QString());
}

// An empty folder is what workspaceFilePath() returns on failure. Joining must keep it empty, or
// the file would end up as a path relative to the current folder or at the root.
void TestLoggingSettings::joinNeedsBothParts()
{
    QCOMPARE(joinPath(QStringLiteral("/a/b"), QStringLiteral("config.json")), QStringLiteral("/a/b/config.json"));
    QCOMPARE(joinPath(QString(), QStringLiteral("config.json")), QString());
    QCOMPARE(joinPath(QStringLiteral("/a/b"), QString()), QString());
}

// The workspace property stays set throughout, so it is the application name that moves the file
// from the workspace to the runtime folder. Without a runtime folder the file is sought beside the
// program.
void TestLoggingSettings::configLocation()
{
    QCOMPARE(loggingConfigPath(), workspaceConfig());

    QCoreApplication::setApplicationName(QStringLiteral("Corvex"));
    QCOMPARE(loggingConfigPath(), mDir->filePath(QStringLiteral("runtime/config.json")));
    qApp->setProperty("trovaAutoRuntimeDirectory", QVariant());
    QCOMPARE(loggingConfigPath(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("config.json")));
}

// The file starts without a "logging" member, so the bridge begins with the defaults, and the
// first save must add all three settings while leaving "recentTheme" as it was.
void TestLoggingSettings::savingKeepsOtherMembers()
{
    QVERIFY(writeFile(workspaceConfig(), R"({"recentTheme": {"name": "dark", "sizes": [1, 2]}})"));
    TrovaAutoUiBridge bridge(nullptr, nullptr);
    QSignalSpy changed(&bridge, &TrovaAutoUiBridge::loggingSettingsChanged);

    bridge.setLoggingMinimumLevel(QStringLiteral("warning"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(bridge.loggingMinimumLevel(), QStringLiteral("warning"));
    const QByteArray saved = readFile(workspaceConfig());
    const QJsonObject root = QJsonDocument::fromJson(saved).object();
    QCOMPARE(root.value(QStringLiteral("recentTheme")).toObject(),
             QJsonDocument::fromJson(R"({"name": "dark", "sizes": [1, 2]})").object());
    QCOMPARE(root.value(QStringLiteral("logging")).toObject(),
             (QJsonObject{{"enabled", true}, {"maximumSizeMb", 500}, {"minimumLevel", "warning"}}));

    // The same level by another spelling changes nothing and writes nothing.
    QVERIFY(writeFile(workspaceConfig(), saved + " "));
    bridge.setLoggingMinimumLevel(QStringLiteral("WARNING"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(readFile(workspaceConfig()), saved + " ");

    bridge.setLoggingEnabled(false);
    bridge.setLoggingMaximumSizeMb(64);
    // One signal from the level and one from each of the two setters above make 3.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(QJsonDocument::fromJson(readFile(workspaceConfig())).object().value(QStringLiteral("logging")).toObject(),
             (QJsonObject{{"enabled", false}, {"maximumSizeMb", 64}, {"minimumLevel", "warning"}}));
}

// The defaults are enabled, "info" and 500. A value of the wrong type is not converted: the text
// "false" leaves logging enabled, and 12.5 gives 500, not 12. Level names are accepted in any case
// and reported in lower case, as "ERROR" shows.
void TestLoggingSettings::loading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("sizeMb");
    QTest::newRow("no file") << QByteArray() << true << "info" << 500;
    QTest::newRow("every member") << QByteArray(R"({"logging": {"enabled": false, "minimumLevel": "ERROR",
                                                   "maximumSizeMb": 64}})")
                                  << false << "error" << 64;
    QTest::newRow("enabled as text") << QByteArray(R"({"logging": {"enabled": "false"}})") << true << "info" << 500;
    QTest::newRow("size not whole") << QByteArray(R"({"logging": {"maximumSizeMb": 12.5}})") << true << "info" << 500;
    QTest::newRow("logging not an object") << QByteArray(R"({"logging": [1]})") << true << "info" << 500;
    QTest::newRow("not JSON") << QByteArray("{ broken") << true << "info" << 500;
}

void TestLoggingSettings::loading()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, enabled);
    QFETCH(QString, level);
    QFETCH(int, sizeMb);
    // Empty content stands for no file at all, not for an empty file.
    if (!content.isEmpty())
        QVERIFY(writeFile(workspaceConfig(), content));

    TrovaAutoUiBridge bridge(nullptr, nullptr);
    // init() left the logger disabled at Debug and 42, so expected values that differ from these
    // must have been set by building the bridge.
    QCOMPARE(bridge.loggingEnabled(), enabled);
    QCOMPARE(bridge.loggingMinimumLevel(), level);
    QCOMPARE(bridge.loggingMaximumSizeMb(), sizeMb);
}

void TestLoggingSettings::unusableFileIsNotOverwritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folderUnavailable");
    QTest::newRow("not JSON") << QByteArray("{ \"other\": 1, broken") << false;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << false;
    QTest::newRow("no folder for the file") << QByteArray() << true;
}

// A change that cannot be saved still takes effect for the running program. The file keeps its
// bytes, since writing over it would lose whatever else it holds, such as "other" in the first
// row.
void TestLoggingSettings::unusableFileIsNotOverwritten()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folderUnavailable);
    if (folderUnavailable) {
        QVERIFY(writeFile(mDir->filePath(QStringLiteral("plain-file")), "x"));
        qApp->setProperty("trovaAutoWorkspaceDirectory", mDir->filePath(QStringLiteral("plain-file")));
    } else {
        QVERIFY(writeFile(workspaceConfig(), content));
    }
    TrovaAutoUiBridge bridge(nullptr, nullptr);
    QSignalSpy changed(&bridge, &TrovaAutoUiBridge::loggingSettingsChanged);
    // Counted after the bridge is built, so that a warning from loading is left out, and as a
    // difference, because the log is shared by all tests.
    const int failuresBefore =
        countLogRecords(QStringLiteral("warning"), QStringLiteral("logging.settings"), QStringLiteral("save failed"));

    bridge.setLoggingMinimumLevel(QStringLiteral("warning"));

    // The logger runs with the new level; the file keeps what it held.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(TrovaAutoLogger::minimumLevel(), TrovaAutoLogLevel::Warning);
    if (!folderUnavailable)
        QCOMPARE(readFile(workspaceConfig()), content);
    QCOMPARE(countLogRecords(QStringLiteral("warning"), QStringLiteral("logging.settings"), QStringLiteral("save failed")),
             failuresBefore + 1);
}

// The size limit is 4 MiB, 4 * 1024 * 1024 = 4194304 bytes.
void TestLoggingSettings::specialFileIsNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("named pipe") << "fifo" << "it is not a regular file";
    QTest::newRow("device") << "device" << "it is not a regular file";
    QTest::newRow("too large") << "large" << "it is larger than 4194304 bytes";
}

// A named pipe would block the user interface for good, a device or a huge
// file would take its memory: none is read, and the defaults apply.
void TestLoggingSettings::specialFileIsNotRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    const QString config = workspaceConfig();
    QVERIFY(QDir().mkpath(QFileInfo(config).absolutePath()));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), config));
    else
        QVERIFY(writeFile(config, R"({"logging": {"enabled": false}, "padding": ")" + QByteArray(4 << 20, 'x')
                                      + "\"}"));
    // The logger on while the file is looked at, so the warning is written.
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 42);

    TrovaAutoUiBridge bridge(nullptr, nullptr);
    QCOMPARE(bridge.loggingEnabled(), true);
    // The logger was just set to Debug, so "info" shows that the defaults were applied and not
    // merely left alone.
    QCOMPARE(bridge.loggingMinimumLevel(), QStringLiteral("info"));
    QVERIFY(hasLogRecord(QStringLiteral("warning"), QStringLiteral("logging.settings"),
                         QStringLiteral("%1 is not read: %2").arg(config, refusal)));

    // Nor is it replaced by a save.
    bridge.setLoggingMinimumLevel(QStringLiteral("warning"));
    // isFile() follows links. For the pipe and the device it would turn true if the save had put a
    // regular file in their place; the large file has to remain one and keep its ending.
    QCOMPARE(QFileInfo(config).isFile(), kind == QLatin1String("large"));
    if (kind == QLatin1String("large"))
        QVERIFY(readFile(config).endsWith("\"}"));
}

// The application object it creates carries the properties and the name that decide the paths, so
// it has to exist before init() runs.
QTEST_MAIN(TestLoggingSettings)
#include "tst_loggingsettings.moc"
