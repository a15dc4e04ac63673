/*
 * Starts, paces, shows and ends simulation runs, and applies a scene's signal plans. Commands, the
 * Simulation menu, scripts and the test switch all come through startCommand or speedCommand, so
 * the same checks hold for each. A started run is followed by showTraffic, which draws new frames
 * and notices the end, whether the run stopped by itself or reached its duration. Both ways of
 * ending go through endTraffic, which schedules the result, drops the scene's signal plans and
 * clears the view. The result is written later from the event loop, or at the latest when the next
 * run starts.
 */
#include "HostMainWindow.h"

#include "HostSceneRun.h"
#include "RoadNetworkScene.h"
#include "SimulationRunner.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

using namespace TrovaAutoHostProtocol;

namespace {

// The speeds the workbench offers, and so the Simulation menu.
const int Multipliers[] = {1, 2, 5, 10, 20, 50, 100, 1000};

} // namespace

void HostMainWindow::registerRunCommands()
{
    mCommands.add(Command::SimPreviewStart, [this](const QVariantMap &p) { return startCommand(p, false); });
    mCommands.add(Command::SimLiveStart, [this](const QVariantMap &p) { return startCommand(p, true); });
    mCommands.add(Command::SimStart, [this](const QVariantMap &p) {
        // Only the live mode word starts a live run; a missing or different mode gives a preview.
        return startCommand(p, p.value(QLatin1String(Payload::Mode)).toString() == QLatin1String(RunMode::Live));
    });
    mCommands.add(Command::SimPreviewPause, [this](const QVariantMap &) { return pauseCommand(true); });
    mCommands.add(Command::SimPreviewResume, [this](const QVariantMap &) { return pauseCommand(false); });
    // This command toggles, while the preview pause and resume commands above set a fixed state
    // and can be repeated without effect on it.
    mCommands.add(Command::SimPause, [this](const QVariantMap &) { return pauseCommand(!mSimulation.paused()); });
    mCommands.add(Command::SimPreviewSpeed, [this](const QVariantMap &p) { return speedCommand(p); });
    mCommands.add(Command::SimStop, [this](const QVariantMap &) { return stopCommand(); });
    mCommands.add(Command::SimOutput, [this](const QVariantMap &) { return outputCommand(); });
    mCommands.add(Command::ResultFinalize, [this](const QVariantMap &p) { return finalizeCommand(p); });
    mCommands.add(Command::SceneSignalApply, [this](const QVariantMap &p) { return sceneSignalsCommand(p, true); });
    mCommands.add(Command::SceneSignalRestoreNetwork,
                  [this](const QVariantMap &p) { return sceneSignalsCommand(p, false); });
}

// The run actions are wired with the others (HostMainWindowActions.cpp);
// the Simulation menu adds the speeds.
void HostMainWindow::buildRunMenu()
{
    QMenu *speed = mParts->menu(HostWindowParts::Menu::Simu)->addMenu(QStringLiteral("仿真倍速"));
    auto *speeds = new QActionGroup(speed);
    for (int multiplier : Multipliers) {
        // The entry text is also the key by which speedCommand finds the action to check, so both
        // places must build it in the same way.
        QAction *action = speed->addAction(QStringLiteral("%1 倍").arg(multiplier), this, [this, multiplier] {
            runFromMenu(speedCommand({{QLatin1String(Payload::Multiplier), multiplier}}), QStringLiteral("仿真倍速"));
        });
        action->setCheckable(true);
        action->setChecked(multiplier == mSimulation.multiplier());
        speeds->addAction(action);
        mSpeedActions.append(action);
    }
}

// Scripts get a preview with an empty payload, so the speed stays as set. Their overrides are the
// starting point of the run options, but startCommand replaces the scene, the scene id and the
// output.
QVariantMap HostMainWindow::startScriptRun(const HostRunOptions &overrides)
{
    return startCommand({}, false, overrides);
}

QVariantMap HostMainWindow::setRunSpeed(int multiplier)
{
    return speedCommand({{QLatin1String(Payload::Multiplier), multiplier}});
}

void HostMainWindow::runFromMenu(const QVariantMap &answer, const QString &title)
{
    // Success stays silent, as the user sees the effect in the window; only a refusal opens a
    // dialog.
    if (!answer.value(QLatin1String(Answer::Success)).toBool())
        QMessageBox::warning(this, title, answer.value(QLatin1String(Answer::Message)).toString());
}

