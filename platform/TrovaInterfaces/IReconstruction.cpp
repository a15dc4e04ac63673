/*
 * Defines the special members that concrete reconstructions call; everything else is pure virtual.
 */
#include "IReconstruction.h"

IReconstruction::IReconstruction() = default;

IReconstruction::~IReconstruction() = default;
