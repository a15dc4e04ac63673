#pragma once

#include "ScenePlan.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace TROVA_NET { class RoadNet; }

// The selected scene of a run start as the simulation runs it: a fragment
// scene ("scene:<id>") or a continuous scene's fragments in turn
// ("continuous:<id>"). Each ego route the start assigns gets its vehicle
// under test: a built-in one (HostEgoVehicles) or one of the user's
// records; ego routes without an assignment stay out of the run.
// Background participants set off at their dispatch times.
namespace HostSceneRun {

// An ego route whose vehicle the host drives rather than the model: from
// the keyboard, or by the user's controller program over its link. A
// continuous scene has one for each of its fragments, driven in turn.
struct OutsideEgo
{
    // The fragment's place in the run (ScenePlan::segments).
    int segment = 0;
    qint64 fragmentSceneId = 0;
    qint64 externalEgoId = 0;
    qint64 routeId = 0;
    QString routeName;
    // Network coordinates, and the speed the route asks for (m/s).
    QVector<QPointF> path;
    double speed = 0;
};

struct Plan
{
    TROVA_MODEL::ScenePlan scene;
    QVector<OutsideEgo> outsideEgos;
    // Empty when the plan can run, else why not.
    QString error;
};

// `assignments` are the start payload's egoAssignments.
Plan build(const TROVA_NET::RoadNet &net, const QString &sceneKey, const QVariantList &assignments);

// The progress of a continuous scene's run (Snapshot::ContinuousRuntime);
// empty for a fragment scene. `stopped` when the run was ended.
QVariantMap continuousRuntime(const TROVA_MODEL::ScenePlan &scene, const TROVA_MODEL::SceneProgress &progress,
                              bool stopped);

} // namespace HostSceneRun
