/*
 * Defines the region's constructor and destructor; its virtual base is constructed by the most
 * derived class.
 */
#include "IPedestrianRegion.h"

IPedestrianRegion::IPedestrianRegion() = default;

IPedestrianRegion::~IPedestrianRegion() = default;
