/*
 * Defines the root constructor and destructor of the lane interfaces; destroying a lane or lane
 * connector ends here.
 */
#include "ILaneObject.h"

ILaneObject::ILaneObject() = default;

ILaneObject::~ILaneObject() = default;
