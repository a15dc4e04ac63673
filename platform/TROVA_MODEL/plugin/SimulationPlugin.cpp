/*
 * Turns a plug-in's set of overridden callbacks into one bit per callback, then sums up groups of
 * those bits as flags.
 */
#include "SimulationPlugin.h"

#include <PluginOverrides.h>

namespace TROVA_MODEL {

SimulationPlugin::SimulationPlugin(CustomerSimulator *plugin)
    : callbacks(plugin)
{
    // Names and enum values expand from the same list, so the name at index c belongs to Callback
    // value c.
    static const char *const names[] = {
#define TROVA_MODEL_CALLBACK_NAME(name) #name,
        TROVA_MODEL_RUN_CALLBACKS(TROVA_MODEL_CALLBACK_NAME)
#undef TROVA_MODEL_CALLBACK_NAME
    };
    // A bitset cannot be passed as a bool array, hence this buffer.
    bool answers[size_t(Callback::Count)];
    PluginOverrides::ask(plugin, names, size_t(Callback::Count), answers);
    for (size_t c = 0; c < size_t(Callback::Count); ++c)
        overridden[c] = answers[c];
    // Needs the bits filled above, since hasAny reads them; overriding calcAcce alone is enough to
    // set it.
    drives = hasAny({Callback::reCalcdesirSpeed, Callback::calcMaxLimitedSpeed, Callback::calcSpeedLimitByLane,
                     Callback::reSetFollowingType, Callback::reSetFollowingParam, Callback::reSetVehicleFront,
                     Callback::reSetDistanceFront, Callback::calcDistToEventObj, Callback::calcAcce,
                     Callback::reSetAcce, Callback::isStopDriving});
    choosesLanes = hasAny({Callback::reCalcToLeftLane, Callback::reCalcToRightLane, Callback::reCalcToLeftFreely,
                           Callback::reCalcToRightFreely});
    looksAfterSteps = hasAny(
        {Callback::afterStep, Callback::reCalcAngle, Callback::reCheckIfError, Callback::checkIfErrorForSelfOrOthers});
}

} // namespace TROVA_MODEL
