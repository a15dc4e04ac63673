#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>

// The session a message belongs to: the session id and the plug-in (source)
// that announced it.
class TROVAINTERFACES_EXPORT BridgeContext
{
public:
    BridgeContext(QString sessionId, long sourceId);

    QString getSessionId() const;
    long getSourceId() const;

private:
    QString mSessionId;
    long mSourceId;
};
