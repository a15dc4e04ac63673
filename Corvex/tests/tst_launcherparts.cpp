/*
 * Tests the choice of translation files and the log output inside the test process, without
 * starting the launcher. The log tests share one file: initTestCase opens it through
 * ApplicationLog, messageHandler or the shared spdlog logger writes to it, and readLog flushes and
 * reads it back. Records of earlier rows are still in the file, so the checks search for their own
 * text or take the last record. A test that starts another log must start mLogFile again before it
 * ends.
 */
#include "ApplicationLog.h"
#include "TranslatorChoice.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <spdlog/spdlog.h>

#include <unistd.h>

class TestLauncherParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void translatorChoice_data();
    void translatorChoice();
    void languageCodes_data();
    void languageCodes();
    void qtTranslationReachesQtDialogs();
    void messageRouting_data();
    void messageRouting();
    void criticalIsFlushedAtOnce();
    void controlCharactersAreEscaped_data();
    void controlCharactersAreEscaped();
    void unwritableLogFolderKeepsRunning();
    void writeFailureIsReportedOnce();

private:
    // Gives the whole text of the shared log, or an empty string if the file cannot be opened.
    QString readLog() const;

    // Lives as long as the test object, because several tests use the log file inside it.
    QTemporaryDir mLogDir;
    QString mLogFile;
    QtMessageHandler mPreviousHandler = nullptr;
};

void TestLauncherParts::initTestCase()
{
    QVERIFY(mLogDir.isValid());
    // The folder spdlogs is not made here, so ApplicationLog::start has to create it.
    mLogFile = mLogDir.filePath(QStringLiteral("spdlogs/logfile"));
    ApplicationLog::start(mLogFile);
}

// The rows pin two separate fallbacks. An empty configuration, a null language or a refused one
// gives no product file, while a missing key or a number in a filled configuration gives the bare
// prefix "/app/Corvex_". The Qt file is the Chinese one in all these cases; the valid language
// "en" gives none.
void TestLauncherParts::translatorChoice_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("productFile");
    QTest::addColumn<QString>("qtFile");

    const QString qtZh = QStringLiteral("/app/plugins/translations/qt_zh_CN.qm");
    QTest::newRow("empty configuration") << QByteArray("{}") << QString() << qtZh;
    QTest::newRow("key missing") << QByteArray(R"({"other": 1})") << QStringLiteral("/app/Corvex_") << qtZh;
    QTest::newRow("zh_CN") << QByteArray(R"({"__language": "zh_CN"})") << QStringLiteral("/app/Corvex_zh_CN") << qtZh;
    QTest::newRow("other language") << QByteArray(R"({"__language": "en"})") << QStringLiteral("/app/Corvex_en")
                                    << QString();
    QTest::newRow("null") << QByteArray(R"({"__language": null})") << QString() << qtZh;
    QTest::newRow("not a string") << QByteArray(R"({"__language": 7})") << QStringLiteral("/app/Corvex_") << qtZh;
    QTest::newRow("path in language") << QByteArray(R"({"__language": "../../etc/x"})") << QString() << qtZh;
}

void TestLauncherParts::translatorChoice()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, productFile);
    QFETCH(QString, qtFile);

    // Only the row with "../../etc/x" has to warn. ignoreMessage also makes the test fail if the
    // expected warning does not come.
    if (config.contains(".."))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a language code"));
    const TranslatorFiles files = chooseTranslatorFiles(QJsonDocument::fromJson(config).object(), "/app/");
    QCOMPARE(files.productFile, productFile);
    QCOMPARE(files.qtFile, qtFile);
}

// More than one underscore part is allowed, as in "sr_Latn_RS". A slash, dots, a blank or a single
// letter makes the code refused.
void TestLauncherParts::languageCodes_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("plain");
    QTest::newRow("zh_CN") << "zh_CN" << true;
    QTest::newRow("en") << "en" << true;
    QTest::newRow("sr_Latn_RS") << "sr_Latn_RS" << true;
    QTest::newRow("slash") << "zh/CN" << false;
    QTest::newRow("dots") << ".." << false;
    QTest::newRow("blank") << "zh CN" << false;
    QTest::newRow("one letter") << "z" << false;
}

