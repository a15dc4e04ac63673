/*
 * Gives each kind of bridge record its metadata, chosen by the template argument of getMetaData.
 * The template has no general body, so a call for a type without a specialisation compiles but
 * does not link.
 */
#pragma once

#include "BridgeStdDataMeta.h"
#include "TrovaBridgeGlobal.h"

// Declarations are enough here, as the records serve only as template arguments.
struct BridgeStdPubData;
struct BridgeStdSubData;
struct BridgeStdSubOnceData;

// The metadata of each kind of bridge record.
class TROVABRIDGE_EXPORT BridgeStdDataManagement
{
public:
    BridgeStdDataManagement() = default;
    BridgeStdDataManagement(const BridgeStdDataManagement &) = default;
    BridgeStdDataManagement(BridgeStdDataManagement &&) = default;
    BridgeStdDataManagement &operator=(const BridgeStdDataManagement &other);
    BridgeStdDataManagement &operator=(BridgeStdDataManagement &&other);
    ~BridgeStdDataManagement() = default;

    // Instantiated for BridgeStdPubData, BridgeStdSubData and
    // BridgeStdSubOnceData.
    template<typename T>
    BridgeStdDataMeta getMetaData() const;
};

// The specialisations must be declared before their first use, so that callers link to the
// definitions in the library.
template<>
TROVABRIDGE_EXPORT BridgeStdDataMeta BridgeStdDataManagement::getMetaData<BridgeStdPubData>() const;
template<>
TROVABRIDGE_EXPORT BridgeStdDataMeta BridgeStdDataManagement::getMetaData<BridgeStdSubData>() const;
template<>
TROVABRIDGE_EXPORT BridgeStdDataMeta BridgeStdDataManagement::getMetaData<BridgeStdSubOnceData>() const;

extern TROVABRIDGE_EXPORT BridgeStdDataManagement gBridgeStdDataManagement;