// A run of the selected scene with the network's own traffic: each ego
// route the payload assigns gets its vehicle under test, and a fragment
// scene's pedestrian routes walk. A preview runs at the payload's speed,
// when it gives one.
QVariantMap HostMainWindow::startCommand(const QVariantMap &payload, bool live, const HostRunOptions &overrides)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (mSimulation.active())
        return fail(QStringLiteral("仿真已在运行，请先停止当前仿真。"));
    // The plan is built before anything is changed, so a bad scene or ego assignment leaves speed,
    // pending result and window as they were.
    const HostSceneRun::Plan plan =
        HostSceneRun::build(mNet, payload.value(QLatin1String(Payload::SelectedSceneId)).toString(),
                            payload.value(QLatin1String(Payload::EgoAssignments)).toList());
    if (!plan.error.isEmpty())
        return fail(QStringLiteral("仿真未启动：%1").arg(plan.error));
    const QVariant speed = payload.value(QLatin1String(Payload::SimulationMultiplier));
    // A live run ignores the payload's speed. For a preview the check is left to speedCommand,
    // whose refusal is returned as the answer to the start.
    if (!live && speed.isValid()) {
        const QVariantMap answer = speedCommand({{QLatin1String(Payload::Multiplier), speed}});
        if (!answer.value(QLatin1String(Answer::Success)).toBool())
            return answer;
    }
    // The last run's result is written before the next one begins.
    if (mSimulation.resultPending())
        mSimulation.writeResult(mNet.filePath());
    // Copied so that fields not set below keep the caller's values.
    HostRunOptions options = overrides;
    options.scene = plan.scene;
    options.output = HostResultOutput::fromPayload(payload.value(QLatin1String(Payload::ResultOutputConfig)).toMap());
    for (const TROVA_NET::RoadExternalEgo &ego : mNet.externalEgos())
        options.egoVehicleNames.insert(ego.id, ego.name);
    options.sceneId =
        TrovaAutoProtocolKeys::fragmentSceneId(payload.value(QLatin1String(Payload::SelectedSceneId)).toString());
    const QString error =
        mSimulation.start(mNet, live, plan.scene.name, mSessionToken, options, mNetInterfaces.get());
    if (!error.isEmpty())
        return fail(QStringLiteral("仿真未启动：%1").arg(error));
    // Must follow a successful start, because the run id uses the generation of the new run:
    // session 7 and generation 3 give "run-7-3". The step is handed over in seconds, so 100 ms
    // becomes 0.1.
    mEgos->beginRun(manualDriveRun(), QStringLiteral("run-%1-%2").arg(mSessionToken).arg(mSimulation.generation()),
                    plan.scene.name, mSimulation.stepMs() / 1000.0, plan.outsideEgos, mNet.externalEgos());
    qInfo("TROVA_WIN: %s run %llu started", live ? "live" : "preview",
          static_cast<unsigned long long>(mSimulation.generation()));
    // No frame has -1 steps, so even a first frame with 0 steps counts as new. The direct call
    // shows it without waiting for the timer.
    mShownSteps = -1;
    mTrafficTimer.start();
    showTraffic();
    return HostCommandTable::answer(true, live ? QStringLiteral("实车仿真已启动。") : QStringLiteral("虚拟仿真已启动。"),
                                    mSimulation.runState());
}

// The test switch TROVA_WIN_START_RUN=<multiplier>: a preview run of the
// network starts as soon as it is open, so that a test can end the process
// in the middle of one.
void HostMainWindow::startRunForTests()
{
    bool ok = false;
    // ok is false when the variable is unset or not an integer, and then nothing starts. A number
    // outside the range, such as 0, is refused by speedCommand and only logged, as a dialog would
    // hold up a test.
    const int multiplier = qEnvironmentVariableIntValue("TROVA_WIN_START_RUN", &ok);
    if (!ok)
        return;
    const QVariantMap answer = startCommand({{QLatin1String(Payload::SimulationMultiplier), multiplier}}, false);
    if (!answer.value(QLatin1String(Answer::Success)).toBool())
        qWarning("TROVA_WIN: %s", qUtf8Printable(answer.value(QLatin1String(Answer::Message)).toString()));
}

