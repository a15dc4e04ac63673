/*
 * Constructor and destructor bodies for an otherwise purely virtual tool interface.
 */
#include "ITrovaAutoAutomationInterface.h"

ITrovaAutoAutomationInterface::ITrovaAutoAutomationInterface() = default;

ITrovaAutoAutomationInterface::~ITrovaAutoAutomationInterface() = default;
