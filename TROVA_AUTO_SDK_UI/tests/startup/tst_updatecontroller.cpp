/*
 * Runs the update controller against a settings file in a throwaway workspace and a real notes
 * file beside the program, then checks what it publishes, stores and logs. Before each test or
 * data row, init() gives a fresh workspace, version 1.3.0 and matching notes; a test then seeds
 * the settings, builds a controller and calls markUpdatesDisabled(), which does the version
 * bookkeeping. State passes from one controller to the next through the settings file, so a second
 * controller stands for the next program start. Two table-driven tests call the notes loader and
 * the version comparison directly.
 */
#include "LogRecords.h"
#include "TrovaAutoReleaseNotes.h"
#include "TrovaAutoUpdateController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Needs a live application object, since the folder comes from applicationDirPath(). The path lies
// outside the temporary workspace, so deleting the workspace does not remove this file.
QString notesPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ReleaseNotes/release-notes.json"));
}

// Truncation matters: a short row written after a 256 KiB one must not keep the old tail. A failed
// QVERIFY leaves this helper alone; the caller goes on with the test already marked as failed.
void writeNotes(const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(notesPath()).absolutePath());
    QFile file(notesPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The schema is a QJsonValue, not an int, so that rows can pass a string or another number type
// where 1 is expected.
QByteArray notes(const QString &version, const QJsonArray &summary, const QJsonValue &schema = 1)
{
    return QJsonDocument(QJsonObject{{"schemaVersion", schema}, {"version", version}, {"summary", summary}}).toJson();
}

QJsonArray lines(int count, const QString &text = QStringLiteral("改进"))
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(text);
    return array;
}

} // namespace

// The update controller and the release-notes bookkeeping. This program
// lives in a folder of its own: ReleaseNotes/ beside it is its own.
class TestUpdateController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void releaseNotesFile_data();
    void releaseNotesFile();
    void versions_data();
    void versions();
    void firstLaunchPublishesNothing();
    void versionChangePublishesUntilAcknowledged();
    void unacknowledgedNotesComeBack();
    void invalidVersionSkipsTheBookkeeping_data();
    void invalidVersionSkipsTheBookkeeping();
    void missingNotesAreLogged();
    void updatesStayDisabled();
    void specialSettingsFileIsSkipped();

private:
    // Computed anew at each call, because init() replaces the workspace and with it the path.
    QString settingsPath() const
    {
        return mWorkspace->filePath(QStringLiteral("Config/TROVA_AUTO_update_settings.ini"));
    }
    // Opens the file afresh for each read, so it sees what the controller stored and not a value
    // kept by the test. A missing key comes back as an empty string.
    QString setting(const QString &key) const
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value(key).toString();
    }
    // The local QSettings writes to disk when it is destroyed at the end of this call, so a
    // controller built afterwards finds the value. QSettings also creates the Config folder if it
    // is missing.
    void setSetting(const QString &key, const QVariant &value)
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

    // One log folder for the whole run: records pile up across tests, so a test that cares about
    // new records has to compare counts before and after.
    QTemporaryDir mLogs;
    QScopedPointer<QTemporaryDir> mWorkspace;
};

void TestUpdateController::initTestCase()
{
    QVERIFY(mLogs.isValid());
    qputenv("TROVA_LOG_DIR", mLogs.path().toLocal8Bit());
}

// Runs before each test function and each data row. Resetting the pointer deletes the previous
// workspace, so no settings carry over, and the version is set again because one test changes it.
void TestUpdateController::init()
{
    mWorkspace.reset(new QTemporaryDir);
    qApp->setProperty("trovaAutoWorkspaceDirectory", mWorkspace->path());
    QCoreApplication::setApplicationVersion(QStringLiteral("1.3.0"));
    // The blanks around the first entry are deliberate: the published summary is expected without
    // them, with the entries joined by a newline.
    writeNotes(notes(QStringLiteral("1.3.0"), QJsonArray{" 更快地打开路网 ", "新的起始页"}));
}

void TestUpdateController::cleanup()
{
    QFile::remove(notesPath());
}

