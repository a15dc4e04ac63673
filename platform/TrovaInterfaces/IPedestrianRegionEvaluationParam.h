#pragma once

#include "TrovaInterfacesGlobal.h"

// The evaluation of pedestrian regions: when and how often it records
// (seconds of a run), whether over the whole network, and which quantities.
class TROVAINTERFACES_EXPORT IPedestrianRegionEvaluationParam
{
public:
    IPedestrianRegionEvaluationParam();
    virtual ~IPedestrianRegionEvaluationParam();

    long startRecordTime = 1;
    long endRecordTime = 3600;
    long dataIntervalTime = 300;
    bool enableGlobalEvaluation = false;
    bool recordTrafficFlow = false;
    bool recordTrafficDensity = false;
    bool recordTrafficSpeed = false;
};
