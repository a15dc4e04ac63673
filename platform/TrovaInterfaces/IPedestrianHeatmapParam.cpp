/*
 * Gives the heat-map settings their constructor and destructor; starting values come from the
 * header's initialisers.
 */
#include "IPedestrianHeatmapParam.h"

IPedestrianHeatmapParam::IPedestrianHeatmapParam() = default;

IPedestrianHeatmapParam::~IPedestrianHeatmapParam() = default;
