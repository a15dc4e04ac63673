/*
 * Gives every virtual member a body, so the class can be instantiated and a derived class need
 * override only the members it serves. The class has no fields: a setter drops its argument, and
 * the matching getter answers the same before and after it. Calls may therefore come in any order,
 * and none affects another.
 */
#include "SimuInterface.h"

SimuInterface::SimuInterface() = default;

// Being virtual, it lets a derived object be deleted through a SimuInterface pointer.
SimuInterface::~SimuInterface() = default;

IVehicleDrivingManagerTask *SimuInterface::vehicleDrivingManagerTask()
{
    return nullptr;
}

QList<IVehicleDrivingTask *> SimuInterface::vehicleDrivingTasks()
{
    return {};
}

bool SimuInterface::byCpuTime()
{
    return false;
}

// The result is false for either argument, so it doesn't echo the value asked for.
bool SimuInterface::setByCpuTime(bool)
{
    return false;
}

// Leaves isRunning() at false, so a caller that waits for the run to begin would wait forever on
// this body.
void SimuInterface::startSimu() { }

void SimuInterface::stepSimu() { }

void SimuInterface::pauseSimu() { }

void SimuInterface::stopSimu() { }

bool SimuInterface::isRunning()
{
    return false;
}

bool SimuInterface::isPausing()
{
    return false;
}

bool SimuInterface::isRecordTrace()
{
    return false;
}

void SimuInterface::setIsRecordTrace(bool) { }

bool SimuInterface::isRecordPedestrianTrace()
{
    return false;
}

void SimuInterface::setIsRecordPedestrianTrace(bool) { }

bool SimuInterface::isRecordSignalLampStatus()
{
    return false;
}

void SimuInterface::setIsRecordSignalLampStatus(bool) { }

long SimuInterface::simuIntervalScheming()
{
    return 0;
}

void SimuInterface::setSimuIntervalScheming(long) { }

// Zero is a possible answer here, so a caller that divides by it has to test it first;
// acceMultiples() is the same.
int SimuInterface::simuAccuracy()
{
    return 0;
}

void SimuInterface::setSimuAccuracy(int) { }

int SimuInterface::acceMultiples()
{
    return 0;
}

void SimuInterface::setAcceMultiples(int) { }

// Has no getter in this class, so a caller can't read the count back.
void SimuInterface::setThreadCount(int) { }

int SimuInterface::randSeed()
{
    return 0;
}

void SimuInterface::setRandSeed(int) { }

qreal SimuInterface::acceMultiplesReally()
{
    return 0.0;
}

long SimuInterface::batchNumber()
{
    return 0;
}

qint64 SimuInterface::timeOnBatchNumber(long)
{
    return 0;
}

qreal SimuInterface::batchIntervalReally()
{
    return 0.0;
}

qint64 SimuInterface::startMSecsSinceEpoch()
{
    return 0;
}

qint64 SimuInterface::stopMSecsSinceEpoch()
{
    return 0;
}

long SimuInterface::simuTimeIntervalWithAcceMutiples()
{
    return 0;
}

long SimuInterface::vehiCountTotal()
{
    return 0;
}

long SimuInterface::vehiCountRunning()
{
    return 0;
}

// Answers null for each id, so the result needs a test before use.
IVehicle *SimuInterface::getVehicle(long)
{
    return nullptr;
}

QList<IVehicle *> SimuInterface::allVehiStarted()
{
    return {};
}

QList<IVehicle *> SimuInterface::allVehicle()
{
    return {};
}

// The default arguments stand in the header and are chosen by the static type of the call, not by
// the override that runs.
QList<Online::VehicleStatus> SimuInterface::getVehisStatus(long, UnitOfMeasure)
{
    return {};
}

QList<Online::VehiclePosition> SimuInterface::getVehiTrace(long, UnitOfMeasure)
{
    return {};
}

QList<Online::SignalPhaseColor> SimuInterface::getSignalPhasesColor(bool)
{
    return {};
}

QList<Online::VehiInfoCollected> SimuInterface::getVehisInfoCollected()
{
    return {};
}

QList<Online::VehiInfoAggregated> SimuInterface::getVehisInfoAggregated()
{
    return {};
}

QList<Online::VehiQueueCounted> SimuInterface::getVehisQueueCounted()
{
    return {};
}

QList<Online::VehiQueueAggregated> SimuInterface::getVehisQueueAggregated()
{
    return {};
}

QList<Online::VehiTravelDetected> SimuInterface::getVehisTravelDetected()
{
    return {};
}

QList<Online::VehiTravelAggregated> SimuInterface::getVehisTravelAggregated()
{
    return {};
}

// No vehicle is made, whatever the two flags say, and the caller gets null.
IVehicle *SimuInterface::createGVehicle(Online::DynaVehiParam, bool, bool)
{
    return nullptr;
}

IVehicle *SimuInterface::createBus(IBusLine *, qreal)
{
    return nullptr;
}

QString SimuInterface::catchSnapshotAsString()
{
    return {};
}

// Refuses any text, including what catchSnapshotAsString() returned.
bool SimuInterface::loadSnapshotFromString(QString)
{
    return false;
}

void SimuInterface::stopVehicleDriving(IVehicle *) { }

// Toggles nothing: isPausing() is false after one call and after two.
void SimuInterface::pauseSimuOrNot() { }

QList<IVehicle *> SimuInterface::vehisInLink(long)
{
    return {};
}

QList<IVehicle *> SimuInterface::vehisInLane(long)
{
    return {};
}

QList<IVehicle *> SimuInterface::vehisInConnector(long)
{
    return {};
}

QList<IVehicle *> SimuInterface::vehisInLaneConnector(long, long, long)
{
    return {};
}

// The two references aren't written, so after false they hold what the caller had in them;
// uninitialised variables stay so.
bool SimuInterface::queueRecently(long, qreal &, int &, UnitOfMeasure)
{
    return false;
}

QList<Online::Pedestrian::PedestrianStatus> SimuInterface::getPedestriansStatusByRegionId(long)
{
    return {};
}

QList<IPedestrian *> SimuInterface::allPedestrianStarted()
{
    return {};
}

int SimuInterface::getGeneratedPedestrianCount()
{
    return 0;
}

int SimuInterface::getActivePedestrianCount()
{
    return 0;
}

QList<IVehicle *> SimuInterface::getVehiclesOnSingleRouting(long)
{
    return {};
}

// The outer hash is empty, so a lookup by vehicle finds no inner map.
QHash<long, QMap<long, Online::Interaction::DynaVehicleAvoidanceInfo>> SimuInterface::allVehicleAvoidanceInfos()
{
    return {};
}
