/*
 * Drives the process-wide logger through its static calls and judges it mostly by the records read
 * back with readLogRecords(). The log directory is moved to a temporary one before the first test,
 * and the switch, level and size limit, which are shared state, are set anew before each test.
 * Nothing here clears the log in between, so tests pick out their records by category or take the
 * last one. The final test instead makes the log file unable to grow and captures the process's
 * standard error.
 */
#include "LogRecords.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TrovaAutoLogLevel)

// The logger's contract as the workbench relies on it.
class TestTrovaAutoLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void filtersByLevelAndSwitch();
    void levelNames_data();
    void levelNames();
    void sizeNormalisation_data();
    void sizeNormalisation();
    void controlCharactersAreEscaped_data();
    void controlCharactersAreEscaped();
    void writeFailureIsReportedOnce();

private:
    QTemporaryDir mLogDir;
};

void TestTrovaAutoLogger::initTestCase()
{
    QVERIFY(mLogDir.isValid());
    // QtTest runs this once before the first init(), so the variable is in place before any
    // configure() or log() call made here.
    qputenv("TROVA_LOG_DIR", mLogDir.path().toLocal8Bit());
}

void TestTrovaAutoLogger::init()
{
    // Runs before each test function and each data row, so the switched-off logger left by
    // filtersByLevelAndSwitch() or an odd size left by sizeNormalisation() does not carry over.
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Info, 500);
}

void TestTrovaAutoLogger::filtersByLevelAndSwitch()
{
    const QString category = QStringLiteral("test.filter");
    // With Warning as the minimum, Info is dropped and Warning itself passes; Off is no level a
    // record can be written at. The Error record is high enough, but comes after the switch is
    // turned off.
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Warning, 500);
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, category, QStringLiteral("below minimum"));
    TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, category, QStringLiteral("at minimum"));
    TrovaAutoLogger::log(TrovaAutoLogLevel::Off, category, QStringLiteral("level off"));
    TrovaAutoLogger::configure(false, TrovaAutoLogLevel::Debug, 500);
    TrovaAutoLogger::log(TrovaAutoLogLevel::Error, category, QStringLiteral("logging off"));

    QVector<LogRecord> mine;
    for (const LogRecord &record : readLogRecords()) {
        if (record.category == category)
            mine.append(record);
    }
    // Comparing the whole list also fails on a surplus record, not only on a missing one.
    QCOMPARE(mine, (QVector<LogRecord>{{"warning", category, "at minimum"}}));
    QVERIFY(!TrovaAutoLogger::isEnabled());
    QCOMPARE(TrovaAutoLogger::minimumLevel(), TrovaAutoLogLevel::Debug);
}

void TestTrovaAutoLogger::levelNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TrovaAutoLogLevel>("level");
    QTest::newRow("debug") << "debug" << TrovaAutoLogLevel::Debug;
    QTest::newRow("upper case") << "WARNING" << TrovaAutoLogLevel::Warning;
    QTest::newRow("mixed case, blanks") << " Error " << TrovaAutoLogLevel::Error;
    QTest::newRow("info") << "INFO" << TrovaAutoLogLevel::Info;
    QTest::newRow("unknown is info") << "verbose" << TrovaAutoLogLevel::Info;
}

void TestTrovaAutoLogger::levelNames()
{
    QFETCH(QString, name);
    QFETCH(TrovaAutoLogLevel, level);
    QCOMPARE(TrovaAutoLogger::levelFromName(name), level);
    // The level's own name, put in lower case, must read back as the same level: " Error " gives
    // Error, whose name gives Error again.
    QCOMPARE(TrovaAutoLogger::levelFromName(TrovaAutoLogger::levelName(level).toLower()), level);
}

void TestTrovaAutoLogger::sizeNormalisation_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("default") << 500;
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
    QTest::newRow("huge") << (1 << 30);
}

