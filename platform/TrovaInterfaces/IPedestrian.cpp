/*
 * Defines only construction and destruction; the interface itself stores no pedestrian state.
 */
#include "IPedestrian.h"

IPedestrian::IPedestrian() = default;

IPedestrian::~IPedestrian() = default;
