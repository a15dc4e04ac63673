/*
 * Defines construction and destruction only; a new object records nothing until a flag is set.
 */
#include "IPedestrianRegionEvaluationParam.h"

IPedestrianRegionEvaluationParam::IPedestrianRegionEvaluationParam() = default;

IPedestrianRegionEvaluationParam::~IPedestrianRegionEvaluationParam() = default;
