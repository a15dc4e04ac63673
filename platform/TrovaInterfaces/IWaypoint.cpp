/*
 * Defines construction and destruction for an otherwise purely abstract waypoint.
 */
#include "IWaypoint.h"

IWaypoint::IWaypoint() = default;

IWaypoint::~IWaypoint() = default;
