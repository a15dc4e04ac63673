#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What is left of one finished launcher process, gathered by run() so that a test can check it
// after the process object is gone.
struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    QString out;
    QString err;
    QString log;
};

const QString corvex = QStringLiteral(CORVEX_PATH);

} // namespace

// Starts the real launcher on the stand-in libraries and checks what a user
// sees: exit codes, standard streams and the log file.
class TestLauncherProcess : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and for each data row again.
    void init();
    void usage_data();
    void usage();
    void consoleIsRefused();
    void exitCodes_data();
    void exitCodes();
    void firstLogRecord();
    void factoryChoice_data();
    void factoryChoice();
    void distributedRun_data();
    void distributedRun();
    void unwritableLogFolder();
    void unusableConfiguration_data();
    void unusableConfiguration();
    void terminalInterruptEndsNormally_data();
    void terminalInterruptEndsNormally();
    void terminationEndsNormally();
    void terminationDuringARun();
    void crashReport_data();
    void crashReport();
    void processAndItsAllocator_data();
    void processAndItsAllocator();

private:
    // Entries in environment have the form "NAME=value" and win over what launcherEnvironment
    // sets.
    Run run(const QStringList &arguments, const QStringList &environment = {},
            const QString &program = corvex) const;
    // What every run sets: logs, configuration and settings in the test's
    // folder, and the stand-in libraries of the build.
    QProcessEnvironment launcherEnvironment() const;
    // The launcher itself adds spdlogs/logfile below the folder named in TROVA_LOG_DIR. A test
    // that sets another log folder does not find its log here.
    QString logFilePath() const { return mDir->filePath(QStringLiteral("logs/spdlogs/logfile")); }
    // Empty both for a missing log and for an empty one; a test that must tell them apart checks
    // the file itself.
    QString logText() const;
    // A copy of the launcher in a folder of its own, with only the listed
    // libraries beside it; the rest come from the build through
    // LD_LIBRARY_PATH, as the dynamic linker needs them.
    QString isolatedCorvex(const QStringList &besideIt, const QByteArray &brokenMainWindowLibrary = {});

    // Held by pointer so that init can replace it, which also removes the former folder with its
    // files.
    QScopedPointer<QTemporaryDir> mDir;
};

void TestLauncherProcess::init()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
}

Run TestLauncherProcess::run(const QStringList &arguments, const QStringList &environment,
                             const QString &program) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Later inserts replace earlier ones: the system's environment comes first, then the test's
    // folders, then the caller's entries.
    env.insert(launcherEnvironment());
    // The window closes itself after 200 ms, so a normal run ends without help. Crash runs leave
    // this out, as the launcher could otherwise end normally before it crashes.
    if (!environment.join(QString()).contains(QLatin1String("TROVA_WIN_CRASH")))
        env.insert(QStringLiteral("TROVA_WIN_CLOSE_AFTER_MS"), QStringLiteral("200"));
    // Split at the first equals sign only: "A=b=c" sets A to "b=c".
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // A launcher that hangs must not hang the whole test run with it.
    if (!process.waitForFinished(60000))
        process.kill();

    Run result;
    result.exitCode = process.exitCode();
    result.exitStatus = process.exitStatus();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // Read after the process has ended, so that records written during shutdown are included.
    result.log = logText();
    return result;
}

QProcessEnvironment TestLauncherProcess::launcherEnvironment() const
{
    // Holds just these variables, so it can be laid over the system's environment or handed entry
    // by entry to a forked child.
    QProcessEnvironment env;
    env.insert(QStringLiteral("TROVA_LOG_DIR"), mDir->filePath(QStringLiteral("logs")));
    env.insert(QStringLiteral("TROVA_CONFIG_FILE"), mDir->filePath(QStringLiteral("trova_config.json")));
    // QSettings keeps its files below this folder, so a run does not touch the settings of the
    // user who runs the tests.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), mDir->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("TROVA_WIN_RUNTIME_DIR"), mDir->filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(TROVA_BIN_DIR));
    return env;
}

