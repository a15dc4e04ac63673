/*
 * Holds only the area interface's defaulted constructor and destructor.
 */
#include "IConnectorArea.h"

IConnectorArea::IConnectorArea() = default;

IConnectorArea::~IConnectorArea() = default;
