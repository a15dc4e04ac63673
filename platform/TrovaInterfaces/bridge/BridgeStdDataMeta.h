#pragma once

#include "BridgeExecution.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

// Metadata of a bridge record or task: its kind, what it may do, where it
// runs and how often. Tasks carry a copy each, so the name is kept as an
// implicitly shared text: copying it allocates nothing.
struct BridgeStdDataMeta
{
    BridgeStdDataMeta() = default;
    BridgeStdDataMeta(const std::string &name, BridgeExecutionPermission permission, BridgeExecutionWhere where,
                      BridgeExecutionFrequence frequence, std::vector<std::string> list)
        : mName(QString::fromStdString(name))
        , mPermission(permission)
        , mWhere(where)
        , mFrequence(frequence)
        , mList(std::move(list))
    {
    }

    QString mName;
    BridgeExecutionPermission mPermission = BridgePermissionRead;
    BridgeExecutionWhere mWhere = BridgeWhereSimulation;
    BridgeExecutionFrequence mFrequence = BridgeFrequenceRepeated;
    std::vector<std::string> mList;
};
