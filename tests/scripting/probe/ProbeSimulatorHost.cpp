/*
 * Calls a simulator's callbacks from C++ and packs each outcome into a list, the callback's result
 * first and then what its in-out arguments hold afterwards. Those arguments are locals or by-value
 * parameters, so a change made by the callback shows up in the answer and not in the caller's
 * variables. The two ref calls pass holder objects instead and need a PyCustomerSimulator. The
 * simulator is dereferenced untested and must not be null.
 */
#include "ProbeSimulatorHost.h"

#include <QPainterPath>
#include <QRectF>

#include <PyCustomerSimulator.h>
#include <ValueHolders.h>

namespace {

// A null unit becomes an invalid QVariant, which keeps it distinct from a unit whose value is 0.
QVariant unitValue(const UnitOfMeasure *unit)
{
    return unit ? QVariant(int(*unit)) : QVariant();
}

} // namespace

QVariantList ProbeSimulatorHost::beforeStart(CustomerSimulator *simulator, bool keepOn)
{
    simulator->beforeStart(keepOn);
    // The invalid QVariant fills the result slot, so keepOn sits at index 1 like the first value
    // of the other answers.
    return {QVariant(), keepOn};
}

QVariantList ProbeSimulatorHost::calcSimuConfig(CustomerSimulator *simulator, int simuAccuracy)
{
    Online::SimuConfig config;
    // The remaining fields keep their defaults, so simuTimeInterval comes back as the default
    // unless the callback changes it.
    config.simuAccuracy = simuAccuracy;
    const bool taken = simulator->calcSimuConfig(config);
    return {taken, config.simuAccuracy, config.simuTimeInterval};
}

QVariantList ProbeSimulatorHost::calcAcce(CustomerSimulator *simulator, IVehicle *vehicle, double acce)
{
    const bool taken = simulator->calcAcce(vehicle, acce);
    return {taken, acce};
}

QVariantList ProbeSimulatorHost::calcAcceWithUnit(CustomerSimulator *simulator, IVehicle *vehicle, double acce,
                                                  int unit)
{
    UnitOfMeasure value = UnitOfMeasure(unit);
    // Any negative unit selects null, not just -1, while 0 passes a pointer to a value of 0. The
    // pointer aims at the local, so the answer carries whatever the callback wrote there.
    UnitOfMeasure *pointer = unit < 0 ? nullptr : &value;
    const bool taken = simulator->calcAcce(vehicle, acce, pointer);
    return {taken, acce, unitValue(pointer)};
}

QVariantList ProbeSimulatorHost::reSetSpeed(CustomerSimulator *simulator, IVehicle *vehicle, double speed)
{
    const bool taken = simulator->reSetSpeed(vehicle, speed);
    return {taken, speed};
}

QVariantList ProbeSimulatorHost::reSetVehicleFront(CustomerSimulator *simulator, IVehicle *vehicle, IVehicle *front)
{
    // The copy leaves front untouched for the comparison below, which is true when the callback
    // kept the same vehicle.
    IVehicle *ahead = front;
    const bool taken = simulator->reSetVehicleFront(vehicle, ahead);
    return {taken, ahead == front};
}

QVariantList ProbeSimulatorHost::boundingRect(CustomerSimulator *simulator, IVehicle *vehicle)
{
    // Starts as a 1 by 1 rectangle at (1, 1), so a callback that leaves it alone is recognisable
    // by those numbers.
    QRectF rect(1, 1, 1, 1);
    const bool taken = simulator->boundingRect(vehicle, rect);
    return {taken, rect};
}

QVariantList ProbeSimulatorHost::shapeBounds(CustomerSimulator *simulator, IVehicle *vehicle)
{
    QPainterPath path;
    const bool taken = simulator->shape(vehicle, path);
    // A path the callback left empty gives a null rectangle.
    return {taken, path.boundingRect()};
}

QVariantList ProbeSimulatorHost::isStopDriving(CustomerSimulator *simulator, IVehicle *vehicle)
{
    return {simulator->isStopDriving(vehicle)};
}

QList<ILaneConnector *> ProbeSimulatorHost::candidateLaneConnectors(CustomerSimulator *simulator, IVehicle *vehicle,
                                                                    const QList<ILaneConnector *> &offered)
{
    return simulator->candidateLaneConnectors(vehicle, offered);
}

QVariantList ProbeSimulatorHost::refCalcAcce(PyCustomerSimulator *simulator, IVehicle *vehicle, double acce)
{
    objreal holder(acce);
    const bool taken = simulator->ref_calcAcce(vehicle, holder);
    return {taken, holder.value};
}

QVariantList ProbeSimulatorHost::refCalcAcceUnit(PyCustomerSimulator *simulator, IVehicle *vehicle, double acce,
                                                 int unit)
{
    objreal holder(acce);
    // There is no null case here: a negative unit is cast as it stands, unlike in
    // calcAcceWithUnit.
    objUnitOfMeasure measure{UnitOfMeasure(unit)};
    const bool taken = simulator->ref_calcAcce_unit(vehicle, holder, measure);
    return {taken, holder.value, int(measure.value)};
}

CustomerSimulator *ProbeSimulatorHost::hostMadeSimulator()
{
    // Built on the first call and kept until the program ends; later calls return the same
    // address, and callers must not delete it.
    static PyCustomerSimulator simulator;
    return &simulator;
}
