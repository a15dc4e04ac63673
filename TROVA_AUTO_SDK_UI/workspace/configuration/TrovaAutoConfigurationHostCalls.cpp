/*
 * Turns each configuration request into one host command and its answer into a small typed result.
 * The run settings travel as the variants the dialog gave, from fromDialog through the caller to
 * saveRunSettings, and no range is checked on the way; saveSimulationConfiguration does that with
 * accuracyHz before it sends them.
 */
#include "TrovaAutoConfigurationHostCalls.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

TrovaAutoRunSettings TrovaAutoRunSettings::fromDialog(const QVariantMap &payload)
{
    // The order must follow the members of the struct. All four are QVariant, so a swapped pair
    // would still compile.
    return {payload.value(key(Payload::SimulationDurationSec)), payload.value(key(Payload::SimulationAccuracy)),
            payload.value(key(Payload::SimulationMultiplier)), payload.value(key(Payload::RandomSeed))};
}

int TrovaAutoRunSettings::accuracyHz() const
{
    // The text "50" gives 50, while "10.5" or an empty text gives -1, which the caller's range of
    // 1 to 1000 then refuses.
    bool isNumber = false;
    const int hertz = accuracy.toInt(&isNumber);
    return isNumber ? hertz : -1;
}

QVariantMap TrovaAutoConfigurationHostCalls::readVisualization(TrovaAutoProjectOpenService &service)
{
    const TrovaAutoWorkspaceCommandResult result =
        TrovaAutoHostCall::run(service, Command::SimulationVisualizationRead);
    // A failed read looks the same as an empty answer; the host's message is not passed on.
    return result.success ? result.data : QVariantMap();
}

TrovaAutoHostAnswer TrovaAutoConfigurationHostCalls::configureVisualization(TrovaAutoProjectOpenService &service,
                                                                            const QVariantMap &options)
{
    return TrovaAutoHostAnswer::of(TrovaAutoHostCall::run(service, Command::SimulationVisualizationConfigure, options));
}

TrovaAutoRunSettingsAnswer TrovaAutoConfigurationHostCalls::saveRunSettings(TrovaAutoProjectOpenService &service,
                                                                            const TrovaAutoRunSettings &settings)
{
    const TrovaAutoWorkspaceCommandResult result =
        TrovaAutoHostCall::run(service, Command::EditorSaveBasic,
                               {{key(Payload::SceneId), QString()},
                                {key(Payload::SimulationDurationSec), settings.durationSec},
                                {key(Payload::SimulationAccuracy), settings.accuracy},
                                {key(Payload::SimulationMultiplier), settings.multiplier},
                                {key(Payload::RandomSeed), settings.randomSeed}});
    // The data is handed over on failure too, so callers check the answer's success before they
    // use it.
    return {TrovaAutoHostAnswer::of(result), result.data};
}

TrovaAutoHostAnswer TrovaAutoConfigurationHostCalls::recordWeights(TrovaAutoProjectOpenService &service,
                                                                   const TrovaAutoEvaluationWeights &before,
                                                                   const TrovaAutoEvaluationWeights &after)
{
    return TrovaAutoHostAnswer::of(
        TrovaAutoHostCall::run(service, Command::HistoryRecordUiConfig,
                               {{QLatin1String(Payload::ConfigKey), QLatin1String(UiConfig::EvaluationWeights)},
                                {QLatin1String(Payload::Label), QStringLiteral("评价规则权重")},
                                {QLatin1String(Payload::Before), before.toHistoryMap()},
                                {QLatin1String(Payload::After), after.toHistoryMap()}}));
}
