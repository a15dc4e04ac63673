#pragma once

#include "TROVA_WIN.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <SimuInterface.h>
#include <optional>

class HostMainWindow;
class HostSimulation;
namespace TROVA_MODEL {
class SimulationInterfaces;
struct SimulationFrame;
} // namespace TROVA_MODEL

// The window's runs as scripts reach them (HostRootInterface). Run control
// works as the window's run commands do, on the window's thread; on the
// run's own thread (in a plug-in's callback) stopSimu() asks the run to end
// and the window takes the end, so that neither thread waits for the other.
// Every call that waits for the run's thread gives the Python interpreter
// lock up meanwhile (HostWaits). The reads answer on both threads, from the
// run's published frames and objects; elsewhere they answer as a
// SimuInterface made by a script does.
//
// The settings a script makes (seed, accuracy, scheduled interval) take the
// place of the network's run settings in the runs it starts; they read as
// the run goes while one does, and as the last run went once it has ended
// until a script sets them again. A value out of its range is refused with
// a warning that says why. Traces are recorded while isRecordTrace()
// holds, from the frames the run publishes (about every 20 ms of wall
// time). Detector results are those of the last run, once it has ended.
// The snapshot text is JSON (docs/python-module.md, "Scripts in the host").
class TROVA_WIN_EXPORT HostSimuInterface : public SimuInterface
{
public:
    HostSimuInterface();
    ~HostSimuInterface() override;

    void attach(HostMainWindow *window);

    // Run control, settings and clock (HostSimuInterface.cpp).
    bool byCpuTime() override;
    bool setByCpuTime(bool bByCpuTime) override;
    void startSimu() override;
    void stepSimu() override;
    void pauseSimu() override;
    void stopSimu() override;
    bool isRunning() override;
    bool isPausing() override;
    bool isRecordTrace() override;
    void setIsRecordTrace(bool bRecord) override;
    bool isRecordPedestrianTrace() override;
    void setIsRecordPedestrianTrace(bool bRecord) override;
    bool isRecordSignalLampStatus() override;
    void setIsRecordSignalLampStatus(bool bRecord) override;
    long simuIntervalScheming() override;
    void setSimuIntervalScheming(long interval) override;
    int simuAccuracy() override;
    void setSimuAccuracy(int accuracy) override;
    int acceMultiples() override;
    void setAcceMultiples(int multiples) override;
    void setThreadCount(int count) override;
    int randSeed() override;
    void setRandSeed(int seed) override;
    qreal acceMultiplesReally() override;
    long batchNumber() override;
    qint64 timeOnBatchNumber(long batchNumber) override;
    qreal batchIntervalReally() override;
    qint64 startMSecsSinceEpoch() override;
    qint64 stopMSecsSinceEpoch() override;
    long simuTimeIntervalWithAcceMutiples() override;
    long vehiCountTotal() override;
    long vehiCountRunning() override;
    void pauseSimuOrNot() override;

    // Vehicles, pedestrians, detectors and snapshots (HostSimuVehicles.cpp).
    IVehicleDrivingManagerTask *vehicleDrivingManagerTask() override;
    QList<IVehicleDrivingTask *> vehicleDrivingTasks() override;
    IVehicle *getVehicle(long vehiId) override;
    QList<IVehicle *> allVehiStarted() override;
    QList<IVehicle *> allVehicle() override;
    QList<Online::VehicleStatus> getVehisStatus(long batchNumber = 0,
                                                UnitOfMeasure unit = UnitOfMeasure::Default) override;
    QList<Online::VehiclePosition> getVehiTrace(long vehiId, UnitOfMeasure unit = UnitOfMeasure::Default) override;
    QList<Online::SignalPhaseColor> getSignalPhasesColor(bool bPlanInCurrSimuTime = false) override;
    QList<Online::VehiInfoCollected> getVehisInfoCollected() override;
    QList<Online::VehiInfoAggregated> getVehisInfoAggregated() override;
    QList<Online::VehiQueueCounted> getVehisQueueCounted() override;
    QList<Online::VehiQueueAggregated> getVehisQueueAggregated() override;
    QList<Online::VehiTravelDetected> getVehisTravelDetected() override;
    QList<Online::VehiTravelAggregated> getVehisTravelAggregated() override;
    IVehicle *createGVehicle(Online::DynaVehiParam dynaVehi, bool bStarted = true,
                             bool bInitLaneObject = true) override;
    IVehicle *createBus(IBusLine *pBusLine, qreal startSimuDateTime) override;
    QString catchSnapshotAsString() override;
    bool loadSnapshotFromString(QString data) override;
    void stopVehicleDriving(IVehicle *pVehicle) override;
    QList<IVehicle *> vehisInLink(long linkId) override;
    QList<IVehicle *> vehisInLane(long laneId) override;
    QList<IVehicle *> vehisInConnector(long connectorId) override;
    QList<IVehicle *> vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId) override;
    bool queueRecently(long queueCounterId, qreal &queueLength, int &vehiCount,
                       UnitOfMeasure unit = UnitOfMeasure::Default) override;
    QList<Online::Pedestrian::PedestrianStatus> getPedestriansStatusByRegionId(long regionId) override;
    QList<IPedestrian *> allPedestrianStarted() override;
    int getGeneratedPedestrianCount() override;
    int getActivePedestrianCount() override;
    QList<IVehicle *> getVehiclesOnSingleRouting(long singleRoutingId) override;

private:
    // A setting a script made for the runs to come, and the generation of
    // the window's runs then (HostSimulation::generation()).
    template<class T>
    struct ScriptSetting
    {
        std::optional<T> value;
        quint64 madeInRun = 0;
    };
    template<class T, class FromRun>
    std::optional<T> settingNow(const ScriptSetting<T> &script, FromRun fromRun) const;
    template<class T>
    void keepSetting(ScriptSetting<T> &script, T value);

    // The window's thread.
    bool onHostThread() const;
    // The run, for a read: on the window's thread or the run's own; null
    // elsewhere or without a window.
    HostSimulation *readableRun() const;
    TROVA_MODEL::SimulationInterfaces *runObjects() const;
    std::shared_ptr<const TROVA_MODEL::SimulationFrame> latestFrame() const;
    // The step length of the run (or of the runs to come), ms.
    int stepMs();
    void recordTrace();

    QPointer<HostMainWindow> mWindow;
    bool mByCpuTime = false;
    int mMultiplierBeforeCpuTime = 1;
    bool mRecordTrace = false;
    bool mRecordPedestrianTrace = false;
    bool mRecordLampStatus = false;
    int mThreadCount = 1;
    ScriptSetting<long> mIntervalScheming;
    ScriptSetting<int> mAccuracy;
    ScriptSetting<int> mSeed;
    // The traces of the vehicles of the run, as the frames went.
    QTimer mTraceTimer;
    QHash<long, QList<Online::VehiclePosition>> mTraces;
    qint64 mTracedSteps = -1;
};
