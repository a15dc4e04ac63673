#pragma once

#include "HostAutoHistory.h"
#include "HostManualDrive.h"
#include "HostSceneDraft.h"
#include "HostSceneItems.h"
#include "HostSimulation.h"
#include "RoadNet.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class HostEgos;
class NetCallbacks;
namespace TROVA_NET {
class RoadNetInterfaces;
} // namespace TROVA_NET

// The open project as the host window and its command server share it: the
// network with its interface objects and the session it was opened in, its
// runs, the scene draft, the undo history and the vehicles under test.
class HostSession : public QObject
{
    Q_OBJECT

public:
    // The draft a command is meant for, by its key ("scene." or
    // "continuous."), or either.
    enum class DraftKind { Any, Fragment, Continuous };

    // The plug-in's network callbacks hear which interface objects are the
    // open network's.
    explicit HostSession(std::shared_ptr<NetCallbacks> callbacks, QObject *parent = nullptr);
    ~HostSession() override;

    TROVA_NET::RoadNet &net() { return mNet; }
    const TROVA_NET::RoadNet &net() const { return mNet; }
    bool isOpen() const { return mOpen; }
    // Changes with each network made the open one.
    quint64 token() const { return mToken; }
    TROVA_NET::RoadNetInterfaces *interfaces() const { return mInterfaces.get(); }
    HostSimulation &simulation() { return mSimulation; }
    const HostSimulation &simulation() const { return mSimulation; }
    HostAutoHistory &history() { return mHistory; }
    const HostAutoHistory &history() const { return mHistory; }
    HostSceneDraft &draft() { return mDraft; }
    const HostSceneDraft &draft() const { return mDraft; }
    HostEgos &egos() const { return *mEgos; }

    // Makes the network the open one: a new session, no run, no draft and a
    // history that starts at it.
    void adopt(TROVA_NET::RoadNet &&net);
    // Whether the network has no file of its own yet.
    bool hasTemporaryPath() const;

    HostDocumentState documentState() const;
    // The answer's data with the history after the command.
    QVariantMap historyData(QVariantMap data = {}) const;
    // Why the draft cannot be read (`changes` false) or changed; empty when
    // it can.
    QString draftRefusal(bool changes, DraftKind kind) const;
    // A success with the draft's record (its routes in `ready` with the
    // items given there) and the history.
    QVariantMap draftAnswer(const QString &message) const;
    // The run as keyboard driving sees it.
    HostManualDrive::Run manualDriveRun() const;

    // The preview speed, now and for the runs to come.
    void setMultiplier(int multiplier);
    // The run's display options (by the names of VisualizationOption) that
    // the view follows were set.
    void setVisualizationOptions(const QVariantMap &options) { emit visualizationOptionsChanged(options); }
    // The preview speed of the network's run settings, while no run goes.
    void applyRunSettingsSpeed();

signals:
    void multiplierChanged(int multiplier);
    void visualizationOptionsChanged(const QVariantMap &options);
    // Another network is the open one; what showed the last one's run ends.
    void adopted();

private:
    std::shared_ptr<NetCallbacks> mCallbacks;
    TROVA_NET::RoadNet mNet;
    // The open network's interface objects, for the plug-in's callbacks.
    std::unique_ptr<TROVA_NET::RoadNetInterfaces> mInterfaces;
    bool mOpen = false;
    quint64 mToken = 0;
    // After the interface objects: a run's plug-in calls use them until it
    // has ended.
    HostSimulation mSimulation;
    HostAutoHistory mHistory;
    HostSceneDraft mDraft;
    HostEgos *mEgos;
};
