#include "LogRecords.h"

#include <QTemporaryDir>
#include <QtTest>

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
    void recordsStayOneLine();

private:
    QTemporaryDir mLogDir;
};

void TestTrovaAutoLogger::initTestCase()
{
    QVERIFY(mLogDir.isValid());
    qputenv("TROVA_LOG_DIR", mLogDir.path().toLocal8Bit());
}

void TestTrovaAutoLogger::init()
{
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Info, 500);
}

void TestTrovaAutoLogger::filtersByLevelAndSwitch()
{
    const QString category = QStringLiteral("test.filter");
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
    QVERIFY(normalised > 0);
    QCOMPARE(TrovaAutoLogger::normalizeMaximumLogDirectorySizeMb(normalised), normalised);
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Info, size);
    QCOMPARE(TrovaAutoLogger::maximumLogDirectorySizeMb(), normalised);
    QCOMPARE(TrovaAutoLogger::normalizeMaximumLogDirectorySizeMb(500), 500);
}

void TestTrovaAutoLogger::recordsStayOneLine()
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Error, QStringLiteral("test.lines"), QStringLiteral("first\r\nsecond"));
    QVERIFY(hasLogRecord(QStringLiteral("error"), QStringLiteral("test.lines"), QStringLiteral("first  second")));
}

QTEST_GUILESS_MAIN(TestTrovaAutoLogger)
#include "tst_trovaautologger.moc"
