/*
 * Defines the publication record's memberwise copy and move operations and its text form.
 */
#include "BridgeStdPubData.h"

BridgeStdPubData::BridgeStdPubData() = default;
BridgeStdPubData::BridgeStdPubData(const BridgeStdPubData &other) = default;
BridgeStdPubData::BridgeStdPubData(BridgeStdPubData &&other) noexcept = default;
BridgeStdPubData &BridgeStdPubData::operator=(const BridgeStdPubData &other) = default;
BridgeStdPubData &BridgeStdPubData::operator=(BridgeStdPubData &&other) noexcept = default;
BridgeStdPubData::~BridgeStdPubData() = default;

// Topic news with data hi gives "BridgeStdPubData { mTopic: news, mData: hi }"; empty data leaves
// its place blank, as constData still points to a terminator.
QString BridgeStdPubData::toString() const
{
    return QStringLiteral("BridgeStdPubData { mTopic: %1, mData: %2 }")
        .arg(QString::fromUtf8(mTopic.c_str()))
        .arg(QString::fromUtf8(mData.constData()));
}
