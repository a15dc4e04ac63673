/*
 * Defines the construction and destruction that every concrete region class runs through its base.
 */
#include "IPedestrianPathRegionBase.h"

IPedestrianPathRegionBase::IPedestrianPathRegionBase() = default;

IPedestrianPathRegionBase::~IPedestrianPathRegionBase() = default;
