#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <Online/DynaVehiParam.h>
#include <Online/Pedestrian/PedestrianStatus.h>
#include <Online/SignalPhaseColor.h>
#include <Online/VehiInfoAggregated.h>
#include <Online/VehiInfoCollected.h>
#include <Online/VehiQueueAggregated.h>
#include <Online/VehiQueueCounted.h>
#include <Online/VehiTravelAggregated.h>
#include <Online/VehiTravelDetected.h>
#include <Online/VehiclePosition.h>
#include <Online/VehicleStatus.h>

class IBusLine;
class IPedestrian;
class IVehicle;
class IVehicleDrivingManagerTask;
class IVehicleDrivingTask;

namespace Online::Interaction {
// How one vehicle gives way to another it meets.
struct DynaVehicleAvoidanceInfo
{
    long vehiId = 0;
    long otherVehiId = 0;
    qreal distance = 0;
};
} // namespace Online::Interaction

// The host's simulation as scripts reach it: the run (start, steps, pause,
// stop), its settings and clock, its vehicles and pedestrians, the signal
// colours, the detectors' results and snapshots. Made elsewhere than by the
// host, it runs nothing: the getters answer defaults and empty lists, and
// the changes do nothing.
class TROVAINTERFACES_EXPORT SimuInterface
{
public:
    SimuInterface();
    virtual ~SimuInterface();

    virtual IVehicleDrivingManagerTask *vehicleDrivingManagerTask();
    virtual QList<IVehicleDrivingTask *> vehicleDrivingTasks();
    virtual bool byCpuTime();
    virtual bool setByCpuTime(bool bByCpuTime);
    virtual void startSimu();
    virtual void stepSimu();
    virtual void pauseSimu();
    virtual void stopSimu();
    virtual bool isRunning();
    virtual bool isPausing();
    virtual bool isRecordTrace();
    virtual void setIsRecordTrace(bool bRecord);
    virtual bool isRecordPedestrianTrace();
    virtual void setIsRecordPedestrianTrace(bool bRecord);
    virtual bool isRecordSignalLampStatus();
    virtual void setIsRecordSignalLampStatus(bool bRecord);
    virtual long simuIntervalScheming();
    virtual void setSimuIntervalScheming(long interval);
    virtual int simuAccuracy();
    virtual void setSimuAccuracy(int accuracy);
    virtual int acceMultiples();
    virtual void setAcceMultiples(int multiples);
    virtual void setThreadCount(int count);
    virtual int randSeed();
    virtual void setRandSeed(int seed);
    virtual qreal acceMultiplesReally();
    virtual long batchNumber();
    virtual qint64 timeOnBatchNumber(long batchNumber);
    virtual qreal batchIntervalReally();
    virtual qint64 startMSecsSinceEpoch();
    virtual qint64 stopMSecsSinceEpoch();
    virtual long simuTimeIntervalWithAcceMutiples();
    virtual long vehiCountTotal();
    virtual long vehiCountRunning();
    virtual IVehicle *getVehicle(long vehiId);
    virtual QList<IVehicle *> allVehiStarted();
    virtual QList<IVehicle *> allVehicle();
    virtual QList<Online::VehicleStatus> getVehisStatus(long batchNumber = 0,
                                                        UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QList<Online::VehiclePosition> getVehiTrace(long vehiId, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QList<Online::SignalPhaseColor> getSignalPhasesColor(bool bPlanInCurrSimuTime = false);
    virtual QList<Online::VehiInfoCollected> getVehisInfoCollected();
    virtual QList<Online::VehiInfoAggregated> getVehisInfoAggregated();
    virtual QList<Online::VehiQueueCounted> getVehisQueueCounted();
    virtual QList<Online::VehiQueueAggregated> getVehisQueueAggregated();
    virtual QList<Online::VehiTravelDetected> getVehisTravelDetected();
    virtual QList<Online::VehiTravelAggregated> getVehisTravelAggregated();
    virtual IVehicle *createGVehicle(Online::DynaVehiParam dynaVehi, bool bStarted = true, bool bInitLaneObject = true);
    virtual IVehicle *createBus(IBusLine *pBusLine, qreal startSimuDateTime);
    virtual QString catchSnapshotAsString();
    virtual bool loadSnapshotFromString(QString data);
    virtual void stopVehicleDriving(IVehicle *pVehicle);
    virtual void pauseSimuOrNot();
    virtual QList<IVehicle *> vehisInLink(long linkId);
    virtual QList<IVehicle *> vehisInLane(long laneId);
    virtual QList<IVehicle *> vehisInConnector(long connectorId);
    virtual QList<IVehicle *> vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId);
    // Whether the queue counter has counted; its latest queue length and
    // vehicle count go into the two references.
    virtual bool queueRecently(long queueCounterId, qreal &queueLength, int &vehiCount,
                               UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QList<Online::Pedestrian::PedestrianStatus> getPedestriansStatusByRegionId(long regionId);
    virtual QList<IPedestrian *> allPedestrianStarted();
    virtual int getGeneratedPedestrianCount();
    virtual int getActivePedestrianCount();
    virtual QList<IVehicle *> getVehiclesOnSingleRouting(long singleRoutingId);
    // Who gives way to whom now: by vehicle, the vehicles it gives way to.
    virtual QHash<long, QMap<long, Online::Interaction::DynaVehicleAvoidanceInfo>> allVehicleAvoidanceInfos();
};
