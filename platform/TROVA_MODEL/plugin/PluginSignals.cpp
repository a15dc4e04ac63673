// The plug-in's signal control (platform/TROVA_MODEL/README.md, "Plug-ins"):
// the timings it gives signal groups at the start, the lamps it colours
// each step and the cycles of phases it hears of. A signal group here is a
// signal controller, as the phases' colour states say (their signalGroupId).

#include "PluginControl.h"

#include "SimulationInterfaces.h"

#include <CustomerSimulator.h>
#include <ISignalLamp.h>
#include <ISignalPhase.h>
#include <Online/SignalContralParam.h>
#include <algorithm>
#include <numeric>

namespace TROVA_MODEL {
namespace {

// Why the run cannot take the timing, or empty.
QString timingProblem(const Online::SignalContralParam &timing, int phases)
{
    if (timing.period <= 0)
        return QStringLiteral("a period of %1 s").arg(timing.period);
    if (timing.yellowInterval < 0 || timing.redInterval < 0)
        return QStringLiteral("an amber or red time below 0 s");
    if (std::any_of(timing.mlPhaseGreen.begin(), timing.mlPhaseGreen.end(), [](int green) { return green < 0; }))
        return QStringLiteral("a green time below 0 s");
    if (timing.mlPhaseGreen.size() != phases)
        return QStringLiteral("%1 green times for %2 phases").arg(timing.mlPhaseGreen.size()).arg(phases);
    const int used = std::accumulate(timing.mlPhaseGreen.begin(), timing.mlPhaseGreen.end(), 0)
                     + phases * (timing.yellowInterval + timing.redInterval);
    if (used > timing.period)
        return QStringLiteral("phases of %1 s in a period of %2 s").arg(used).arg(timing.period);
    return {};
}

// The phases one after the other in the plan's order, each red until its
// turn, then green, amber and red, the red time before the next one's
// green; the coordinated phase's green (numbered from 1) begins its
// phase difference after the time of the cycle's start.
SignalController::Timing timingOf(const Online::SignalContralParam &timing, const SimulationNetwork::Plan &plan)
{
    SignalController::Timing t{
        double(timing.crdinatedPhaseDiff), double(timing.period), plan.fromTime, plan.toTime, {}};
    double start = 0;
    for (int phase = 0; phase < timing.mlPhaseGreen.size(); ++phase) {
        if (phase + 1 == timing.crdinatedPhaseNum)
            t.offset = timing.crdinatedPhaseDiff - start;
        std::vector<SimulationNetwork::Interval> intervals;
        if (start > 0)
            intervals.push_back({LampColour::Red, start});
        const double green = start + timing.mlPhaseGreen[phase];
        intervals.push_back({LampColour::Green, green});
        if (timing.yellowInterval > 0)
            intervals.push_back({LampColour::Amber, green + timing.yellowInterval});
        t.phases.push_back(std::move(intervals));
        start = green + timing.yellowInterval + timing.redInterval;
    }
    return t;
}

} // namespace

// Each timing goes to the plans of its controller in force within its time
// span (a span that does not end after it starts: all of them), from their
// next cycle.
void PluginControl::signalTimings()
{
    if (!mPlugin->has(Callback::calcDynaSignalContralParameters))
        return;
    for (const Online::SignalContralParam &timing : mPlugin->callbacks->calcDynaSignalContralParameters()) {
        const auto controller =
            std::find_if(mNetwork.controllers.begin(), mNetwork.controllers.end(),
                         [&](const SimulationNetwork::Controller &c) { return c.id && c.id == timing.signalGroupId; });
        if (controller == mNetwork.controllers.end()) {
            qWarning("TROVA_MODEL: the plug-in's timing of signal group %ld is left out: the network has no signal "
                     "controller of that id",
                     timing.signalGroupId);
            continue;
        }
        for (int plan = controller->planBegin; plan < controller->planEnd; ++plan) {
            const SimulationNetwork::Plan &p = mNetwork.plans[size_t(plan)];
            if (timing.toTime > timing.fromTime && (p.toTime <= timing.fromTime || p.fromTime >= timing.toTime))
                continue;
            const QString problem = timingProblem(timing, p.phaseEnd - p.phaseBegin);
            if (!problem.isEmpty()) {
                qWarning("TROVA_MODEL: the plug-in's timing of signal group %ld is left out for plan %lld: %s",
                         timing.signalGroupId, static_cast<long long>(p.id), qUtf8Printable(problem));
                continue;
            }
            mSignals.changeTiming(plan, timingOf(timing, p));
        }
    }
}

// Before the lamps take their plans' colours: a lamp the plug-in colours
// itself (calcLampColor true) keeps what it set, or what it showed.
void PluginControl::lampColours()
{
    CustomerSimulator &plugin = *mPlugin->callbacks;
    bool keepOn = true;
    if (mPlugin->has(Callback::beforeCalcLampColor) && plugin.beforeCalcLampColor(keepOn) && !keepOn)
        return;
    if (!mPlugin->has(Callback::calcLampColor))
        return;
    for (int lamp = 0; lamp < int(mNetwork.lamps.size()); ++lamp) {
        ISignalLamp *object = mNetwork.lamps[size_t(lamp)].controller >= 0 ? mInterfaces->lampObject(lamp) : nullptr;
        if (object && plugin.calcLampColor(object))
            mSignals.holdLamp(lamp);
    }
}

void PluginControl::phasePeriods()
{
    if (!mPlugin->has(Callback::signalPhaseOnPeriodBegin))
        return;
    for (int plan : mSignals.cyclesBegun()) {
        const SimulationNetwork::Plan &p = mNetwork.plans[size_t(plan)];
        for (int phase = p.phaseBegin; phase < p.phaseEnd; ++phase) {
            if (ISignalPhase *object = mInterfaces->phaseObject(phase))
                mPlugin->callbacks->signalPhaseOnPeriodBegin(object);
        }
    }
}

} // namespace TROVA_MODEL
