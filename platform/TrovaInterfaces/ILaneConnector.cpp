/*
 * Supplies the constructor and destructor that every implementation of the lane connector
 * interface calls for this base part.
 */
#include "ILaneConnector.h"

ILaneConnector::ILaneConnector() = default;

ILaneConnector::~ILaneConnector() = default;
