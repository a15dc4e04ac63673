/*
 * Holds the constructor and destructor bodies that region classes inheriting this interface need
 * for linking.
 */
#include "IObstacleRegion.h"

IObstacleRegion::IObstacleRegion() = default;

IObstacleRegion::~IObstacleRegion() = default;
