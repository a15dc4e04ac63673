#pragma once

#include "BridgeFlowContext.h"
#include "BridgeStdDataMeta.h"
#include "TrovaBridgeGlobal.h"

#include <QSharedPointer>
#include <QString>

#include <string>

// A request to subscribe a flow to a topic for every publication. Copies
// carry the topic and the flow context; mMeta is always the record's own
// default metadata.
struct TROVABRIDGE_EXPORT BridgeStdSubData
{
    BridgeStdSubData();
    BridgeStdSubData(const BridgeStdSubData &other);
    BridgeStdSubData(BridgeStdSubData &&other) noexcept;
    BridgeStdSubData &operator=(const BridgeStdSubData &other);
    BridgeStdSubData &operator=(BridgeStdSubData &&other) noexcept;
    ~BridgeStdSubData();

    // "BridgeStdSubData { mTopic: <topic>, mpFlowContext: <context> }", the
    // context being "null" when there is none.
    QString toString() const;

    std::string mTopic;
    BridgeStdDataMeta mMeta;
    QSharedPointer<BridgeFlowContext> mpFlowContext;
};
