#pragma once

#include "RoadNet.h"
#include "RoadSceneSignalControl.h"

#include <QString>
#include <QVariantMap>

// A scene's signal control as the workbench edits it: the summary that
// signal.openPlan answers, and each signal.* change. Every change is made
// on a copy and kept only when it succeeds, so a refused command changes
// nothing; the functions return an empty text on success, else the reason.
class HostSceneSignals
{
public:
    HostSceneSignals(TROVA_NET::RoadSceneSignalControl &control, const TROVA_NET::RoadNet &net);

    // The controllers, plans, phases and the network's lamps with the
    // phase each is bound to, and their counts.
    static QVariantMap summary(const TROVA_NET::RoadSceneSignalControl &control, const TROVA_NET::RoadNet &net);
    // The network's fixed-time plans as a scene's, one controller each.
    static TROVA_NET::RoadSceneSignalControl fromNetwork(const TROVA_NET::RoadNet &net);
    // The draft's sourceControllerMappings: the inherited controllers.
    static QVariantList sourceMappings(const TROVA_NET::RoadSceneSignalControl &control);
    // Whether a scene with this control runs the phase: of its own plans
    // when it has them, else of the network's.
    static bool runsPhase(const TROVA_NET::RoadSceneSignalControl &control, const TROVA_NET::RoadNet &net,
                          qint64 phaseId);

    QString createController(QString *name);
    QString inheritNetwork();
    QString renameController(const QVariantMap &payload);
    QString removeController(const QVariantMap &payload);
    QString createPlan(const QVariantMap &payload);
    QString savePlan(const QVariantMap &payload);
    QString removePlan(const QVariantMap &payload);
    QString createPhase(const QVariantMap &payload);
    QString savePhase(const QVariantMap &payload);
    QString removePhase(const QVariantMap &payload);
    QString movePhase(const QVariantMap &payload);
    QString resetPlan();
    QString bindPhase(const QVariantMap &payload);
    QString bindController(const QVariantMap &payload);
    QString importPlan(const QString &filePath);
    QString exportPlan(const QString &filePath) const;

private:
    TROVA_NET::RoadSceneSignalPlan *plan(qint64 id);
    TROVA_NET::RoadSceneSignalPhase *phase(qint64 id, TROVA_NET::RoadSceneSignalPlan **owner = nullptr);
    // The plan or phase the payload names; null with the reason.
    TROVA_NET::RoadSceneSignalPlan *planOf(const QVariantMap &payload, QString *error);
    TROVA_NET::RoadSceneSignalPhase *phaseOf(const QVariantMap &payload, TROVA_NET::RoadSceneSignalPlan **owner,
                                             QString *error);
    bool hasController(qint64 id) const;
    qint64 nextId() const;
    // The lamps of a network lamp list that the network does not hold.
    QString unknownLamp(const QVector<qint64> &lampIds) const;

    TROVA_NET::RoadSceneSignalControl &mControl;
    const TROVA_NET::RoadNet &mNet;
};