QVariantMap HostMainWindow::pauseCommand(bool pause)
{
    // Pausing a paused run is no error: the state is simply set again. Live runs are refused, so
    // only a preview can ever be paused from here.
    if (!mSimulation.active())
        return fail(QStringLiteral("当前没有正在运行的仿真。"));
    if (mSimulation.live())
        return fail(QStringLiteral("实车仿真不支持暂停。"));
    mSimulation.setPaused(pause);
    return HostCommandTable::answer(true, pause ? QStringLiteral("仿真已暂停。") : QStringLiteral("仿真已继续。"),
                                    mSimulation.runState());
}

QVariantMap HostMainWindow::speedCommand(const QVariantMap &payload)
{
    const QVariant value = payload.value(QLatin1String(Payload::Multiplier));
    bool isNumber = false;
    const int multiplier = value.toInt(&isNumber);
    // A value out of range is refused instead of being adjusted: 2000 differs from its clamped
    // value, so the speed in force stays.
    if (!isNumber || multiplier != TROVA_MODEL::SimulationRunner::clampedMultiplier(multiplier))
        return fail(QStringLiteral("仿真倍速无效：%1；倍速为 1 到 1000 的整数。").arg(value.toString()));
    if (mSimulation.active() && mSimulation.live())
        return fail(QStringLiteral("实车仿真固定为 1 倍。"));
    mSimulation.setMultiplier(multiplier);
    // Keeps the menu in step with speeds set by command or payload. A speed the menu lacks, such
    // as 7, leaves no entry checked. setChecked does not emit triggered, so the menu's handler is
    // not called again.
    for (QAction *action : qAsConst(mSpeedActions))
        action->setChecked(action->text() == QStringLiteral("%1 倍").arg(multiplier));
    return HostCommandTable::answer(true, QStringLiteral("仿真倍速：%1 倍。").arg(multiplier), mSimulation.runState());
}

// The run ends with its result, and the network's own signal plans are in
// force again.
QVariantMap HostMainWindow::stopCommand()
{
    // Stopping without a run counts as success, so callers may stop without asking first.
    if (!mSimulation.active())
        return HostCommandTable::answer(true, QStringLiteral("当前没有运行的仿真。"), mSimulation.runState());
    // The simulation stops first, since endTraffic schedules the result and that must be the one
    // of the finished run. runEnded comes last, so its receivers find the window already cleaned
    // up.
    mSimulation.stop();
    mEgos->endRun(QStringLiteral("仿真已停止。"));
    endTraffic();
    qInfo("TROVA_WIN: run stopped: %s", qUtf8Printable(mSimulation.summary()));
    emit runEnded();
    return HostCommandTable::answer(true, QStringLiteral("仿真已停止。%1").arg(mSimulation.summary()),
                                    mSimulation.runState(), true);
}

QVariantMap HostMainWindow::outputCommand()
{
    const QVariantMap output = mSimulation.output();
    if (output.isEmpty())
        return fail(QStringLiteral("还没有运行过仿真。"));
    return HostCommandTable::answer(true, mSimulation.summary(), output);
}

// The last run's result, written on the next turn of the event loop, so
// that a snapshot between shows it "finalizing".
QVariantMap HostMainWindow::finalizeCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString projectPath = payload.value(QLatin1String(Payload::ProjectPath)).toString();
    // Both paths are made absolute, so a relative and a full spelling of the same file match.
    // Without a project path the check is skipped and the open network is meant.
    if (!projectPath.isEmpty()
        && QFileInfo(projectPath).absoluteFilePath() != QFileInfo(mNet.filePath()).absoluteFilePath())
        return fail(QStringLiteral("结果所属的项目不是当前打开的路网。"));
    QString message;
    // The return value is the refusal, empty when the request was accepted; message is then the
    // text for the answer.
    const QString refusal = mSimulation.requestResult(&message);
    if (!refusal.isEmpty())
        return fail(refusal);
    scheduleResult();
    return HostCommandTable::answer(true, message, {}, true);
}

void HostMainWindow::scheduleResult()
{
    // Does nothing without a pending result, so endTraffic can call it after each run. With the
    // window as context, the call is dropped if the window is destroyed first. The file path is
    // read when the result is written, not when it is scheduled.
    if (mSimulation.resultPending())
        QTimer::singleShot(0, this, [this] { mSimulation.writeResult(mNet.filePath()); });
}

