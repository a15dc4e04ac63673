#pragma once

#include <QtGlobal>

#include <bitset>
#include <initializer_list>
#include <utility>
#include <vector>

class CustomerSimulator;

namespace TROVA_MODEL {

// The callbacks a run calls, by the names a plug-in overrides them under.
#define TROVA_MODEL_RUN_CALLBACKS(X)                                                                               \
    X(beforeStart) X(afterStart) X(afterPause) X(afterStop) X(calcSimuConfig) X(calcDynaDispatchParameters)         \
    X(calcDynaFlowRatioParameters) X(calcDynaSignalContralParameters) X(reSetFollowingParams)                      \
    X(reSetFollowingParamsByVehiType) X(reSetSimuResultDir) X(writeSimuResult) X(exportVehiTrace) X(initVehicle)   \
    X(reCalcdesirSpeed) X(calcMaxLimitedSpeed) X(calcSpeedLimitByLane) X(reSetFollowingType)                       \
    X(reSetFollowingParam) X(reSetVehicleFront) X(reSetDistanceFront) X(calcDistToEventObj) X(calcAcce)            \
    X(reSetAcce) X(isStopDriving) X(reCalcToLeftLane) X(reCalcToRightLane) X(reCalcToLeftFreely)                   \
    X(reCalcToRightFreely) X(beforeToLeftFreely) X(beforeToRightFreely) X(reCalcDismissChangeLane)                 \
    X(calcLimitedLaneNumber) X(calcChangeLaneSafeDist) X(beforeMergingToLane) X(afterCalcTracingType)              \
    X(beforeNextPoint) X(nextPoint) X(reSetSpeed) X(travelOnChangingTrace) X(leaveOffChangingTrace)                \
    X(beforeNextRoad) X(leaveForNextLaneObj) X(candidateLaneConnectors) X(candidateLaneConnector)                 \
    X(afterDistriRouting) X(afterStep) X(reCalcAngle) X(reCheckIfError) X(checkIfErrorForSelfOrOthers)             \
    X(beforeStopVehicle) X(afterStopVehicle) X(afterOneStep) X(duringOneStep) X(beforeCalcLampColor)               \
    X(calcLampColor) X(signalPhaseOnPeriodBegin) X(beforeCreateGVehiclesForBusLine) X(busOnArriving) X(busArriving) \
    X(busOnLeaving) X(beforeParking)

enum class Callback : int {
#define TROVA_MODEL_CALLBACK_VALUE(name) name,
    TROVA_MODEL_RUN_CALLBACKS(TROVA_MODEL_CALLBACK_VALUE)
#undef TROVA_MODEL_CALLBACK_VALUE
        Count
};

// What a run keeps of a plug-in's simulation callbacks: the callbacks, and
// what their answers leave for later in the run.
struct SimulationPlugin
{
    // Routing ratios a decision point takes from `from` to `to` seconds of
    // simulation time, in place of its own (calcDynaFlowRatioParameters).
    struct RatioInterval
    {
        double from;
        double to;
        // (routing index, ratio)
        std::vector<std::pair<int, double>> ratios;
    };

    // Asks the plug-in once which callbacks it overrides; the run calls
    // only those, and the others' answers count as the base class's (none).
    explicit SimulationPlugin(CustomerSimulator *plugin);

    bool has(Callback callback) const { return overridden[size_t(callback)]; }
    bool hasAny(std::initializer_list<Callback> callbacks) const
    {
        for (Callback callback : callbacks) {
            if (has(callback))
                return true;
        }
        return false;
    }

    CustomerSimulator *callbacks = nullptr;
    std::bitset<size_t(Callback::Count)> overridden;
    // Any of the callbacks asked for a vehicle's acceleration, for its lane
    // choice, and after a step for each vehicle.
    bool drives = false;
    bool choosesLanes = false;
    bool looksAfterSteps = false;
    // Per decision point of the simulation network.
    std::vector<std::vector<RatioInterval>> ratios;
    // Per slot: the angle the plug-in gave the vehicle in its last step, in
    // degrees (NaN: none).
    std::vector<double> angles;
    // The least gap of the lane change being tried, from
    // calcChangeLaneSafeDist; below 0: the driver's own.
    double laneChangeGap = -1;
};

} // namespace TROVA_MODEL