QString TestLauncherProcess::logText() const
{
    QFile log(logFilePath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// The launcher looks for its libraries in applicationDirPath, so a library that is not listed in
// besideIt is missing for it, even though the build folder is on LD_LIBRARY_PATH.
QString TestLauncherProcess::isolatedCorvex(const QStringList &besideIt, const QByteArray &brokenMainWindowLibrary)
{
    const QString folder = mDir->filePath(QStringLiteral("program"));
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/Corvex");
    // Must be a copy: on Linux applicationDirPath follows a symbolic link to the real program, and
    // the launcher would find the libraries of the build again.
    QFile::copy(corvex, program);
    for (const QString &library : besideIt)
        QFile::link(QStringLiteral(TROVA_BIN_DIR "/") + library, folder + QLatin1Char('/') + library);
    // The default argument is a null array and makes no file. Any other content becomes a file
    // with the library's name that the linker cannot load.
    if (!brokenMainWindowLibrary.isNull()) {
        QFile broken(folder + QStringLiteral("/libTROVA_WIN.so"));
        broken.open(QIODevice::WriteOnly);
        broken.write(brokenMainWindowLibrary);
    }
    return program;
}

// Help wins wherever it stands among the arguments: before "-c", which alone would be refused with
// code 1, and after a project name.
void TestLauncherProcess::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("--help then more") << QStringList{"--help", "-c"};
    QTest::newRow("other argument first") << QStringList{"project.trova", "-h"};
}

void TestLauncherProcess::usage()
{
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    // The whole output is compared, so a changed option text has to be changed here too. The
    // program is named by the path it was started with.
    QCOMPARE(result.out, QStringLiteral("Usage: %1 [OPTIONS]\n\nOptions:\n"
                                        "  -c, --console    Run with a console window for log output\n"
                                        "      --attach     Attach to the parent terminal (Windows only)\n"
                                        "      --single     Run a single simulation pass and exit\n"
                                        "  -h, --help       Show this help message and exit\n")
                             .arg(corvex));
    // Help must end the process before a log is opened.
    QVERIFY(!QFile::exists(logFilePath()));
}

void TestLauncherProcess::consoleIsRefused()
{
    for (const QString &option : {QStringLiteral("-c"), QStringLiteral("--console")}) {
        const Run result = run({option});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QLatin1String("TROVA DUDA does not support the legacy Corvex console kernel.")),
                 qPrintable(result.err));
        // The refusal returns before main makes a launcher, so it is seen on standard error only.
        QVERIFY(result.log.isEmpty());
    }
}

void TestLauncherProcess::exitCodes_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("logged");

    // Only the first row shows a window. In the others the launcher has to end by itself with code
    // 1, since no window is there to be closed.
    QTest::newRow("normal run") << "normal" << 0 << "TROVA_WIN: main window shown maximized";
    QTest::newRow("factory returns no window")
        << "null" << 1 << "[warning] [ThreadId:";
    QTest::newRow("library missing") << "missing" << 1 << "Library file not found at:";
    // Here the file exists but cannot be loaded, so the log must hold the loader's own error text
    // and not the "not found" message.
    QTest::newRow("library not loadable") << "broken" << 1 << "Error string:";
}

void TestLauncherProcess::exitCodes()
{
    QFETCH(QString, situation);
    QFETCH(int, exitCode);
    QFETCH(QString, logged);

    QString program = corvex;
    QStringList environment;
    if (situation == QLatin1String("null"))
        environment << QStringLiteral("TROVA_WIN_FACTORY_RESULT=null");
    else if (situation == QLatin1String("missing"))
        program = isolatedCorvex({});
    else if (situation == QLatin1String("broken"))
        program = isolatedCorvex({}, QByteArray("not a library"));

    const Run result = run({}, environment, program);
    // A failed start must be an ordered exit, not a crash that happens to give the same number.
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.log.contains(logged), qPrintable(result.log));
    if (situation == QLatin1String("broken"))
        QVERIFY(result.log.contains(QLatin1String("Failed to load library:")));
}

void TestLauncherProcess::firstLogRecord()
{
    const Run result = run({});
    QCOMPARE(result.exitCode, 0);
    // Cut at the line feed, so the carriage return of the CR LF ending stays in the line, and the
    // pattern below asks for it.
    const QString first = result.log.section(QLatin1Char('\n'), 0, 0);
    const QRegularExpression record(
        QStringLiteral(R"(^\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] \[info\] \[ThreadId:\d+\] )"
                       R"(\[Launcher\.cpp:\d+ Launcher::initLogger\] spdlog start logging now\r$)"));
    QVERIFY2(record.match(first).hasMatch(), qPrintable(first));
    QVERIFY(result.log.contains(QLatin1String("TROVA_WIN: online interface started")));

    // The path follows from the two names the launcher gives to QSettings: the folder Mervale and
    // the file Corvex.conf below XDG_CONFIG_HOME.
    const QSettings settings(mDir->filePath(QStringLiteral("config/Mervale/Corvex.conf")), QSettings::IniFormat);
    QVERIFY(settings.value(QStringLiteral("monitorScale")).toDouble() > 0.0);
}

