#include "DemoFixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// One start of the start page in a child process, killed (SIGKILL) at the
// step it was told to stop at.
struct ChildRun
{
    QStringList steps;
    QString stoppedAt;
    int exitCode = -1;
};

ChildRun runChild(const QString &runtime, const QString &stopAt)
{
    QProcess child;
    child.start(QStringLiteral(DEMO_SYNC_CHILD), {runtime, stopAt});
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    while (!output.contains("stopped at ") && child.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
        child.waitForReadyRead(1000);
        output += child.readAllStandardOutput();
    }
    if (output.contains("stopped at "))
        child.kill();
    child.waitForFinished(60000);
    output += child.readAllStandardOutput();
    ChildRun run;
    if (child.exitStatus() == QProcess::NormalExit)
        run.exitCode = child.exitCode();
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("step ")))
            run.steps << line.mid(5);
        else if (line.startsWith(QLatin1String("stopped at ")))
            run.stoppedAt = line.mid(11);
    }
    return run;
}

// A runtime directory whose demo directory an earlier package left: four
// of today's five demos (one of them readable by its owner only), a demo
// the package has dropped since, and a file of the user's.
struct Installation : DemoFixture
{
    Installation()
    {
        write(record(), QJsonDocument(QJsonObject{{"version", 1},
                                                  {"digest", QString(64, QLatin1Char('0'))},
                                                  {"files", QJsonArray::fromStringList(kDemoFileNames + dropped)}})
                            .toJson(QJsonDocument::Compact));
        for (const QString &name : kDemoFileNames.mid(0, 3) + QStringList{"高速.trova"} + dropped)
            write(demoFile(name), "earlier " + name.toUtf8());
        QFile::setPermissions(demoFile("高速.trova"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        write(demoFile("mine.trova"), "the user's");
        earlier = demoTree();
    }

    // The demo directory but for the temporary file of an unfinished save.
    QMap<QString, QByteArray> demoTree() const
    {
        QMap<QString, QByteArray> entries = tree(demos());
        for (const QString &name : entries.keys()) {
            if (name.startsWith(QLatin1String(".trova-auto-demo-state.json.")))
                entries.remove(name);
        }
        return entries;
    }

    // The files that are not as expected, each said once; with `exact`,
    // files that should not be there count too.
    int lost(const QMap<QString, QByteArray> &expected, const QString &when, bool exact) const
    {
        const QMap<QString, QByteArray> found = demoTree();
        int count = 0;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (found.value(it.key()) != it.value()) {
                qWarning("%s: %s is not as expected", qPrintable(when), qPrintable(it.key()));
                ++count;
            }
        }
        for (auto it = found.begin(); exact && it != found.end(); ++it) {
            if (!expected.contains(it.key())) {
                qWarning("%s: %s should not be there", qPrintable(when), qPrintable(it.key()));
                ++count;
            }
        }
        return count;
    }

    // The next starts: one stopped right after it cleared away the
    // interrupted run, then one to the end. The demo files lost on the way.
    int recover(bool committed) const
    {
        int count = 0;
        const ChildRun recovering = runChild(runtime.path(), QStringLiteral("recovered"));
        if (!recovering.stoppedAt.isEmpty() && !committed)
            count += lost(earlier, QStringLiteral("after the roll-back"), true);
        const ChildRun last = runChild(runtime.path(), QStringLiteral("never"));
        if (last.exitCode != 0) {
            qWarning("the start after the recovery failed");
            ++count;
        }
        QMap<QString, QByteArray> expected{{"mine.trova", earlier.value("mine.trova")}};
        for (const TrovaAutoDemoCatalogEntry &entry : demoCatalog().entries)
            expected.insert(entry.fileName, "6644 " + read(demoResourcePath(entry)));
        count += lost(expected, QStringLiteral("after the next start"), false);
        if (QFileInfo::exists(demoFile(dropped.first())) || QFileInfo::exists(stage())) {
            qWarning("the dropped demo or the stage is left");
            ++count;
        }
        return count;
    }

    const QStringList dropped{"T型交叉口.trova"};
    QMap<QString, QByteArray> earlier;
};

} // namespace

class TestDemoSyncFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedAtEveryStep();

private:
    QTemporaryDir mLogs;
};

void TestDemoSyncFaults::initTestCase()
{
    QVERIFY(mLogs.isValid());
    qputenv("TROVA_LOG_DIR", mLogs.path().toLocal8Bit());
}

// An upgrade of the demos killed at each of its steps, and the roll-back at
// the next start killed at each of its own: the start after that finds every
// file as it was or as the new package has it, and the next one completes.
void TestDemoSyncFaults::killedAtEveryStep()
{
    int upgradeSteps = 0;
    int rollbackSteps = 0;
    int lost = 0;
    for (int step = 1;; ++step) {
        Installation installation;
        const ChildRun first = runChild(installation.runtime.path(), QString::number(step));
        if (first.stoppedAt.isEmpty()) {
            QCOMPARE(first.exitCode, 0);
            QVERIFY(first.steps.contains(QStringLiteral("record committed")));
            break;
        }
        ++upgradeSteps;
        const bool committed = first.steps.contains(QStringLiteral("record committed"));
        lost += installation.recover(committed);
        for (int rollbackStep = 1; !committed; ++rollbackStep) {
            Installation again;
            runChild(again.runtime.path(), QString::number(step));
            const ChildRun second = runChild(again.runtime.path(), QString::number(rollbackStep));
            if (!second.stoppedAt.startsWith(QLatin1String("rolled back")))
                break;
            ++rollbackSteps;
            lost += again.recover(false);
        }
    }
    qInfo("Demo synchronisation interrupted at %d steps (%d of the upgrade, %d of the roll-back); demos lost: %d",
          upgradeSteps + rollbackSteps, upgradeSteps, rollbackSteps, lost);
    QVERIFY(upgradeSteps >= 20 && rollbackSteps >= 20);
    QCOMPARE(lost, 0);
}

QTEST_GUILESS_MAIN(TestDemoSyncFaults)
#include "tst_demosyncfaults.moc"
