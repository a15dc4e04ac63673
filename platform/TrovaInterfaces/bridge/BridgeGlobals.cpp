/*
 * Defines the bridge's process-wide variables, which the headers only declare as extern.
 */
#include "BridgeConfig.h"
#include "BridgeExecution.h"
#include "ITrovaBridge.h"

const std::pair<int, int> gAsyncExecutionWhereRange{BridgeWhereSimulation, BridgeWhereInterface};

BridgeConfig gBridgeConfig;

std::shared_ptr<ITrovaBridge> gpTrovaBridge;
