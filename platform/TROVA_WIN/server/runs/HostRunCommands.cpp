/*
 * Starts, paces and ends the simulation runs and feeds their frames to the vehicles under test and
 * to the drawing side. A start checks the request, builds a plan for the scene, starts the
 * simulation, begins the egos' run and then the frame timer. The timer polls the latest frame
 * until the run is stopped or is found to have ended on its own. Both endings take the same steps
 * in the same order: the egos end, the result is scheduled, the timer stops and runEnded is
 * emitted. That order matters, because the egos' control quality must reach the simulation before
 * its result is written.
 */
#include "HostRunCommands.h"

#include "HostEgoVehicles.h"
#include "HostEgos.h"
#include "HostEvaluationRoutes.h"
#include "HostSceneRun.h"
#include "HostTranslation.h"
#include "SimulationRunner.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

using namespace TrovaAutoHostProtocol;

namespace {

// TROVA_WIN_STALL_WINDOW="step:ms,...": once the window has shown a run
// past that step, its thread stands still that long, as on a busy machine;
// for checking by hand and in tests that no such stall reaches a run.
QVector<QPair<qint64, int>> windowStalls()
{
    // For example, "200:500,50:100" gives a stall of 100 ms at step 50 and then one of 500 ms at
    // step 200. Entries without exactly two numbers, with a negative step or with no positive time
    // are dropped.
    QVector<QPair<qint64, int>> stalls;
    for (const QString &stall :
         qEnvironmentVariable("TROVA_WIN_STALL_WINDOW").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = stall.split(QLatin1Char(':'));
        bool stepOk = false;
        bool msOk = false;
        const qint64 step = parts.value(0).toLongLong(&stepOk);
        const int ms = parts.value(1).toInt(&msOk);
        if (parts.size() == 2 && stepOk && msOk && step >= 0 && ms > 0)
            stalls.append({step, ms});
    }
    // takeFrame looks only at the first stall, so they must be in order of their steps.
    std::sort(stalls.begin(), stalls.end());
    return stalls;
}

} // namespace

HostRunCommands::HostRunCommands(HostSession &session, QObject *parent)
    : QObject(parent)
    , HostCommandArea(session)
{
    // The latest frame is asked for every 40 ms, at most 25 times a second, however fast the
    // simulation steps.
    mTrafficTimer.setInterval(40);
    connect(&mTrafficTimer, &QTimer::timeout, this, &HostRunCommands::takeFrame);
    // Adopting a network ends the traffic without going through stop(): trafficEnded is emitted,
    // runEnded is not.
    connect(&session, &HostSession::adopted, this, &HostRunCommands::endTraffic);
}

void HostRunCommands::addTo(HostCommandTable &table)
{
    table.add(Command::SimPreviewStart, [this](const QVariantMap &p) { return start(p, false); });
    table.add(Command::SimLiveStart, [this](const QVariantMap &p) { return start(p, true); });
    // Any mode other than the live word, a missing one included, starts a preview.
    table.add(Command::SimStart, [this](const QVariantMap &p) {
        return start(p, p.value(QLatin1String(Payload::Mode)).toString() == QLatin1String(RunMode::Live));
    });
    table.add(Command::SimPreviewPause, [this](const QVariantMap &) { return pause(true); });
    table.add(Command::SimPreviewResume, [this](const QVariantMap &) { return pause(false); });
    // Unlike the preview's pause and resume, which set a fixed state, this command toggles.
    table.add(Command::SimPause, [this](const QVariantMap &) { return pause(!simulation().paused()); });
    table.add(Command::SimPreviewSpeed, [this](const QVariantMap &p) { return speed(p); });
    table.add(Command::SimStop, [this](const QVariantMap &) { return stop(); });
    table.add(Command::SimOutput, [this](const QVariantMap &) { return output(); });
    table.add(Command::ResultFinalize, [this](const QVariantMap &p) { return finalize(p); });
    table.add(Command::SceneSignalApply, [this](const QVariantMap &p) { return sceneSignals(p, true); });
    table.add(Command::SceneSignalRestoreNetwork, [this](const QVariantMap &p) { return sceneSignals(p, false); });
    table.add(Command::SceneSignalShowNetwork, [this](const QVariantMap &) { return signalProjection(true); });
    table.add(Command::SceneSignalRestoreAuto, [this](const QVariantMap &) { return signalProjection(false); });
}

