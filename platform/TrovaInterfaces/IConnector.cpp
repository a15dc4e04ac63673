/*
 * Defines the connector's defaulted constructor and destructor, which run around those of
 * ISection.
 */
#include "IConnector.h"

IConnector::IConnector() = default;

IConnector::~IConnector() = default;