QVariantMap HostMainWindow::sceneSignalsCommand(const QVariantMap &payload, bool apply)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (!apply) {
        mSceneSignals.clear();
        return HostCommandTable::answer(true, QStringLiteral("已恢复路网自身的信控方案。"));
    }
    const QString sceneKey = payload.value(QLatin1String(Payload::SelectedSceneId)).toString();
    const QLatin1String prefix(SceneLibraryWord::ScenePrefix);
    // The scene id is the number after the prefix. A key without the prefix, or an id the library
    // does not know, gives no scene and ends in the answer about the network's plans.
    const TROVA_NET::RoadFragmentScene *scene =
        sceneKey.startsWith(prefix) ? mNet.sceneLibrary().fragmentScene(sceneKey.mid(prefix.size()).toLongLong())
                                    : nullptr;
    // The key is kept even when the scene brings no plans of its own. It lasts until the restore
    // command, a refused plan or the end of a run clears it, so it has to be applied again for the
    // next run.
    mSceneSignals = sceneKey;
    if (!scene || scene->signalControl.isEmpty())
        return HostCommandTable::answer(
            true, QStringLiteral("场景 %1 没有自己的信控方案，仿真使用路网的信控方案。").arg(sceneKey));
    // The run of the scene follows its own plans; they must be able to run.
    const TROVA_NET::RoadSceneSignalControl &control = scene->signalControl;
    for (const TROVA_NET::RoadSceneSignalPlan &plan : control.plans) {
        // One unusable plan rejects the whole scene. The key set above is cleared again, so no
        // half-valid choice remains, and the network's plans apply.
        if (plan.phases.isEmpty() || !(plan.cycle > 0)) {
            mSceneSignals.clear();
            return fail(QStringLiteral("场景“%1”的信控方案“%2”没有相位或周期，不能用于仿真。").arg(scene->name, plan.name));
        }
    }
    return HostCommandTable::answer(true, QStringLiteral("已应用场景“%1”的信控方案：%2 台信号机，%3 个方案。")
                                              .arg(scene->name)
                                              .arg(control.controllers.size())
                                              .arg(control.plans.size()));
}

void HostMainWindow::showTraffic()
{
    const auto frame = mSimulation.frame();
    // Checked before the frame's steps: a run that ended on its own may leave a last frame already
    // shown, and the test below would then return without ending it.
    if (!mSimulation.active()) {
        // The run ended on its own.
        mEgos->endRun(QStringLiteral("仿真已结束。"));
        endTraffic();
        emit runEnded();
        return;
    }
    // A paused run gives the same step count again, so the view and status text are not rebuilt
    // for nothing.
    if (!frame || frame->steps == mShownSteps)
        return;
    // The run ends when the network's run settings say it has lasted long enough.
    if (frame->timeMs >= mSimulation.durationMs()) {
        // With a duration of 60000 ms, the first frame at 60000 or later stops the run. That frame
        // is not drawn, as stopping clears the traffic anyway.
        stopCommand();
        return;
    }
    // Remembered only for frames that are really drawn. mEgos gets the frame before the scene
    // does.
    mShownSteps = frame->steps;
    mEgos->takeFrame(*frame);
    mScene->showTraffic(frame);
    const TROVA_MODEL::SimulationCounts &counts = frame->counts;
    // Time is shown in seconds with one decimal, so 12340 ms reads 12.3.
    QString text = QStringLiteral("仿真 %1 秒%2：路网内车辆 %3，已进入 %4，已离开 %5")
                       .arg(frame->timeMs / 1000.0, 0, 'f', 1)
                       .arg(mSimulation.paused() ? QStringLiteral("（已暂停）") : QString())
                       .arg(counts.totalRunning())
                       .arg(counts.totalEntered())
                       .arg(counts.totalLeft());
    // Tests those who entered, not those still walking, so the pedestrian part stays in the text
    // after the last one has left.
    if (counts.pedestriansEntered > 0)
        text += QStringLiteral("；行人 %1，已出发 %2，已离开 %3")
                    .arg(counts.pedestriansRunning)
                    .arg(counts.pedestriansEntered)
                    .arg(counts.pedestriansLeft);
    mStatusLabel->setText(text);
}

// However the run ended, the network's own signal plans are in force
// again, so that a save after it writes no scene's plan.
void HostMainWindow::endTraffic()
{
    // Needs the simulation to have ended already, as only then is there a result to schedule.
    scheduleResult();
    mSceneSignals.clear();
    mTrafficTimer.stop();
    mScene->clearTraffic();
    // Back to the value that matches no frame, so nothing of this run can hide the first frame of
    // the next.
    mShownSteps = -1;
    // Replaces the run's counts in the status line; without an open network there is no status to
    // show.
    if (mNetOpen)
        showNetworkStatus();
}
