/*
 * Defines the defaulted constructor and destructor that every derived zone runs.
 */
#include "IAccidentZone.h"

IAccidentZone::IAccidentZone() = default;

IAccidentZone::~IAccidentZone() = default;