// A run of the selected scene with the network's own traffic: each ego
// route the payload assigns gets its vehicle under test, and a fragment
// scene's pedestrian routes walk. A preview runs at the payload's speed,
// when it gives one.
QVariantMap HostRunCommands::start(const QVariantMap &payload, bool live, const HostRunOptions &overrides)
{
    // Started from the menu or a script too: the model's reason for
    // refusing is Chinese as the rest of the answer.
    const HostTranslation::Scope chinese;
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (simulation().active())
        return fail(QStringLiteral("仿真已在运行，请先停止当前仿真。"));
    // The plan is built before the speed is touched, so a scene that cannot run leaves the
    // multiplier as it was.
    const HostSceneRun::Plan plan =
        HostSceneRun::build(net(), payload.value(QLatin1String(Payload::SelectedSceneId)).toString(),
                            payload.value(QLatin1String(Payload::EgoAssignments)).toList());
    if (!plan.error.isEmpty())
        return fail(QStringLiteral("仿真未启动：%1").arg(plan.error));
    const QVariant multiplier = payload.value(QLatin1String(Payload::SimulationMultiplier));
    // The payload's speed goes through speed(), so a bad value refuses the whole start with that
    // answer. A live run ignores it.
    if (!live && multiplier.isValid()) {
        const QVariantMap answer = speed({{QLatin1String(Payload::Multiplier), multiplier}});
        if (!answer.value(QLatin1String(Answer::Success)).toBool())
            return answer;
    }
    // The last run's result is written before the next one begins.
    if (simulation().resultPending())
        simulation().writeResult(net().filePath());
    // The fields set below replace whatever the overrides held in them; others, such as the seed
    // and the duration, stay as the caller gave them.
    HostRunOptions options = overrides;
    options.scene = plan.scene;
    options.egoRoutes = HostEvaluationRoutes::of(net(), plan);
    options.placesDrivenVehicles = true;
    options.output = HostResultOutput::fromPayload(payload.value(QLatin1String(Payload::ResultOutputConfig)).toMap());
    // The result names each vehicle under test as the workbench does.
    for (const HostEgoVehicles::Builtin &vehicle : HostEgoVehicles::builtins())
        options.egoVehicleNames.insert(vehicle.id, vehicle.name);
    for (const TROVA_NET::RoadExternalEgo &ego : net().externalEgos())
        options.egoVehicleNames.insert(ego.id, ego.name);
    options.sceneId =
        TrovaAutoProtocolKeys::fragmentSceneId(payload.value(QLatin1String(Payload::SelectedSceneId)).toString());
    const QString error =
        simulation().start(net(), live, plan.scene.name, mSession.token(), options, mSession.interfaces());
    // Nothing has been begun for the egos or the frame timer yet, so a refusal here has nothing to
    // undo.
    if (!error.isEmpty())
        return fail(QStringLiteral("仿真未启动：%1").arg(error));
    // Comes after the simulation's start, so that the generation in the run's name is the new
    // run's: token 3 and generation 2 give "run-3-2". The step is handed over in seconds, 50 ms as
    // 0.05.
    mSession.egos().beginRun(mSession.manualDriveRun(),
                             QStringLiteral("run-%1-%2").arg(mSession.token()).arg(simulation().generation()),
                             plan.scene.name, simulation().stepMs() / 1000.0, plan.outsideEgos, net().externalEgos(),
                             net().roadBounds());
    qInfo("TROVA_WIN: %s run %llu started", live ? "live" : "preview",
          static_cast<unsigned long long>(simulation().generation()));
    // Must follow beginRun: it takes a frame at once, and that frame goes to the egos.
    beginTraffic();
    return answer(true, live ? QStringLiteral("实车仿真已启动。") : QStringLiteral("虚拟仿真已启动。"),
                  simulation().runState());
}

QString HostRunCommands::startScripted(qint64 seconds, std::optional<qint64> seed)
{
    if (!mSession.isOpen())
        return QStringLiteral("当前没有打开的路网。");
    // Set on the simulation directly, not through the session as speed() does. No scene or ego
    // assignments are given, so the egos' run is not begun either.
    simulation().setMultiplier(TROVA_MODEL::SimulationRunner::clampedMultiplier(1000));
    HostRunOptions options;
    options.seed = seed;
    options.durationSec = seconds;
    const QString error = simulation().start(net(), false, QString(), mSession.token(), options, mSession.interfaces());
    if (!error.isEmpty())
        return QStringLiteral("仿真未启动：%1").arg(error);
    beginTraffic();
    return {};
}

