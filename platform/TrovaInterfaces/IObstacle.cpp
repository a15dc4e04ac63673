/*
 * Defines the constructor and the destructor, the only members of the interface with a body.
 */
#include "IObstacle.h"

IObstacle::IObstacle() = default;

IObstacle::~IObstacle() = default;