void TestLauncherProcess::factoryChoice_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("logged");
    // The line ending belongs to the expected text. Without it the row would also match
    // "classFactoryWithArgv".
    QTest::newRow("no arguments") << QStringList() << "TROVA_WIN: classFactory\r\n";
    QTest::newRow("an argument Qt leaves")
        << QStringList{"--attach"} << QStringLiteral("classFactoryWithArgv argc=2 args=%1 --attach").arg(corvex);
    QTest::newRow("--single passes on")
        << QStringList{"--single"} << QStringLiteral("classFactoryWithArgv argc=2 args=%1 --single").arg(corvex);
    QTest::newRow("wrong case is no option")
        << QStringList{"--Help"} << QStringLiteral("classFactoryWithArgv argc=2 args=%1 --Help").arg(corvex);
    // QApplication removes the options it knows from the argument list, so of three arguments only
    // the program name is left and the plain factory is used.
    QTest::newRow("only options Qt takes") << QStringList{"-style", "fusion"} << "TROVA_WIN: classFactory\r\n";
}

void TestLauncherProcess::factoryChoice()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, logged);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.log.contains(logged), qPrintable(result.log));
}

void TestLauncherProcess::distributedRun_data()
{
    QTest::addColumn<bool>("libraryPresent");
    QTest::addColumn<QString>("logged");
    QTest::newRow("library present") << true << "TrovaCluster: distributed run started";
    QTest::newRow("library missing") << false << "Library file not found at:";
}

void TestLauncherProcess::distributedRun()
{
    QFETCH(bool, libraryPresent);
    QFETCH(QString, logged);

    // Written to the path that launcherEnvironment puts into TROVA_CONFIG_FILE, so it must be
    // closed before the launcher starts.
    QFile config(mDir->filePath(QStringLiteral("trova_config.json")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(R"({"__distributed": true, "__language": "zh_CN"})");
    config.close();

    // The main-window library is there in both rows, so only the cluster library makes the
    // difference.
    QStringList beside{QStringLiteral("libTROVA_WIN.so")};
    if (libraryPresent)
        beside << QStringLiteral("libTrovaCluster.so");
    const Run result = run({}, {}, isolatedCorvex(beside));
    // A distributed run that cannot start is logged but does not change the exit code.
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.log.contains(logged), qPrintable(result.log));
    QVERIFY(result.log.contains(QLatin1String("TROVA_WIN: main window shown maximized")));
}

void TestLauncherProcess::unwritableLogFolder()
{
    QFile blocker(mDir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The log path leads through a plain file, so it cannot be opened. The launcher must say so on
    // standard error and still run to a normal end.
    const Run result = run({}, {QStringLiteral("TROVA_LOG_DIR=") + blocker.fileName()});
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains(QLatin1String("cannot open the log file")), qPrintable(result.err));
    QVERIFY(!result.err.contains(QLatin1String("CRASH DETECTED")));
}

void TestLauncherProcess::unusableConfiguration_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo" << "it is a named pipe (FIFO), not a regular file";
    QTest::newRow("endless device") << "device" << "it is a character device, not a regular file";
    // The limit is 4 * 1024 * 1024 = 4194304 bytes. The test pads with 4 << 20 characters, the
    // same number, and the JSON around them takes the file over it.
    QTest::newRow("too large") << "large" << "it is larger than 4194304 bytes";
}

// A named pipe would hang the launcher before its first log line, a device
// or a huge file would take its memory and time: the configuration is read
// only from a regular file of a few MB, and otherwise ignored with a warning.
void TestLauncherProcess::unusableConfiguration()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString config = mDir->filePath(QStringLiteral("trova_config.json"));
    if (kind == QLatin1String("fifo")) {
        // Opening a pipe for reading normally waits for a writer, and this one has none.
        QCOMPARE(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), config));
    } else {
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Apart from its size this is a valid configuration that asks for a distributed run, so a
        // launcher that read it after all would give itself away by a TrovaCluster line in the
        // log.
        file.write(R"({"__distributed": true, "padding": ")" + QByteArray(4 << 20, 'x') + "\"}");
    }

    const Run result = run({});
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    const QString warning =
        QStringLiteral("TrovaSupport: cannot read the configuration file %1: %2; it is ignored").arg(config, reason);
    QVERIFY2(result.log.contains(warning), qPrintable(result.log));
    QVERIFY(result.log.contains(QLatin1String("TROVA_WIN: main window shown maximized")));
    QVERIFY(!result.log.contains(QLatin1String("TrovaCluster")));
}