void TestLauncherParts::languageCodes()
{
    QFETCH(QString, language);
    QFETCH(bool, plain);
    QCOMPARE(isPlainLanguageCode(language), plain);
}

// The Chinese Qt translation the launcher loads from the program's folder
// holds the texts of Qt's own dialogs, such as the host's file dialog.
void TestLauncherParts::qtTranslationReachesQtDialogs()
{
    const TranslatorFiles files =
        chooseTranslatorFiles(QJsonDocument::fromJson(R"({"__language": "zh_CN"})").object(), TROVA_BIN_DIR "/");
    QTranslator translator;
    QVERIFY2(translator.load(files.qtFile), qPrintable(files.qtFile));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存为"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    // Taken out so that later tests see Qt's untranslated texts.
    QCoreApplication::removeTranslator(&translator);
}

QString TestLauncherParts::readLog() const
{
    // Less severe records may still sit in a buffer, and the file would look as if they were
    // missing.
    spdlog::default_logger()->flush();
    QFile file(mLogFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The type travels as an int and is cast back in the test. An empty level stands for a message
// that must not reach the log, and Qt's critical messages are expected under spdlog's "error".
void TestLauncherParts::messageRouting_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("level");

    QTest::newRow("debug") << int(QtDebugMsg) << "a debug note" << "debug";
    QTest::newRow("info") << int(QtInfoMsg) << "an info note" << "info";
    QTest::newRow("warning") << int(QtWarningMsg) << "a real warning" << "warning";
    QTest::newRow("critical") << int(QtCriticalMsg) << "a critical note" << "error";
    // The phrase is found in the middle of a message too. The next row has the same phrase as a
    // debug message, which must be kept.
    QTest::newRow("dropped warning, text inside")
        << int(QtWarningMsg) << "x QGraphicsScene::removeItem: item's scene is different" << QString();
    QTest::newRow("dropped text as debug")
        << int(QtDebugMsg) << "QGraphicsScene::removeItem: as debug" << "debug";
    QTest::newRow("other letter case is kept")
        << int(QtWarningMsg) << "tls Initialization Failed" << "warning";
    QTest::newRow("chinese text") << int(QtInfoMsg) << QStringLiteral("中文消息") << "info";
}

void TestLauncherParts::messageRouting()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, level);

    const QMessageLogContext context("some/dir/source.cpp", 42, "void Some::function()", "default");
    // Called directly, so the result does not depend on which handler Qt has installed.
    messageHandler(QtMsgType(type), context, text);
    const QString log = readLog();
    if (level.isEmpty()) {
        QVERIFY(!log.contains(text));
        return;
    }
    // The path some/dir/source.cpp must be cut to source.cpp. The text is escaped because a
    // message may hold pattern characters, and both values go into one arg call so that a "%1"
    // inside the text would not be replaced.
    const QRegularExpression record(QStringLiteral(R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] \[%1\] \[ThreadId:\d+\] )"
                                                   R"(\[source\.cpp:42 void Some::function\(\)\] %2\r\n)")
                                        .arg(level, QRegularExpression::escape(text)));
    QVERIFY2(record.match(log).hasMatch(), qPrintable(log));
}

