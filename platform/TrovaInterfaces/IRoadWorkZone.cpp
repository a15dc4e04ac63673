/*
 * Defines construction and destruction for zones; the base itself keeps no state.
 */
#include "IRoadWorkZone.h"

IRoadWorkZone::IRoadWorkZone() = default;

IRoadWorkZone::~IRoadWorkZone() = default;