void TestLauncherProcess::terminalInterruptEndsNormally_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("terminal closed") << int(SIGHUP);
}

// Started by hand and not through run(): the window gets no closing time, so only the signal can
// end the launcher.
void TestLauncherProcess::terminalInterruptEndsNormally()
{
    QFETCH(int, signalNumber);

    // --attach needs a terminal on standard error: start the launcher on a
    // pseudo-terminal of its own.
    QByteArrayList environment;
    // The strings are made before the fork, which leaves the child little to do before it becomes
    // the launcher.
    for (const QString &entry : launcherEnvironment().toStringList())
        environment.append(entry.toLocal8Bit());
    int terminal = -1;
    // In the child, standard input, output and error are now the new terminal; the parent holds
    // the other end in terminal.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    QVERIFY(child >= 0);
    if (child == 0) {
        // Taken by reference because putenv keeps the pointer it is given and does not copy: the
        // bytes must stay in place until execl.
        for (QByteArray &entry : environment)
            putenv(entry.data());
        const QByteArray program = corvex.toLocal8Bit();
        // The path is given twice, as the file to run and as the program name. The end mark needs
        // the cast because execl takes a variable number of arguments.
        execl(program.constData(), program.constData(), "--attach", static_cast<char *>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers of the test
        // process, of which the child is a copy.
        _exit(127);
    }

    // A signal sent earlier could arrive before the launcher has set up its handling.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("TROVA_WIN: main window shown")), 30000);
    ::kill(child, signalNumber);

    int status = 0;
    // With WNOHANG waitpid gives 0 while the child runs; once it has ended, the call gives its
    // process id and fills status.
    for (int i = 0; i < 300 && waitpid(child, &status, WNOHANG) == 0; ++i) {
        char buffer[256];
        // The terminal is read empty, as the launcher would block in a write if its buffer were
        // full. The read fails once the launcher's side is closed.
        while (::read(terminal, buffer, sizeof buffer) > 0) {
        }
        QTest::qWait(50);
    }
    ::close(terminal);
    // False for a process that a signal killed, which is what happens to a launcher that does not
    // handle it.
    QVERIFY2(WIFEXITED(status), "the launcher did not end normally");
    QCOMPARE(WEXITSTATUS(status), 0);
    QTRY_VERIFY(logText().contains(QLatin1String("TROVA_WIN: main window closed")));
}

// SIGTERM (what a desktop session sends at logout) ends the application as
// Ctrl+C does, also without --attach: the shutdown runs and is logged.
void TestLauncherProcess::terminationEndsNormally()
{
    // Started here and not by run(), which would set a closing time and wait for the end.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(launcherEnvironment());
    process.setProcessEnvironment(env);
    process.start(corvex, QStringList());
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("TROVA_WIN: workbench opened")), 30000);

    // On Unix this sends SIGTERM.
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString log = logText();
    QVERIFY2(log.contains(QLatin1String("Corvex: SIGTERM received; ending the application")), qPrintable(log));
    QVERIFY(log.contains(QLatin1String("TROVA_WIN: main window closed")));
    // The workbench's teardown, which deletes the host window, is the last.
    QVERIFY(log.endsWith(QLatin1String("TROVA DUDA shutdown: project service complete\r\n")));
}

