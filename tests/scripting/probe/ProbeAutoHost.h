#pragma once

#include <TrovaAutonomous/IExternalVehicle.h>
#include <TrovaAutonomous/ITrovaAuto.h>
#include <TrovaAutonomous/ITrovaAutoInterface.h>
#include <TrovaAutonomous/VehiStatus.h>

#include <QList>

class HostRootInterface;
class TrovaInterface;

// The host's side of autonomous driving: the reference host's service with
// what it holds, and the calls the host's simulation makes into a service, an
// external vehicle or a controller, which may be Python's.
class ProbeAutoHost
{
public:
    // The root interface ProbeHost publishes for the Corvex platform.
    static HostRootInterface *hostRoot();
    static TrovaAutonomous::ITrovaAutoInterface *hostAutoInterface();
    // The service a root interface hands the host.
    static TrovaAutonomous::ITrovaAutoInterface *serviceOf(TrovaInterface *root);
    // The reference host's live external vehicles and what it holds of one.
    static QList<long> hostVehicleIds();
    static TrovaAutonomous::VehiStatus hostVehicleStatus(long id);
    static int hostVehicleSteps(long id);

    // The identifier of the vehicle the service created; -1 for none.
    static long createVehicle(TrovaAutonomous::ITrovaAutoInterface *service,
                              const TrovaAutonomous::VehiStatus &status);
    // Lends the service a host status with the identifier; what the status
    // holds as its identifier after the call.
    static qint64 createVehicleFromHostStatus(TrovaAutonomous::ITrovaAutoInterface *service, qint64 id);
    // Lends the service a host dynamic state at x = 0; its x after the call.
    static double updateFromHostStatus(TrovaAutonomous::ITrovaAutoInterface *service, long id);
    // Drives the vehicles one step; the identifiers the service says it
    // drove, in ascending order.
    static QList<long> driveVehicles(TrovaAutonomous::ITrovaAutoInterface *service, const QList<long> &ids);

    // Drives the vehicle one step to x.
    static bool drive(TrovaAutonomous::IExternalVehicle *vehicle, double x);
    // Each makes its call on a new native thread and waits for it.
    static bool driveFromThread(TrovaAutonomous::IExternalVehicle *vehicle, double x);
    static long vehicleIdFromThread(TrovaAutonomous::IExternalVehicle *vehicle);
    static TrovaAutonomous::AutoVehiType autoVehiTypeOf(TrovaAutonomous::IExternalVehicle *vehicle);

    // A controller of the host's own, which clears keepOn before the start.
    static TrovaAutonomous::ITrovaAuto *hostController();
    // Asks the controller before the start with keepOn set; keepOn after.
    static bool keepsOnBeforeStart(TrovaAutonomous::ITrovaAuto *controller);
};
