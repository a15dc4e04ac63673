#pragma once

#include "TrovaInterfacesGlobal.h"

#include <utility>

// What a bridge task or record may do.
enum BridgeExecutionPermission : int {
    BridgePermissionRead = 1,
    BridgePermissionWrite = 2,
};

// Where a task runs. The asynchronous dispatcher keeps one queue for every
// place from gAsyncExecutionWhereRange.first to .second.
enum BridgeExecutionWhere : int {
    BridgeWhereSimulation = 10,
    BridgeWhereSubscription = 11,
    BridgeWherePublication = 12,
    BridgeWhereInterface = 13,
};

// How often a subscriber is served.
enum BridgeExecutionFrequence : int {
    BridgeFrequenceOnce = 0,
    BridgeFrequenceRepeated = 1,
};

// First and last place that the asynchronous dispatcher serves, both included.
extern TROVAINTERFACES_EXPORT const std::pair<int, int> gAsyncExecutionWhereRange;