void TestTrovaAutoLogger::sizeNormalisation()
{
    QFETCH(int, size);
    const int normalised = TrovaAutoLogger::normalizeMaximumLogDirectorySizeMb(size);
    // Zero and negative sizes must become positive, and normalising twice must change nothing
    // more.
    QVERIFY(normalised > 0);
    QCOMPARE(TrovaAutoLogger::normalizeMaximumLogDirectorySizeMb(normalised), normalised);
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Info, size);
    QCOMPARE(TrovaAutoLogger::maximumLogDirectorySizeMb(), normalised);
    QCOMPARE(TrovaAutoLogger::normalizeMaximumLogDirectorySizeMb(500), 500);
}

void TestTrovaAutoLogger::controlCharactersAreEscaped_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    QTest::newRow("line breaks") << "test.lines" << "first\r\nsecond" << "first\\r\\nsecond";
    // Unescaped, the line feed would end this record and the three tabs after it would make the
    // rest a complete second one.
    QTest::newRow("forged record")
        << "test.lines" << "a.trova\n2026-01-01T00:00:00.000\terror\tsdk.ui\tforged"
        << "a.trova\\n2026-01-01T00:00:00.000\\terror\\tsdk.ui\\tforged";
    // Control characters without a short form become \x and two upper-case hex digits, so 0x1B is
    // logged as \x1B.
    QTest::newRow("terminal escape") << "test.lines" << "\x1b[2J\x7f" << "\\x1B[2J\\x7F";
    QTest::newRow("C1 control") << "test.lines" << QStringLiteral("a\u009bb") << "a\\x9Bb";
    QTest::newRow("tab in a category") << "test.\tlines" << "text" << "text";
    QTest::newRow("other text stays") << "test.lines" << QStringLiteral("路网 \\n") << QStringLiteral("路网 \\n");
}

// A record stays one line of four fields, whatever its text holds.
void TestTrovaAutoLogger::controlCharactersAreEscaped()
{
    QFETCH(QString, category);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    TrovaAutoLogger::log(TrovaAutoLogLevel::Error, category, message);
    const LogRecord last = readLogRecords().last();
    QCOMPARE(last, (LogRecord{"error", QString(category).replace('\t', QLatin1String("\\t")), logged}));
}

// The log file cannot grow (as on a full disk): the first failure is said on
// standard error, the later ones are not.
void TestTrovaAutoLogger::writeFailureIsReportedOnce()
{
    // Gives the log file some content while writing still works; its size becomes the limit below.
    TrovaAutoLogger::log(TrovaAutoLogLevel::Error, QStringLiteral("test.full"), QStringLiteral("fits"));
    QTemporaryFile captured;
    QVERIFY(captured.open());
    // Empties the stream's buffer first, so that earlier output does not end up in the captured
    // file.
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(captured.handle(), STDERR_FILENO);
    // Writing past the size limit raises this signal, which by default ends the process; ignored,
    // the write just fails with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original = {};
    ::getrlimit(RLIMIT_FSIZE, &original);
    // The soft limit equals the log's present size, so not one more byte fits. The hard limit
    // stays as it was, which lets the soft one be raised again afterwards. The limit holds for the
    // captured file too, but that one starts empty.
    const rlimit full = {rlim_t(QFileInfo(TrovaAutoLogger::logFilePath()).size()), original.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &full);

    for (int i = 0; i < 3; ++i)
        TrovaAutoLogger::log(TrovaAutoLogLevel::Error, QStringLiteral("test.full"), QStringLiteral("lost"));

    ::setrlimit(RLIMIT_FSIZE, &original);
    // Pushes out what is still buffered while the descriptor leads to the captured file.
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    // The descriptor's offset moved with what was written through the copy.
    QVERIFY(captured.seek(0));
    const QString said = QString::fromUtf8(captured.readAll());
    // Three records were lost, yet the report appears once.
    QCOMPARE(said.count(QLatin1String("TrovaAutoLogger: cannot write ")), 1);
    QVERIFY2(said.contains(TrovaAutoLogger::logFilePath() + QStringLiteral(": ")), qPrintable(said));
    QVERIFY2(said.endsWith(QLatin1String("; later records may be lost\n")), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestTrovaAutoLogger)
#include "tst_trovaautologger.moc"
