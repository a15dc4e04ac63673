#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace TROVA_MODEL {

// What a scene adds to a run besides its vehicles: obstacles that close
// lanes, and triggers that hold a background participant back until its ego
// vehicle is where the interaction wants it. Points are in the network's
// scene frame (y downwards), times in seconds.

struct SimulationObstacle
{
    QString name;
    QPolygonF polygon;
    double startSec = 0;
    double endSec = 1e9;
};

// A TTC trigger of a background participant: the ego route it watches
// (their lines meet at the interaction point) and the wanted time between
// them there: positive when the participant is to be there first.
struct SceneTrigger
{
    QString name;
    qint64 egoRouteId = 0;
    double targetTtcSec = 0.8;
};

// A trigger as a run frame shows it. Status words: "waiting_ego" (the ego
// vehicle stands; the participant waits), "searching" (held, watching the
// ego vehicle come), "controlling" (released), "unreachable" (the target
// could not be met; statusMessage says why when one of them left first),
// "error" (it cannot work in this run and has no interaction point:
// statusMessage "ego_route_missing" or "paths_do_not_cross").
struct SimulationTriggerState
{
    QString name;
    QPointF interactionPoint;
    double targetTtcSec = 0;
    bool currentTtcAvailable = false;
    double currentTtcSec = 0;
    bool actualTtcAvailable = false;
    double actualTtcSec = 0;
    QString status;
    QString statusMessage;
};

} // namespace TROVA_MODEL