// SIGTERM in the middle of a run of the heaviest traffic a file may ask
// for (every input of a grid at 100,000 vehicles an hour) ends the process
// about as fast as with no run: well within 2 s more.
void TestLauncherProcess::terminationDuringARun()
{
    const QString network = mDir->filePath(QStringLiteral("busy.trova"));
    QCOMPARE(QProcess::execute(QStringLiteral(TROVA_BIN_DIR "/trova-sample-net"),
                               {"--flow", "100000", "--plan", "grid", network}),
             0);
    // Starts the launcher on the busy network, waits until mark is in its log and gives the
    // milliseconds from SIGTERM to its end. Any failure on the way, including an exit code other
    // than 0, gives -1.
    const auto endingTime = [&](const QString &name, const QString &startRun, const QString &mark) -> qint64 {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(launcherEnvironment());
        // Each call has its own log folder, so the mark of one process cannot be taken for that of
        // the other.
        const QString log = mDir->filePath(name);
        env.insert(QStringLiteral("TROVA_LOG_DIR"), log);
        if (!startRun.isEmpty())
            env.insert(QStringLiteral("TROVA_WIN_START_RUN"), startRun);
        process.setProcessEnvironment(env);
        process.start(corvex, {network});
        const auto logged = [&log] {
            QFile file(log + QStringLiteral("/spdlogs/logfile"));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        if (!process.waitForStarted() || !QTest::qWaitFor([&] { return logged().contains(mark); }, 30000))
            return -1;
        // Lets the process work for a while first, so that the signal meets a run that is well
        // under way and not one just starting.
        QTest::qWait(2000);
        QElapsedTimer clock;
        clock.start();
        process.terminate();
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode())
            return -1;
        return clock.elapsed();
    };
    // Measured on the same network without a run, so that the speed of the machine and the loading
    // of the file do not count against the run.
    const qint64 idle = endingTime(QStringLiteral("idle"), QString(), QStringLiteral("TROVA_WIN: opened"));
    const qint64 running =
        endingTime(QStringLiteral("running"), QStringLiteral("1000"), QStringLiteral("TROVA_WIN: preview run 1 started"));
    qInfo("SIGTERM ended the process in %lld ms during a run, %lld ms without one", running, idle);
    // Has to come before the comparison: a failed run gives -1, and -1 is below any idle time plus
    // 2000. With 300 ms idle, the run must end in less than 2300 ms.
    QVERIFY(idle >= 0 && running >= 0);
    QVERIFY2(running < idle + 2000, qPrintable(QStringLiteral("%1 ms against %2 ms").arg(running).arg(idle)));
}

void TestLauncherProcess::crashReport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reportLine");
    QTest::addColumn<int>("signalNumber");

    QTest::newRow("write through null")
        << "write" << "CRASH DETECTED: signal 11 (SIGSEGV (Segmentation fault))\n"
                      "  Write access at 0x0000000000000000\n" << SIGSEGV;
    // The address in the report is the one the faulty access used, here 16 bytes above null.
    QTest::newRow("read unmapped")
        << "read" << "CRASH DETECTED: signal 11 (SIGSEGV (Segmentation fault))\n"
                     "  Read access at 0x0000000000000010\n" << SIGSEGV;
    QTest::newRow("abort") << "abort" << "CRASH DETECTED: signal 6 (SIGABRT (Abort))\n" << SIGABRT;
    QTest::newRow("divide by zero") << "fpe" << "CRASH DETECTED: signal 8 (SIGFPE  (FP exception))\n" << SIGFPE;
    QTest::newRow("illegal instruction")
        << "ill" << "CRASH DETECTED: signal 4 (SIGILL  (Illegal instruction))\n" << SIGILL;
    QTest::newRow("bus error") << "bus" << "CRASH DETECTED: signal 7 (SIGBUS  (Bus error))\n" << SIGBUS;
    // No access line is expected here, because the address depends on where the stack ends.
    QTest::newRow("stack overflow")
        << "overflow" << "CRASH DETECTED: signal 11 (SIGSEGV (Segmentation fault))\n" << SIGSEGV;
    // An exception nobody catches ends in abort, so the signal is SIGABRT, but the report must
    // name the exception.
    QTest::newRow("uncaught exception")
        << "exception" << "CRASH DETECTED: uncaught C++ exception (std::runtime_error: stand-in failure)\n"
        << SIGABRT;
}