void TestLauncherParts::criticalIsFlushedAtOnce()
{
    messageHandler(QtCriticalMsg, QMessageLogContext(), QStringLiteral("flushed critical"));
    // The file is read without readLog, whose own flush would hide a missing flush in the handler.
    QFile file(mLogFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // No context: empty file and function.
    QVERIFY(file.readAll().contains("] [error] [ThreadId:"));
    // The first readAll left the position at the end of the file.
    file.seek(0);
    QVERIFY(file.readAll().contains("[: ] flushed critical\r\n"));
}

void TestLauncherParts::controlCharactersAreEscaped_data()
{
    QTest::addColumn<bool>("qtMessage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");

    // Has the form of a real record, so an unescaped newline before it would put a believable
    // false record on a line of its own.
    const QString forged = QStringLiteral("[12/12/26 00:00:00] [error] [ThreadId:1] [x.cpp:1 f] forged");
    QTest::newRow("newline in a file name") << true << "cannot open /tmp/a\n" + forged
                                            << "cannot open /tmp/a\\n" + forged;
    QTest::newRow("carriage return and tab") << true << "a\r\tb" << "a\\r\\tb";
    QTest::newRow("terminal escape") << true << "\x1b[31mred\x7f" << "\\x1B[31mred\\x7F";
    // The length is given because the NUL would otherwise end the string after "a".
    QTest::newRow("NUL") << true << QString::fromLatin1("a\0b", 3) << "a\\x00b";
    QTest::newRow("C1 control") << true << QStringLiteral("a\u009b2Jb") << "a\\x9B2Jb";
    // A backslash already in the text is kept as it is and not doubled.
    QTest::newRow("other text stays") << true << QStringLiteral("路网 ¢ \\n") << QStringLiteral("路网 ¢ \\n");
    // What the outside libraries write through the shared logger.
    QTest::newRow("library record") << false << "saved to /tmp/b\n" + forged << "saved to /tmp/b\\n" + forged;
}

// No text can forge a record: every record's text has its control
// characters escaped, whoever writes it.
void TestLauncherParts::controlCharactersAreEscaped()
{
    QFETCH(bool, qtMessage);
    QFETCH(QString, text);
    QFETCH(QString, logged);

    if (qtMessage)
        messageHandler(QtWarningMsg, QMessageLogContext("source.cpp", 7, "f()", "default"), text);
    else
        spdlog::default_logger()->warn("{}", text.toStdString());
    // Records end in CR LF, so the last piece is the record just written.
    const QStringList records = readLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY2(records.last().endsWith(QStringLiteral("] ") + logged), qPrintable(records.last()));
    QVERIFY(records.last().contains(QLatin1String("] [warning] [ThreadId:")));
}

void TestLauncherParts::unwritableLogFolderKeepsRunning()
{
    QTemporaryDir dir;
    // A plain file stands where the log path needs a folder, so that folder cannot be created,
    // whatever rights the user running the test has.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto logger = ApplicationLog::start(dir.filePath(QStringLiteral("blocker/spdlogs/logfile")));
    QVERIFY(logger);
    // A logger without sinks accepts records and drops them, so callers still get a usable object
    // instead of null.
    QVERIFY(logger->sinks().empty());
    messageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("goes nowhere"));
    // Puts the shared log back for the tests that follow.
    ApplicationLog::start(mLogFile);
}

// A log on a full device: the first failure is said on standard error, the
// later ones are not.
void TestLauncherParts::writeFailureIsReportedOnce()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("spdlogs"))));
    // Writes to /dev/full fail with "No space left on device", as on a full disk.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral("spdlogs/logfile"))));
    QTemporaryFile captured;
    QVERIFY(captured.open());
    // Text already buffered must reach the real standard error before the descriptor is swapped.
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(captured.handle(), STDERR_FILENO);

    auto logger = ApplicationLog::start(dir.filePath(QStringLiteral("spdlogs/logfile")));
    // Each record is flushed on its own, which gives three separate failures, of which only the
    // first may be reported.
    for (int i = 0; i < 3; ++i) {
        messageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("lost record %1").arg(i));
        logger->flush();
    }
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    ApplicationLog::start(mLogFile);

    // The descriptor's offset moved with what was written through the copy.
    QVERIFY(captured.seek(0));
    const QString said = QString::fromUtf8(captured.readAll());
    QCOMPARE(said.count(QLatin1String("Corvex: cannot write the log file")), 1);
    QVERIFY2(said.contains(QLatin1String("No space left on device); later records may be lost\n")), qPrintable(said));
}

// Needs no display, but still makes the QCoreApplication that installTranslator works on.
QTEST_GUILESS_MAIN(TestLauncherParts)
#include "tst_launcherparts.moc"
