/*
 * Plays the host towards an autonomous-driving service, vehicle or controller passed in as a
 * pointer, and keeps one reference host to compare with. The calls go through the interface types,
 * so the same helper works on the reference host's objects and on others. What a call left behind
 * is read back from a local or returned as an id, with no state kept here besides the static root
 * and controller.
 */
#include "ProbeAutoHost.h"

#include "ProbeThreads.h"

#include <HostRootInterface.h>

#include <algorithm>

namespace {

// The downcast has no runtime check. It relies on the root being the HostRootInterface below,
// whose service is a HostAutoInterface.
HostAutoInterface *hostService()
{
    return static_cast<HostAutoInterface *>(ProbeAutoHost::hostRoot()->autoInterface());
}

class HostController : public TrovaAutonomous::ITrovaAuto
{
public:
    void beforeStartWrap(bool &keepOn) override { keepOn = false; }
    void afterStepWrap(IVehicle *) override {}
    void afterOneStepWrap() override {}
    void afterStopWrap() override {}
    void beforeNextPointWrap(IVehicle *, bool &keepOn) override { keepOn = false; }
};

} // namespace

HostRootInterface *ProbeAutoHost::hostRoot()
{
    static HostRootInterface root;
    return &root;
}

TrovaAutonomous::ITrovaAutoInterface *ProbeAutoHost::hostAutoInterface()
{
    return hostService();
}

TrovaAutonomous::ITrovaAutoInterface *ProbeAutoHost::serviceOf(TrovaInterface *root)
{
    return root->autoInterface();
}

QList<long> ProbeAutoHost::hostVehicleIds()
{
    return hostService()->externalVehicleIds();
}

TrovaAutonomous::VehiStatus ProbeAutoHost::hostVehicleStatus(long id)
{
    const QSharedPointer<HostExternalVehicle> vehicle = hostService()->externalVehicle(id);
    return vehicle ? vehicle->status() : TrovaAutonomous::VehiStatus();
}

// -1 marks an id the service does not hold, which keeps it apart from a held vehicle with 0 steps.
int ProbeAutoHost::hostVehicleSteps(long id)
{
    const QSharedPointer<HostExternalVehicle> vehicle = hostService()->externalVehicle(id);
    return vehicle ? vehicle->drivenSteps() : -1;
}

long ProbeAutoHost::createVehicle(TrovaAutonomous::ITrovaAutoInterface *service,
                                  const TrovaAutonomous::VehiStatus &status)
{
    const QSharedPointer<TrovaAutonomous::IExternalVehicle> vehicle = service->createExternalVehicle(status);
    return vehicle ? vehicle->id() : -1;
}

// The status lives on this stack frame, so the service may use the pointer just during the call. A
// service that writes nothing to it gives back the id passed in.
qint64 ProbeAutoHost::createVehicleFromHostStatus(TrovaAutonomous::ITrovaAutoInterface *service, qint64 id)
{
    TrovaAutonomous::VehiStatus status;
    status.vehiStableStatus.id = id;
    service->createExternalVehicle2(&status);
    return status.vehiStableStatus.id;
}

double ProbeAutoHost::updateFromHostStatus(TrovaAutonomous::ITrovaAutoInterface *service, long id)
{
    TrovaAutonomous::VehiDynaStatus status;
    service->updateExternalVehicle2(id, &status);
    return status.x;
}

QList<long> ProbeAutoHost::driveVehicles(TrovaAutonomous::ITrovaAutoInterface *service, const QList<long> &ids)
{
    // Keyed by id, so repeated ids collapse: 5, 3, 5 asks for two steps, each default-constructed.
    QHash<long, TrovaAutonomous::VehiDrivingOneStep> steps;
    for (long id : ids)
        steps.insert(id, TrovaAutonomous::VehiDrivingOneStep());
    const QSet<long> driven = service->driveExternalVehiclesByOneStep(steps);
    QList<long> sorted(driven.cbegin(), driven.cend());
    // A QSet has no stable order, so the ids are sorted to make results comparable.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool ProbeAutoHost::drive(TrovaAutonomous::IExternalVehicle *vehicle, double x)
{
    TrovaAutonomous::VehiDrivingOneStep step;
    step.vehiDynaStatus.x = x;
    return vehicle->drive(step);
}

bool ProbeAutoHost::driveFromThread(TrovaAutonomous::IExternalVehicle *vehicle, double x)
{
    return onNativeThread<bool>([vehicle, x] { return drive(vehicle, x); });
}

long ProbeAutoHost::vehicleIdFromThread(TrovaAutonomous::IExternalVehicle *vehicle)
{
    return onNativeThread<long>([vehicle] { return vehicle->id(); });
}

TrovaAutonomous::AutoVehiType ProbeAutoHost::autoVehiTypeOf(TrovaAutonomous::IExternalVehicle *vehicle)
{
    return vehicle->getAutoVehiType();
}

TrovaAutonomous::ITrovaAuto *ProbeAutoHost::hostController()
{
    static HostController controller;
    return &controller;
}

bool ProbeAutoHost::keepsOnBeforeStart(TrovaAutonomous::ITrovaAuto *controller)
{
    // Starts as true, so a controller that leaves it alone yields true, while HostController
    // yields false.
    bool keepOn = true;
    controller->beforeStartWrap(keepOn);
    return keepOn;
}