void HostRunCommands::startForTests()
{
    bool ok = false;
    const int multiplier = qEnvironmentVariableIntValue("TROVA_WIN_START_RUN", &ok);
    // The variable is unset or no whole number: no run was asked for.
    if (!ok)
        return;
    // A multiplier out of range is refused by speed() within start, and the refusal is only
    // logged.
    const QVariantMap answer = start({{QLatin1String(Payload::SimulationMultiplier), multiplier}}, false);
    if (!answer.value(QLatin1String(Answer::Success)).toBool())
        qWarning("TROVA_WIN: %s", qUtf8Printable(answer.value(QLatin1String(Answer::Message)).toString()));
}

QVariantMap HostRunCommands::pause(bool paused)
{
    if (!simulation().active())
        return fail(QStringLiteral("当前没有正在运行的仿真。"));
    // A live run keeps to real time with the vehicle, so it is refused before the paused flag is
    // touched.
    if (simulation().live())
        return fail(QStringLiteral("实车仿真不支持暂停。"));
    simulation().setPaused(paused);
    return answer(true, paused ? QStringLiteral("仿真已暂停。") : QStringLiteral("仿真已继续。"),
                  simulation().runState());
}

QVariantMap HostRunCommands::setSpeed(int multiplier)
{
    // Wrapped as a payload so that a direct call meets the same checks as the command.
    return speed({{QLatin1String(Payload::Multiplier), multiplier}});
}

QVariantMap HostRunCommands::speed(const QVariantMap &payload)
{
    const QVariant value = payload.value(QLatin1String(Payload::Multiplier));
    bool isNumber = false;
    const int multiplier = value.toInt(&isNumber);
    // A value out of range is refused rather than clamped: with the limits the message names, 1500
    // would clamp to 1000, which differs from 1500, so the speed stays as it was.
    if (!isNumber || multiplier != TROVA_MODEL::SimulationRunner::clampedMultiplier(multiplier))
        return fail(QStringLiteral("仿真倍速无效：%1；倍速为 1 到 1000 的整数。").arg(value.toString()));
    // Only a live run under way blocks the change; with no run active, the value is kept for the
    // next one.
    if (simulation().active() && simulation().live())
        return fail(QStringLiteral("实车仿真固定为 1 倍。"));
    mSession.setMultiplier(multiplier);
    return answer(true, QStringLiteral("仿真倍速：%1 倍。").arg(multiplier), simulation().runState());
}

// The run ends with its result, and the network's own signal plans are in
// force again.
QVariantMap HostRunCommands::stop()
{
    // Nothing to stop counts as success, so a caller may stop without asking first whether a run
    // is active.
    if (!simulation().active())
        return answer(true, QStringLiteral("当前没有运行的仿真。"), simulation().runState());
    // The simulation stops first, then the egos add their control quality, and only then does
    // endTraffic schedule the result. endTraffic also stops the timer, so takeFrame does not end
    // the same run a second time.
    simulation().stop();
    endEgos(QStringLiteral("仿真已停止。"));
    endTraffic();
    qInfo("TROVA_WIN: run stopped: %s", qUtf8Printable(simulation().summary()));
    emit runEnded();
    return answer(true, QStringLiteral("仿真已停止。%1").arg(simulation().summary()), simulation().runState(), true);
}

QVariantMap HostRunCommands::output()
{
    const QVariantMap output = simulation().output();
    // An empty output is the sign that there has been no run to report on.
    if (output.isEmpty())
        return fail(QStringLiteral("还没有运行过仿真。"));
    return answer(true, simulation().summary(), output);
}

// The last run's result, written in the background: the snapshots show it
// "finalizing" until it is written.
QVariantMap HostRunCommands::finalize(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString projectPath = payload.value(QLatin1String(Payload::ProjectPath)).toString();
    // The project path is optional. Both sides are made absolute, so a relative and a full path to
    // the same file match.
    if (!projectPath.isEmpty()
        && QFileInfo(projectPath).absoluteFilePath() != QFileInfo(net().filePath()).absoluteFilePath())
        return fail(QStringLiteral("结果所属的项目不是当前打开的路网。"));
    QString message;
    // The request comes before the writing is scheduled, and a refusal schedules nothing.
    const QString refusal = simulation().requestResult(&message);
    if (!refusal.isEmpty())
        return fail(refusal);
    scheduleResult();
    return answer(true, message, {}, true);
}

void HostRunCommands::scheduleResult()
{
    simulation().writeResultInBackground(net().filePath());
}

