#pragma once

#include <QList>
#include <QVariantList>

class CustomerSimulator;
class ILaneConnector;
class IVehicle;
class PyCustomerSimulator;

// What a host does with a plug-in's simulation callbacks, which may be
// Python's: each call answers what the callback answered and the values it
// left in the host's references, as [result, value…]. A unit of -1 passes
// a null unit pointer.
class ProbeSimulatorHost
{
public:
    static QVariantList beforeStart(CustomerSimulator *simulator, bool keepOn);
    static QVariantList calcSimuConfig(CustomerSimulator *simulator, int simuAccuracy);
    static QVariantList calcAcce(CustomerSimulator *simulator, IVehicle *vehicle, double acce);
    static QVariantList calcAcceWithUnit(CustomerSimulator *simulator, IVehicle *vehicle, double acce, int unit);
    static QVariantList reSetSpeed(CustomerSimulator *simulator, IVehicle *vehicle, double speed);
    static QVariantList reSetVehicleFront(CustomerSimulator *simulator, IVehicle *vehicle, IVehicle *front);
    static QVariantList boundingRect(CustomerSimulator *simulator, IVehicle *vehicle);
    static QVariantList shapeBounds(CustomerSimulator *simulator, IVehicle *vehicle);
    static QVariantList isStopDriving(CustomerSimulator *simulator, IVehicle *vehicle);
    static QList<ILaneConnector *> candidateLaneConnectors(CustomerSimulator *simulator, IVehicle *vehicle,
                                                           const QList<ILaneConnector *> &offered);
    // The ref_ member itself, with holders of the host's.
    static QVariantList refCalcAcce(PyCustomerSimulator *simulator, IVehicle *vehicle, double acce);
    static QVariantList refCalcAcceUnit(PyCustomerSimulator *simulator, IVehicle *vehicle, double acce, int unit);
    // A PyCustomerSimulator that the host made and keeps, handed out as a
    // CustomerSimulator.
    static CustomerSimulator *hostMadeSimulator();
};