// Each row is a whole file and whether load() takes it for version 1.2.3. Limits come in pairs,
// the last accepted value and the first refused one.
void TestUpdateController::releaseNotesFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const QByteArray valid = notes("1.2.3", lines(1));
    // Blanks after the JSON change the size but not the content: 262144 is 256 * 1024, so the
    // padding is that less the size of the valid text, and the next row adds one byte.
    QTest::newRow("exactly 256 KiB") << valid + QByteArray(262144 - valid.size(), ' ') << true;
    QTest::newRow("one byte more") << valid + QByteArray(262145 - valid.size(), ' ') << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not JSON") << QByteArray("{") << false;
    QTest::newRow("an array") << QByteArray("[]") << false;
    QTest::newRow("20 entries") << notes("1.2.3", lines(20)) << true;
    QTest::newRow("21 entries") << notes("1.2.3", lines(21)) << false;
    QTest::newRow("no entries") << notes("1.2.3", QJsonArray()) << false;
    QTest::newRow("a blank entry") << notes("1.2.3", QJsonArray{"改进", "   "}) << false;
    QTest::newRow("a number entry") << notes("1.2.3", QJsonArray{"改进", 7}) << false;
    // The text is 1002 characters long with its two trailing blanks and still passes, so the limit
    // of 1000 applies to the trimmed entry.
    QTest::newRow("1000 characters") << notes("1.2.3", lines(1, QString(1000, 'x') + "  ")) << true;
    QTest::newRow("1001 characters") << notes("1.2.3", lines(1, QString(1001, 'x'))) << false;
    // JSON has a single number type, so 1.0 equals 1, whereas the string "1" in the next row is
    // refused.
    QTest::newRow("schema 1.0") << notes("1.2.3", lines(1), 1.0) << true;
    QTest::newRow("schema as a string") << notes("1.2.3", lines(1), "1") << false;
    QTest::newRow("schema 2") << notes("1.2.3", lines(1), 2) << false;
    // The file's version must match as written; a leading "v" is not stripped.
    QTest::newRow("another version") << notes("v1.2.3", lines(1)) << false;
}

// The summary starts with a marker text so that a refused file can be shown to leave the caller's
// string untouched.
void TestUpdateController::releaseNotesFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    writeNotes(bytes);
    QString summary = QStringLiteral("unchanged");
    QCOMPARE(TrovaAutoReleaseNotes::load(QStringLiteral("1.2.3"), &summary), accepted);
    if (!accepted)
        QCOMPARE(summary, QStringLiteral("unchanged"));
}

// Results are -1, 0 or 1 for the order and -2 when the versions cannot be compared. One bad side
// is enough: "1.2.3-beta" against "1.2.3" gives -2, and two equal but malformed texts give -2 too,
// not 0.
void TestUpdateController::versions_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("result");
    QTest::newRow("equal") << "1.2.3"
                           << "1.2.3" << 0;
    // The minor parts are compared as 2 < 10, giving -1; as text "2" would sort after "1" and turn
    // the result round.
    QTest::newRow("minor by number, not text") << "1.2.3"
                                               << "1.10.0" << -1;
    QTest::newRow("major first") << "2.0.0"
                                 << "1.99.99" << 1;
    QTest::newRow("two parts") << "1.2"
                               << "1.2" << -2;
    QTest::newRow("a leading zero") << "01.2.3"
                                    << "01.2.3" << -2;
    QTest::newRow("a suffix") << "1.2.3-beta"
                              << "1.2.3" << -2;
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit part can hold, so it counts
    // as malformed instead of wrapping to 0. The next row has the largest value that fits.
    QTest::newRow("beyond 64 bits") << "18446744073709551616.0.0"
                                    << "1.0.0" << -2;
    QTest::newRow("the largest part") << "18446744073709551615.0.0"
                                      << "1.0.0" << 1;
}

void TestUpdateController::versions()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, result);
    QCOMPARE(TrovaAutoReleaseNotes::compareVersions(left, right), result);
}

