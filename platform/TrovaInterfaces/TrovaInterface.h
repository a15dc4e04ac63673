#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QObject>

// The root of the host API: a script reaches every other host interface from
// it. The host application owns it.
class TROVAINTERFACES_EXPORT TrovaInterface : public QObject
{
    Q_OBJECT

public:
    TrovaInterface();
    ~TrovaInterface() override;
};
