#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QObject>

namespace TrovaAutonomous {
class ITrovaAutoInterface;
}

// The root of the host API: a script reaches every other host interface from
// it. The host application owns it.
class TROVAINTERFACES_EXPORT TrovaInterface : public QObject
{
    Q_OBJECT

public:
    TrovaInterface();
    ~TrovaInterface() override;

    // The host's service for externally driven vehicles; null where the host
    // offers none.
    virtual TrovaAutonomous::ITrovaAutoInterface *autoInterface();
};
