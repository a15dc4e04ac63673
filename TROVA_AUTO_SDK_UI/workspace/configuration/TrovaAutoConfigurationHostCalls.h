#pragma once

#include "TrovaAutoEvaluationWeights.h"
#include "TrovaAutoHostAnswer.h"

#include <QVariantMap>

class TrovaAutoProjectOpenService;

// The host commands of the configuration, each built from the protocol's
// names and read into what the configuration needs of its answer.
namespace TrovaAutoConfigurationHostCalls {

// The host's display options of a run (simulation.visualization.read);
// empty when the host has none to give.
QVariantMap readVisualization(TrovaAutoProjectOpenService &service);
TrovaAutoHostAnswer configureVisualization(TrovaAutoProjectOpenService &service, const QVariantMap &options);
// Makes the change of the evaluation weights a step of the host's history.
TrovaAutoHostAnswer recordWeights(TrovaAutoProjectOpenService &service, const TrovaAutoEvaluationWeights &before,
                                  const TrovaAutoEvaluationWeights &after);

} // namespace TrovaAutoConfigurationHostCalls