void TestLauncherProcess::crashReport()
{
    QFETCH(QString, kind);
    QFETCH(QString, reportLine);
    QFETCH(int, signalNumber);

    const Run result = run({}, {QStringLiteral("TROVA_WIN_CRASH=") + kind});
    QCOMPARE(result.exitStatus, QProcess::CrashExit);
    // For a process killed by a signal, QProcess on Unix gives the signal's number as exit code.
    // The launcher must therefore die of the original signal after the report.
    QCOMPARE(result.exitCode, signalNumber);

    const QString separator = QStringLiteral("\n%1\n").arg(QString(71, QLatin1Char('=')));
    // Header and footer are as wide as the separator: 26 signs, 19 characters of text and 26 signs
    // make 71.
    const QString header = QStringLiteral("\n%1 Start stack trace %1\n").arg(QString(26, QLatin1Char('=')));
    const QString footer = QStringLiteral("%1  End  stack trace %1\n").arg(QString(26, QLatin1Char('=')));
    QVERIFY2(result.err.contains(separator + reportLine), qPrintable(result.err));
    // An uncaught exception also raises SIGABRT, which must not add a second report.
    QCOMPARE(result.err.count(QLatin1String("CRASH DETECTED")), 1);
    QVERIFY(result.err.contains(header));
    QVERIFY(result.err.endsWith(footer));

    // What lies between header and footer: one line for each stack frame.
    const QString trace = result.err.section(header, 1).section(footer, 0, 0);
    const QStringList frames = trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A frame has a number, a 16-digit address and a name, then either a source file with its
    // line, a library, or nothing.
    const QRegularExpression frame(QStringLiteral(R"(^#\d{1,2} +0x[0-9a-f]{16} in .+ \(\)( at .+:\d+| from .+)?$)"));
    for (const QString &line : frames)
        QVERIFY2(frame.match(line).hasMatch(), qPrintable(line));
    // The trace must reach the code that caused the crash, with its source file resolved.
    QVERIFY2(trace.contains(QLatin1String("CrashTrigger.cpp:")), qPrintable(trace));
    if (kind == QLatin1String("overflow")) {
        // Endless recursion has far more frames than a report can hold. The trace stops at 64,
        // numbered from 0 to 63.
        QCOMPARE(frames.size(), 64);
        QVERIFY(frames.last().startsWith(QLatin1String("#63 0x")));
    }
}

void TestLauncherProcess::processAndItsAllocator_data()
{
    // An empty setting leaves the variable out altogether, which is not the same as setting it to
    // "0".
    QTest::addColumn<QString>("largePagesSetting");
    QTest::addColumn<bool>("largePages");
    QTest::newRow("by default") << QString() << true;
    QTest::newRow("switched off by the user") << QStringLiteral("0") << false;
}

// The launcher's process allocates with the product's allocator, linked
// ahead of the C library's, in large pages unless the user's environment
// switches them off, and is what ps, top and pgrep know by its name with
// the arguments it was given.
void TestLauncherProcess::processAndItsAllocator()
{
    QFETCH(QString, largePagesSetting);
    QFETCH(bool, largePages);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(launcherEnvironment());
    // Otherwise a value from the tester's own environment would decide the default row.
    env.remove(QStringLiteral("MIMALLOC_LARGE_OS_PAGES"));
    if (!largePagesSetting.isEmpty())
        env.insert(QStringLiteral("MIMALLOC_LARGE_OS_PAGES"), largePagesSetting);
    process.setProcessEnvironment(env);
    process.start(corvex, QStringList());
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("TROVA_WIN: workbench opened")), 30000);
    const QString pid = QString::number(process.processId());
    // Reads from /proc, so the launcher must still be running; a file that cannot be opened gives
    // an empty array.
    const auto procFile = [&pid](const char *name) {
        QFile file(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto output = [](const QString &program, const QStringList &arguments) {
        QProcess tool;
        tool.start(program, arguments);
        tool.waitForFinished(30000);
        return QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
#ifdef TROVA_PRODUCT_ALLOCATOR
    QVERIFY(procFile("maps").contains("/libmimalloc.so"));
    // Large pages are asked for by advice on the mapping; the kernel may
    // still decline them.
    if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"))) {
        // The flag "hg" in smaps marks a mapping for which huge pages were advised. The pattern is
        // tried on each line, as every mapping has its own VmFlags line.
        const QRegularExpression advised(QStringLiteral(R"(^VmFlags:.* hg\b)"), QRegularExpression::MultilineOption);
        QCOMPARE(advised.match(QString::fromLatin1(procFile("smaps"))).hasMatch(), largePages);
    }
#else
    Q_UNUSED(largePages)
#endif
    QCOMPARE(procFile("comm"), QByteArray("Corvex\n"));
    // The kernel ends each argument with a NUL, so a launcher started without arguments shows its
    // path and one NUL.
    QCOMPARE(procFile("cmdline"), corvex.toUtf8() + '\0');
    // The equals sign after comm gives the column an empty heading, so ps prints the name alone.
    QCOMPARE(output(QStringLiteral("ps"), {"-o", "comm=", "-p", pid}), QStringList{"Corvex"});
    // Other launchers may be running on the machine, so the id has to be among the results and
    // need not be the only one.
    QVERIFY(output(QStringLiteral("pgrep"), {"-x", "Corvex"}).contains(pid));

    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
}

// The test process itself needs no display, only an event loop for QProcess and the timed waits.
QTEST_GUILESS_MAIN(TestLauncherProcess)
#include "tst_launcherprocess.moc"
