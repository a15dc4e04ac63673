#include "DemoFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <future>
#include <vector>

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
    // However long a busy machine keeps it: the test's limit bounds the wait.
    while (!output.contains("stopped at ") && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(1000);
        output += child.readAllStandardOutput();
    }
    if (output.contains("stopped at "))
        child.kill();
    child.waitForFinished(-1);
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
// the package has dropped since, and a file of the user's. Made on any
// thread: what it finds wrong goes to `faults`.
struct Installation : DemoFixture
{
    Installation()
        : DemoFixture(ForChildren{})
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
                faults << QStringLiteral("%1: %2 is not as expected").arg(when, it.key());
                ++count;
            }
        }
        for (auto it = found.begin(); exact && it != found.end(); ++it) {
            if (!expected.contains(it.key())) {
                faults << QStringLiteral("%1: %2 should not be there").arg(when, it.key());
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
            faults << QStringLiteral("the start after the recovery failed");
            ++count;
        }
        QMap<QString, QByteArray> expected{{"mine.trova", earlier.value("mine.trova")}};
        for (const TrovaAutoDemoCatalogEntry &entry : demoCatalog().entries)
            expected.insert(entry.fileName, "6644 " + read(demoResourcePath(entry)));
        count += lost(expected, QStringLiteral("after the next start"), false);
        if (QFileInfo::exists(demoFile(dropped.first())) || QFileInfo::exists(stage())) {
            faults << QStringLiteral("the dropped demo or the stage is left");
            ++count;
        }
        return count;
    }

    const QStringList dropped{"T型交叉口.trova"};
    QMap<QString, QByteArray> earlier;
    mutable QStringList faults;
};

// The upgrade killed at one of its steps, and the starts after it.
struct UpgradeOutcome
{
    // Whether the upgrade had that step; if not, how its run ended.
    bool stopped = false;
    bool committed = false;
    ChildRun run;
    int lost = 0;
    QStringList faults;
};

UpgradeOutcome interruptUpgradeAt(int step)
{
    UpgradeOutcome outcome;
    Installation installation;
    outcome.run = runChild(installation.runtime.path(), QString::number(step));
    if (outcome.run.stoppedAt.isEmpty())
        return outcome;
    outcome.stopped = true;
    outcome.committed = outcome.run.steps.contains(QStringLiteral("record committed"));
    outcome.lost = installation.recover(outcome.committed);
    outcome.faults = installation.faults;
    return outcome;
}

// The upgrade killed at one of its steps before its roll-back record was
// committed, the roll-back at the next start killed at one of its own, and
// the starts after that, in a fresh installation.
struct RollbackOutcome
{
    int upgradeStep = 0;
    int rollbackStep = 0;
    bool stopped = false;
    int lost = 0;
    QStringList faults;
};

RollbackOutcome interruptRollbackAt(int upgradeStep, int rollbackStep)
{
    RollbackOutcome outcome;
    outcome.upgradeStep = upgradeStep;
    outcome.rollbackStep = rollbackStep;
    Installation installation;
    runChild(installation.runtime.path(), QString::number(upgradeStep));
    const ChildRun run = runChild(installation.runtime.path(), QString::number(rollbackStep));
    if (!run.stoppedAt.startsWith(QLatin1String("rolled back")))
        return outcome;
    outcome.stopped = true;
    outcome.lost = installation.recover(false);
    outcome.faults = installation.faults;
    return outcome;
}

// Runs `job` for each of `arguments`, a few at a time (each has its own
// installation and children), and gives the results in the same order.
template<typename Result, typename Argument>
QVector<Result> runSideBySide(Result (*job)(Argument), const QVector<Argument> &arguments)
{
    std::vector<std::future<Result>> running;
    for (const Argument &argument : arguments)
        running.push_back(std::async(std::launch::async, job, argument));
    QVector<Result> results;
    for (std::future<Result> &result : running)
        results << result.get();
    return results;
}

RollbackOutcome interruptRollback(QPair<int, int> steps)
{
    return interruptRollbackAt(steps.first, steps.second);
}

constexpr int AtATime = 4;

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
    QStringList faults;
    int lost = 0;
    // The upgrade's steps, a few at a time, until one is past its last.
    QVector<UpgradeOutcome> upgrades;
    while (upgrades.isEmpty() || upgrades.last().stopped) {
        QVector<int> steps;
        for (int i = 1; i <= AtATime; ++i)
            steps << int(upgrades.size()) + i;
        upgrades += runSideBySide(interruptUpgradeAt, steps);
    }
    int upgradeSteps = 0;
    while (upgrades.at(upgradeSteps).stopped)
        ++upgradeSteps;
    // The run past the last step completes, as do those after it.
    for (int i = upgradeSteps; i < upgrades.size(); ++i) {
        QVERIFY(!upgrades.at(i).stopped);
        QCOMPARE(upgrades.at(i).run.exitCode, 0);
        QVERIFY(upgrades.at(i).run.steps.contains(QStringLiteral("record committed")));
    }
    // The roll-back of each upgrade step before the commit, at each of its
    // steps: a few at a time across the upgrade steps, each walk until its
    // roll-back has no step of that number.
    QMap<int, int> nextRollbackStep;
    for (int i = 0; i < upgradeSteps; ++i) {
        lost += upgrades.at(i).lost;
        faults += upgrades.at(i).faults;
        if (!upgrades.at(i).committed)
            nextRollbackStep.insert(i + 1, 1);
    }
    QMap<int, int> rollbackEnd;
    QVector<RollbackOutcome> rollbacks;
    while (rollbackEnd.size() < nextRollbackStep.size()) {
        QVector<QPair<int, int>> wave;
        while (wave.size() < AtATime) {
            for (auto it = nextRollbackStep.begin(); it != nextRollbackStep.end() && wave.size() < AtATime; ++it) {
                if (!rollbackEnd.contains(it.key()))
                    wave << qMakePair(it.key(), it.value()++);
            }
        }
        for (const RollbackOutcome &outcome : runSideBySide(interruptRollback, wave)) {
            rollbacks << outcome;
            if (!outcome.stopped)
                rollbackEnd.insert(outcome.upgradeStep,
                                   qMin(rollbackEnd.value(outcome.upgradeStep, INT_MAX), outcome.rollbackStep));
        }
    }
    int rollbackSteps = 0;
    for (const RollbackOutcome &outcome : rollbacks) {
        const bool walked = outcome.rollbackStep < rollbackEnd.value(outcome.upgradeStep);
        // A roll-back has its steps from the first to its last.
        QVERIFY(walked == outcome.stopped);
        rollbackSteps += walked ? 1 : 0;
        lost += outcome.lost;
        faults += outcome.faults;
    }
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    qInfo("Demo synchronisation interrupted at %d steps (%d of the upgrade, %d of the roll-back); demos lost: %d",
          upgradeSteps + rollbackSteps, upgradeSteps, rollbackSteps, lost);
    QVERIFY(upgradeSteps >= 20 && rollbackSteps >= 20);
    QCOMPARE(lost, 0);
}

QTEST_GUILESS_MAIN(TestDemoSyncFaults)
#include "tst_demosyncfaults.moc"