QVariantMap HostRunCommands::sceneSignals(const QVariantMap &payload, bool apply)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    // Restoring forgets the scene key and needs no scene in the payload.
    if (!apply) {
        mSceneSignals.clear();
        return answer(true, QStringLiteral("已恢复路网自身的信控方案。"));
    }
    const QString sceneKey = payload.value(QLatin1String(Payload::SelectedSceneId)).toString();
    const TROVA_NET::RoadFragmentScene *scene =
        net().sceneLibrary().fragmentScene(TrovaAutoProtocolKeys::fragmentSceneId(sceneKey));
    // Kept even when the scene has no plans of its own, which is answered as a success. Only an
    // unusable plan below clears it again.
    mSceneSignals = sceneKey;
    if (!scene || scene->signalControl.isEmpty())
        return answer(true, QStringLiteral("场景 %1 没有自己的信控方案，仿真使用路网的信控方案。").arg(sceneKey));
    // The run of the scene follows its own plans; they must be able to run.
    const TROVA_NET::RoadSceneSignalControl &control = scene->signalControl;
    for (const TROVA_NET::RoadSceneSignalPlan &plan : control.plans) {
        // One plan without phases or with a cycle of 0 refuses the whole scene, and the answer
        // names the first such plan.
        if (plan.phases.isEmpty() || !(plan.cycle > 0)) {
            mSceneSignals.clear();
            return fail(
                QStringLiteral("场景“%1”的信控方案“%2”没有相位或周期，不能用于仿真。").arg(scene->name, plan.name));
        }
    }
    return answer(true, QStringLiteral("已应用场景“%1”的信控方案：%2 台信号机，%3 个方案。")
                            .arg(scene->name)
                            .arg(control.controllers.size())
                            .arg(control.plans.size()));
}

QVariantMap HostRunCommands::signalProjection(bool networkPlans)
{
    mSignalProjection = networkPlans ? QStringLiteral("network") : QStringLiteral("auto");
    return answer(true, networkPlans ? QStringLiteral("已显示路网自身的信控配置。")
                                     : QStringLiteral("已恢复 TROVA DUDA 场景信控配置。"));
}

void HostRunCommands::beginTraffic()
{
    // No frame has -1 steps, so the first one counts as new even at step 0.
    mShownSteps = -1;
    // Read anew for each run, as takeFrame uses the stalls up.
    mStalls = windowStalls();
    mTrafficTimer.start();
    // Shows what there is at once instead of waiting for the first 40 ms tick.
    takeFrame();
}

void HostRunCommands::takeFrame()
{
    const auto frame = simulation().frame();
    // This is how a run that ended by itself is noticed. The steps mirror those of stop(), with
    // the egos before endTraffic for the sake of the result.
    if (!simulation().active()) {
        // The run ended on its own.
        endEgos(QStringLiteral("仿真已结束。"));
        endTraffic();
        emit runEnded();
        return;
    }
    // Either no frame exists yet or the simulation has not stepped since the last tick. Steps that
    // passed between two ticks are not made up for: only the latest frame is handed on.
    if (!frame || frame->steps == mShownSteps)
        return;
    // Set before the frame is handed on, so that a showAgain() called while it is being shown
    // still takes effect.
    mShownSteps = frame->steps;
    mSession.egos().takeFrame(*frame);
    emit frameShown(frame);
    // One frame may pass several stalls: with 100 ms at step 50 and 200 ms at step 100, a first
    // frame at step 120 sleeps 300 ms in all. Each stall is removed as it is used, so it happens
    // once per run.
    while (!mStalls.isEmpty() && frame->steps >= mStalls.first().first)
        QThread::msleep(ulong(mStalls.takeFirst().second));
}

// The links' part of the run goes into its result.
void HostRunCommands::endEgos(const QString &reason)
{
    // endRun comes first, so the control quality read next is that of the finished run.
    mSession.egos().endRun(reason);
    simulation().takeControlQuality(mSession.egos().controlQuality());
}

// However the run ended, the network's own signal plans are in force
// again, so that a save after it writes no scene's plan.
void HostRunCommands::endTraffic()
{
    // Whoever has control quality to add must have done so by now, which is why endEgos is called
    // before this.
    scheduleResult();
    mSceneSignals.clear();
    mTrafficTimer.stop();
    // Forgets the last frame shown, so its step count cannot hide a frame of the next run.
    mShownSteps = -1;
    emit trafficEnded();
}
