#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QObject>

class IVehicle;

namespace TrovaAutonomous {

// An autonomous-driving controller that the host runs alongside the
// simulation: started and stopped with it, and told before the start, after
// every step and before each vehicle moves to its next point. Clearing
// keepOn asks the host not to go on.
class TROVAINTERFACES_EXPORT ITrovaAuto : public QObject
{
    Q_OBJECT

public:
    explicit ITrovaAuto(QObject *parent = nullptr);
    ~ITrovaAuto() override;

    virtual bool start();
    virtual bool stop();
    virtual void beforeStartWrap(bool &keepOn) = 0;
    virtual void afterStepWrap(IVehicle *pIVehicle) = 0;
    virtual void afterOneStepWrap() = 0;
    virtual void afterStopWrap() = 0;
    virtual void beforeNextPointWrap(IVehicle *pIVehicle, bool &keepOn) = 0;
};

} // namespace TrovaAutonomous
