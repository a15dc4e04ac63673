/*
 * Supplies the built-in values of the behaviour-model parameters and lays a project's saved values
 * over them. makeDefaults fills one map per model type, defaults() keeps the result for the rest
 * of the run, and both knownModel and effective read it from there. A model type becomes known by
 * getting an entry in that table, since knownModel tests nothing but its keys.
 */
#include "RoadModelParameters.h"

namespace TROVA_NET {

namespace {

// The dots in the inner keys only group related values; no nested maps are made. A QVariant takes
// the type of its literal, so 20 is stored as an int, 10.0 as a double and true as a bool.
QMap<QString, QVariantMap> makeDefaults()
{
    QMap<QString, QVariantMap> defaults;
    // The ovm, w74 and w99 groups stand side by side, whichever car-following model is chosen.
    defaults.insert(
        QStringLiteral("following"),
        {{"nonmotor.maxAcce", 1.0},        {"nonmotor.desireDece", 1.5},     {"nonmotor.safeTimeInterval", 1.0},
         {"nonmotor.spaceBetween", 1.0},   {"nonmotor.alfa", 4.0},           {"nonmotor.beit", 2.0},
         {"motor.safeTimeInterval", 1.5},  {"motor.spaceBetween", 2.0},      {"motor.alfa", 4.0},
         {"motor.beit", 2.0},              {"ovm.hc", 4.0},                  {"ovm.alpha", 0.85},
         {"w74.AXAdd", 2.0},               {"w74.AXMult", 3.0},              {"w74.BXAdd", 2.0},
         {"w74.BXMult", 3.0},              {"w74.EXAdd", 1.5},               {"w74.EXMult", 0.5},
         {"w74.OPDVAdd", 1.5},             {"w74.OPDVMult", 1.5},            {"w74.CX", 40.0},
         {"w74.BNULLMult", 0.1},           {"w74.BMAXadd", 3.5},             {"w74.BMINadd", -20.0},
         {"w99.CC0", 1.5},                 {"w99.CC1", 0.9},                 {"w99.CC2", 4.0},
         {"w99.CC3", -8.0},                {"w99.CC4", -0.35},               {"w99.CC5", 0.35},
         {"w99.CC6", 11.44},               {"w99.BNULLmult", 0.1},           {"w99.BMAXadd", 3.5},
         {"w99.BMINadd", -20.0}});
    // From freely over mandatory to force the base gaps and reaction times fall while the
    // decelerations rise: the front gap goes 2.0, 1.5, 0.5 and the front deceleration 3.0, 4.0,
    // 6.0.
    defaults.insert(
        QStringLiteral("laneChange"),
        {{"free.desiredSpeedDown.speed", 20},       {"free.desiredSpeedDown.threshold", 10},
         {"free.desiredSpeedUp.speed", 80},         {"free.desiredSpeedUp.threshold", 20},
         {"free.frontVehSpeedDown.speed", 20},      {"free.frontVehSpeedDown.threshold", 10},
         {"free.frontVehSpeedUp.speed", 80},        {"free.frontVehSpeedUp.threshold", 20},
         {"force.searchStartMode", 0},              {"force.searchStartValue", 10.0},
         {"force.forceStartMode", 1},               {"force.forceStartValue", 8.0},
         {"force.directStartMode", 2},              {"force.directStartValue", 20.0},
         {"interval.freelyFront.baseGap", 2.0},     {"interval.freelyRear.baseGap", 3.0},
         {"interval.freelyFront.reactionTime", 0.5}, {"interval.freelyRear.reactionTime", 1.0},
         {"interval.freelyFront.desiredDecel", 3.0}, {"interval.freelyRear.desiredDecel", 2.0},
         {"interval.mandatoryFront.baseGap", 1.5},  {"interval.mandatoryRear.baseGap", 2.0},
         {"interval.mandatoryFront.reactionTime", 0.3}, {"interval.mandatoryRear.reactionTime", 0.6},
         {"interval.mandatoryFront.desiredDecel", 4.0}, {"interval.mandatoryRear.desiredDecel", 3.0},
         {"interval.forceFront.baseGap", 0.5},      {"interval.forceRear.baseGap", 1.0},
         {"interval.forceFront.reactionTime", 0.2}, {"interval.forceRear.reactionTime", 0.3},
         {"interval.forceFront.desiredDecel", 6.0}, {"interval.forceRear.desiredDecel", 4.5},
         {"trace.desiredTime", 3.0},                {"follow.oldLaneFrontFactor", 0.6},
         {"follow.newLaneFrontFactor", 0.6},        {"follow.forcePointFactor", 0.5}});
    defaults.insert(QStringLiteral("pedestrian"),
                             {{"maxSpeed", 1.8},
                              {"maxAcce", 1.5},
                              {"reachFinalTargetRadius", 1.0},
                              {"reachMiddleTargetRadius", 2.0},
                              {"reachTempTargetRadius", 1.0},
                              {"detectNewTargetIntervalWhenReachTemp", 1.0},
                              {"detectNewTargetIntervalWhenDetouring", 0.5},
                              {"meshSideLength", 0.5},
                              {"repulsiveForceStartStandard", 3.0},
                              {"densityTooHighStandard", 20}});
    defaults.insert(QStringLiteral("detour"),
                             {{"enableDetour", true},
                              {"limitLowSpeedDuration", 10.0},
                              {"limitStopDuration", 5.0},
                              {"limitLowSpeed", 1.0},
                              {"conflictHotAreaExpandRange", 20.0},
                              {"multiDVehiEffectRange", 30.0},
                              {"multiDEffectVehiDetectDist", 15.0},
                              {"multiDEffectVehiStopDist", 3.0},
                              {"multiDCrashStopTime", 2.0}});
    return defaults;
}

} // namespace

const QMap<QString, QVariantMap> &RoadModelParameters::defaults()
{
    // Built on the first call and then shared, so the reference handed out stays valid until
    // static objects are destroyed at exit. C++ runs this initialisation once even when several
    // threads arrive together.
    static const QMap<QString, QVariantMap> Defaults = makeDefaults();
    return Defaults;
}

bool RoadModelParameters::knownModel(const QString &modelType)
{
    return defaults().contains(modelType);
}

QVariantMap RoadModelParameters::effective(const QString &modelType) const
{
    // A copy, so the inserts below leave the shared table as it is. An unknown model type gives an
    // empty map here, and the result is then just what was saved under that name.
    QVariantMap merged = defaults().value(modelType);
    const QVariantMap saved = values.value(modelType);
    // insert replaces the value of a key already there and adds one that is not. With maxSpeed 2.5
    // saved for pedestrian, 1.8 becomes 2.5 and the other nine keys keep their defaults; a saved
    // key without a default is kept too.
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}

} // namespace TROVA_NET
