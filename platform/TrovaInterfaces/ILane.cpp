/*
 * Supplies the lane interface's constructor and destructor; a derived object's destruction
 * continues from here into ILaneObject.
 */
#include "ILane.h"

ILane::ILane() = default;

ILane::~ILane() = default;
