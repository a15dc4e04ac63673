#pragma once

#include "HostSceneRun.h"
#include "RunEvaluation.h"

#include <QVector>

namespace TROVA_NET { class RoadNet; }

// The ego routes of a run as its evaluation judges them: each with the
// line it asks its vehicle to follow and the lanes of the links and
// connectors it passes, taken when the run starts.
namespace HostEvaluationRoutes {

// Those of the plan: the model's egos and those the host drives. The names
// of the vehicles under test are the result's to fill in.
QVector<TROVA_MODEL::RunEvaluationInput::EgoRoute> of(const TROVA_NET::RoadNet &net, const HostSceneRun::Plan &plan);

} // namespace HostEvaluationRoutes
