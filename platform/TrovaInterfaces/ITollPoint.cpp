/*
 * Supplies the bodies that derived toll points need for construction and destruction.
 */
#include "ITollPoint.h"

ITollPoint::ITollPoint() = default;

ITollPoint::~ITollPoint() = default;
