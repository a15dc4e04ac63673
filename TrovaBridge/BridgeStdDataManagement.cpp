/*
 * Answers which metadata belongs to a record type, with one fixed specialisation per type. The
 * object holds no state, so any instance, even a temporary, gives the same answers as the global
 * one.
 */
#include "BridgeStdDataManagement.h"

BridgeStdDataManagement gBridgeStdDataManagement;

BridgeStdDataManagement &BridgeStdDataManagement::operator=(const BridgeStdDataManagement &)
{
    // There are no fields to take over, so self-assignment needs no check either.
    return *this;
}

BridgeStdDataManagement &BridgeStdDataManagement::operator=(BridgeStdDataManagement &&)
{
    return *this;
}

template<>
BridgeStdDataMeta BridgeStdDataManagement::getMetaData<BridgeStdPubData>() const
{
    return BridgeStdDataMeta("BridgeStdPubData", BridgePermissionWrite, BridgeWherePublication, BridgeFrequenceOnce,
                             {});
}

template<>
BridgeStdDataMeta BridgeStdDataManagement::getMetaData<BridgeStdSubData>() const
{
    return BridgeStdDataMeta("BridgeStdSubData", BridgePermissionRead, BridgeWhereSubscription,
                             BridgeFrequenceRepeated, {});
}

template<>
BridgeStdDataMeta BridgeStdDataManagement::getMetaData<BridgeStdSubOnceData>() const
{
    // Differs from the plain subscription in the name and the frequence only.
    return BridgeStdDataMeta("BridgeStdSubOnceData", BridgePermissionRead, BridgeWhereSubscription,
                             BridgeFrequenceOnce, {});
}
