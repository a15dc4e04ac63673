#pragma once

#include "BridgeExecution.h"

#include <string>
#include <utility>
#include <vector>

// Metadata of a bridge record or task: its kind, what it may do, where it
// runs and how often.
struct BridgeStdDataMeta
{
    BridgeStdDataMeta() = default;
    BridgeStdDataMeta(std::string name, BridgeExecutionPermission permission, BridgeExecutionWhere where,
                      BridgeExecutionFrequence frequence, std::vector<std::string> list)
        : mName(std::move(name))
        , mPermission(permission)
        , mWhere(where)
        , mFrequence(frequence)
        , mList(std::move(list))
    {
    }

    std::string mName;
    BridgeExecutionPermission mPermission = BridgePermissionRead;
    BridgeExecutionWhere mWhere = BridgeWhereSimulation;
    BridgeExecutionFrequence mFrequence = BridgeFrequenceRepeated;
    std::vector<std::string> mList;
};