// With no stored version there is nothing to compare with, so the current one is recorded and no
// notes are offered. The repeated call changes nothing and must not emit updateChanged again.
void TestUpdateController::firstLaunchPublishesNothing()
{
    TrovaAutoUpdateController controller;
    QSignalSpy changed(&controller, &TrovaAutoUpdateController::updateChanged);
    controller.markUpdatesDisabled();
    QCOMPARE(setting(QStringLiteral("ReleaseNotes/lastLaunchedVersion")), QStringLiteral("1.3.0"));
    QVERIFY(!controller.releaseNotesPending());
    QCOMPARE(controller.statusText(), QStringLiteral("当前构建未启用自动更新"));
    QCOMPARE(changed.count(), 1);

    controller.markUpdatesDisabled();
    QCOMPARE(changed.count(), 1);
}

// Goes through the full cycle from 1.2.0 to 1.3.0: notes offered and stored as pending,
// acknowledged, then absent at the next start. The inner block destroys the first controller
// before the second is built.
void TestUpdateController::versionChangePublishesUntilAcknowledged()
{
    setSetting(QStringLiteral("ReleaseNotes/lastLaunchedVersion"), QStringLiteral("1.2.0"));
    {
        TrovaAutoUpdateController controller;
        controller.markUpdatesDisabled();
        QVERIFY(controller.releaseNotesPending());
        QCOMPARE(controller.releaseNotesVersion(), QStringLiteral("1.3.0"));
        QCOMPARE(controller.releaseNotesSummary(), QStringLiteral("更快地打开路网\n新的起始页"));
        QCOMPARE(setting(QStringLiteral("ReleaseNotes/pendingVersion")), QStringLiteral("1.3.0"));
        QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("update"),
                             QStringLiteral("event=release-notes-ready version=1.3.0")));

        controller.acknowledgeReleaseNotes();
        QVERIFY(!controller.releaseNotesPending());
        // Acknowledging clears the pending flag but keeps the version readable.
        QCOMPARE(controller.releaseNotesVersion(), QStringLiteral("1.3.0"));
        QCOMPARE(setting(QStringLiteral("ReleaseNotes/lastAcknowledgedVersion")), QStringLiteral("1.3.0"));
        QVERIFY(
            !QSettings(settingsPath(), QSettings::IniFormat).contains(QStringLiteral("ReleaseNotes/pendingVersion")));
        QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("update"),
                             QStringLiteral("event=release-notes-acknowledged version=1.3.0")));

        // A second acknowledgement must be a no-op, shown by an unchanged number of log records.
        const int records = readLogRecords().size();
        controller.acknowledgeReleaseNotes();
        QCOMPARE(readLogRecords().size(), records);
    }
    TrovaAutoUpdateController next;
    next.markUpdatesDisabled();
    QVERIFY(!next.releaseNotesPending());
}

// The stored version is higher than the running 1.3.0, so going back to an older version offers
// notes as well. They are not acknowledged, and the second controller must offer them again
// although the version has not changed since.
void TestUpdateController::unacknowledgedNotesComeBack()
{
    setSetting(QStringLiteral("ReleaseNotes/lastLaunchedVersion"), QStringLiteral("1.4.0"));
    {
        TrovaAutoUpdateController controller;
        controller.markUpdatesDisabled();
        QVERIFY(controller.releaseNotesPending());
    }
    TrovaAutoUpdateController next;
    next.markUpdatesDisabled();
    QVERIFY(next.releaseNotesPending());
    QCOMPARE(next.releaseNotesVersion(), QStringLiteral("1.3.0"));
}

void TestUpdateController::invalidVersionSkipsTheBookkeeping_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("two parts") << "1.2";
    QTest::newRow("a leading zero") << "01.2.3";
    QTest::newRow("none") << "";
}

// The stored 1.0.0 differs from each version under test, so bookkeeping, if it ran, would
// overwrite it. It must stay, while the status text is still set as usual.
void TestUpdateController::invalidVersionSkipsTheBookkeeping()
{
    QFETCH(QString, version);
    QCoreApplication::setApplicationVersion(version);
    setSetting(QStringLiteral("ReleaseNotes/lastLaunchedVersion"), QStringLiteral("1.0.0"));
    TrovaAutoUpdateController controller;
    controller.markUpdatesDisabled();
    QCOMPARE(setting(QStringLiteral("ReleaseNotes/lastLaunchedVersion")), QStringLiteral("1.0.0"));
    QVERIFY(!controller.releaseNotesPending());
    QCOMPARE(controller.statusText(), QStringLiteral("当前构建未启用自动更新"));
}

