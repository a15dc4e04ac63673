/*
 * Defines the subscription result's memberwise copy and move operations.
 */
#include "BridgeStdSubResultData.h"

BridgeStdSubResultData::BridgeStdSubResultData() = default;
BridgeStdSubResultData::BridgeStdSubResultData(const BridgeStdSubResultData &other) = default;
// Moving takes the topic's text but merely copies the flag, so the source keeps its mSuccess.
BridgeStdSubResultData::BridgeStdSubResultData(BridgeStdSubResultData &&other) noexcept = default;
BridgeStdSubResultData &BridgeStdSubResultData::operator=(const BridgeStdSubResultData &other) = default;
BridgeStdSubResultData &BridgeStdSubResultData::operator=(BridgeStdSubResultData &&other) noexcept = default;
BridgeStdSubResultData::~BridgeStdSubResultData() = default;
