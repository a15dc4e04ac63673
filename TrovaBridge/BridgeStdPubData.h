#pragma once

#include "TrovaBridgeGlobal.h"

#include <QByteArray>
#include <QString>

#include <string>

// A publication request: data for every subscriber of a topic.
struct TROVABRIDGE_EXPORT BridgeStdPubData
{
    BridgeStdPubData();
    BridgeStdPubData(const BridgeStdPubData &other);
    BridgeStdPubData(BridgeStdPubData &&other) noexcept;
    BridgeStdPubData &operator=(const BridgeStdPubData &other);
    BridgeStdPubData &operator=(BridgeStdPubData &&other) noexcept;
    ~BridgeStdPubData();

    // "BridgeStdPubData { mTopic: <topic>, mData: <data> }", each read as
    // UTF-8 up to its first zero byte.
    QString toString() const;

    std::string mTopic;
    QByteArray mData;
};
