#include "TrovaAutoConfigurationHostCalls.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

QVariantMap TrovaAutoConfigurationHostCalls::readVisualization(TrovaAutoProjectOpenService &service)
{
    const TrovaAutoWorkspaceCommandResult result =
        TrovaAutoHostCall::run(service, Command::SimulationVisualizationRead);
    return result.success ? result.data : QVariantMap();
}

TrovaAutoHostAnswer TrovaAutoConfigurationHostCalls::configureVisualization(TrovaAutoProjectOpenService &service,
                                                                            const QVariantMap &options)
{
    return TrovaAutoHostAnswer::of(TrovaAutoHostCall::run(service, Command::SimulationVisualizationConfigure, options));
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
