/*
 * Defines the publication result's memberwise copy and move operations: a copy gets subscriber
 * sets of its own, whose pointers still share the same flow contexts.
 */
#include "BridgeStdPubResultData.h"

BridgeStdPubResultData::BridgeStdPubResultData() = default;
BridgeStdPubResultData::BridgeStdPubResultData(const BridgeStdPubResultData &other) = default;
BridgeStdPubResultData::BridgeStdPubResultData(BridgeStdPubResultData &&other) noexcept = default;
BridgeStdPubResultData &BridgeStdPubResultData::operator=(const BridgeStdPubResultData &other) = default;
BridgeStdPubResultData &BridgeStdPubResultData::operator=(BridgeStdPubResultData &&other) noexcept = default;
BridgeStdPubResultData::~BridgeStdPubResultData() = default;