// A failed load leaves no pending entry, yet the launched version still moves on to 1.3.0. The
// failure shows up as an error record.
void TestUpdateController::missingNotesAreLogged()
{
    QFile::remove(notesPath());
    setSetting(QStringLiteral("ReleaseNotes/lastLaunchedVersion"), QStringLiteral("1.2.0"));
    TrovaAutoUpdateController controller;
    controller.markUpdatesDisabled();
    QVERIFY(!controller.releaseNotesPending());
    QVERIFY(!QSettings(settingsPath(), QSettings::IniFormat).contains(QStringLiteral("ReleaseNotes/pendingVersion")));
    QCOMPARE(setting(QStringLiteral("ReleaseNotes/lastLaunchedVersion")), QStringLiteral("1.3.0"));
    QVERIFY(hasLogRecord(QStringLiteral("error"), QStringLiteral("update"),
                         QStringLiteral("event=release-notes-load-failed version=1.3.0")));
}

// Without markUpdatesDisabled() the controller must stay inert: each request is refused or
// ignored, no signal is emitted and the settings file keeps its exact bytes.
void TestUpdateController::updatesStayDisabled()
{
    setSetting(QStringLiteral("Updates/automaticCheckAndDownload"), false);
    const QByteArray settings = [this] {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    TrovaAutoUpdateController controller;
    QCOMPARE(controller.statusText(), QStringLiteral("自动更新未启用"));
    QVERIFY(!controller.automaticUpdatesEnabled());
    QSignalSpy changed(&controller, &TrovaAutoUpdateController::updateChanged);

    controller.setAutomaticUpdatesEnabled(true);
    // setProperty() returns true because the property exists and is writable, not because the
    // value changed; the next check shows it did not.
    QVERIFY(controller.setProperty("automaticUpdatesEnabled", true));
    QVERIFY(!controller.automaticUpdatesEnabled());
    controller.checkNow();
    controller.retryDownload();
    controller.dismissInternalCredentialPrompt();
    QVERIFY(!controller.beginApply());
    QVERIFY(!controller.openFallbackInstaller());
    QVERIFY(!controller.connectInternalServer());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(controller.state(), QStringLiteral("Disabled"));
    QCOMPARE(controller.availableVersion(), QString());
    QCOMPARE(controller.downloadPercent(), 0);
    QVERIFY(!controller.fallbackAvailable() && !controller.credentialPromptRequired());
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), settings);
}

// A named pipe as the settings file would block the start for good.
void TestUpdateController::specialSettingsFileIsSkipped()
{
    // mkfifo() does not create parent folders, so Config has to exist first.
    QVERIFY(QDir().mkpath(QFileInfo(settingsPath()).absolutePath()));
    QCOMPARE(::mkfifo(QFile::encodeName(settingsPath()).constData(), 0644), 0);
    TrovaAutoUpdateController controller;
    controller.markUpdatesDisabled();
    // The stored preference cannot be read here, so this is the default, enabled.
    QVERIFY(controller.automaticUpdatesEnabled());
    QVERIFY(!controller.releaseNotesPending());
    QCOMPARE(controller.statusText(), QStringLiteral("当前构建未启用自动更新"));
    // Would fail if the controller had replaced the pipe with a regular settings file.
    QVERIFY(!QFileInfo(settingsPath()).isFile());
    QVERIFY(
        hasLogRecord(QStringLiteral("warning"), QStringLiteral("update"),
                     QStringLiteral("event=settings-file-skipped path=%1 kind=命名管道（FIFO）").arg(settingsPath())));
}

// Creates the application object before any slot runs; applicationDirPath() and the qApp
// properties depend on it.
QTEST_MAIN(TestUpdateController)
#include "tst_updatecontroller.moc"
