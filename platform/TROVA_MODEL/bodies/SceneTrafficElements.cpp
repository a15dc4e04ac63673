#include "SceneTraffic.h"

#include "CarFollowing.h"
#include "PlaneMath.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

// A segment's obstacles and TTC triggers. A trigger holds its background
// participant standing at its start until, set off at that moment, it would
// reach the interaction point (where its line meets the ego vehicle's) the
// target time before the ego vehicle (negative: after it). The ego
// vehicle's time there is its distance over its speed; the participant's
// comes from its own free-road acceleration. Once both have passed the
// point, the time between them is the actual TTC.

namespace TROVA_MODEL {
namespace {

// Slower than this the ego vehicle counts as standing: its time is unknown.
constexpr double MovingSpeed = 0.5;
// How finely a line is searched for an obstacle, metres.
constexpr double SearchStep = 0.5;

// The first point where the lines cross, with how far along each.
bool firstCrossing(const QVector<QPointF> &a, const QVector<QPointF> &b, QPointF *point, double *alongA,
                   double *alongB)
{
    double startA = 0;
    for (int i = 1; i < a.size(); ++i) {
        const QLineF segmentA(a[i - 1], a[i]);
        double startB = 0;
        for (int j = 1; j < b.size(); ++j) {
            const QLineF segmentB(b[j - 1], b[j]);
            QPointF crossing;
            if (segmentA.intersects(segmentB, &crossing) == QLineF::BoundedIntersection) {
                *point = crossing;
                *alongA = startA + QLineF(a[i - 1], crossing).length();
                *alongB = startB + QLineF(b[j - 1], crossing).length();
                return true;
            }
            startB += segmentB.length();
        }
        startA += segmentA.length();
    }
    return false;
}

// The point `distance` along a line, moved `lateral` metres across it.
QPointF pointAlong(const QVector<QPointF> &points, const QVector<double> &distances, double distance, double lateral)
{
    const auto next = std::upper_bound(distances.cbegin(), distances.cend(), distance);
    const int i = std::clamp(int(next - distances.cbegin()), 1, int(points.size()) - 1);
    const QPointF from = points[i - 1];
    const QPointF to = points[i];
    const double span = distances[i] - distances[i - 1];
    const double t = span > 0 ? std::clamp((distance - distances[i - 1]) / span, 0.0, 1.0) : 0.0;
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF across = length > 0 ? QPointF(-d.y(), d.x()) / length : QPointF();
    return from + d * t + across * lateral;
}

} // namespace

void SceneTraffic::warn(const QString &warning)
{
    if (!mWarnings.contains(warning))
        mWarnings << warning;
}

void SceneTraffic::setUpElements()
{
    mTriggers.clear();
    mFailedTriggers.clear();
    mClosures.clear();
    const SceneSegment &segment = mPlan.segments[mProgress.segment];
    const QVector<SceneParticipant> &participants = segment.participants;
    for (int p = 0; p < participants.size(); ++p) {
        const Line &line = mLines[size_t(p)];
        if (line.points.size() < 2)
            continue;
        // Where the line, as wide as the vehicle, first runs into each
        // obstacle.
        for (int o = 0; o < segment.obstacles.size(); ++o) {
            const SimulationObstacle &obstacle = segment.obstacles[o];
            for (double d = 0; d <= line.length(); d += SearchStep) {
                const auto under = [&](double side) {
                    const QPointF at = pointAlong(line.points, line.distances, d, side * participants[p].width);
                    return obstacle.polygon.containsPoint(at, Qt::OddEvenFill);
                };
                if (under(-0.5) || under(0) || under(0.5)) {
                    mClosures.push_back({o, p, d, obstacle.startSec, obstacle.endSec});
                    break;
                }
            }
        }
        const SceneParticipant &participant = participants[p];
        if (!participant.triggered)
            continue;
        const SceneTrigger &setup = participant.trigger;
        const auto ego = std::find_if(participants.cbegin(), participants.cend(), [&](const SceneParticipant &e) {
            return e.role == SceneParticipant::Role::Ego && e.routeId == setup.egoRouteId;
        });
        // One that cannot work stays listed with why, beside the warning.
        const auto failed = [&](const char *why, const QString &warning) {
            warn(warning);
            SimulationTriggerState state;
            state.name = setup.name;
            state.targetTtcSec = setup.targetTtcSec;
            state.status = QStringLiteral("error");
            state.statusMessage = QLatin1String(why);
            mFailedTriggers << state;
        };
        if (setup.egoRouteId <= 0 || ego == participants.cend()) {
            failed("ego_route_missing", QStringLiteral("触发器“%1”的主车路径不在本次仿真中，未生效。").arg(setup.name));
            continue;
        }
        Trigger trigger;
        trigger.participant = p;
        trigger.ego = int(ego - participants.cbegin());
        if (!firstCrossing(participant.path, ego->path, &trigger.state.interactionPoint, &trigger.heldAt,
                           &trigger.egoAt)) {
            failed("paths_do_not_cross", QStringLiteral("触发器“%1”未生效：它的路径与主车路径不相交。").arg(setup.name));
            continue;
        }
        trigger.state.name = setup.name;
        trigger.state.targetTtcSec = setup.targetTtcSec;
        trigger.state.status = QStringLiteral("waiting_ego");
        mTriggers.push_back(trigger);
    }
}

bool SceneTraffic::inTheWay(int obstacle) const
{
    return std::any_of(mClosures.cbegin(), mClosures.cend(),
                       [obstacle](const Closure &closure) { return closure.obstacle == obstacle; });
}

bool SceneTraffic::held(const Vehicle &vehicle) const
{
    return std::any_of(mTriggers.cbegin(), mTriggers.cend(), [&](const Trigger &t) {
        return !t.released && (t.heldVehicle == vehicle.id || (!t.heldVehicle && t.participant == vehicle.participant));
    });
}

double SceneTraffic::closureAhead(const Vehicle &vehicle) const
{
    const double since = mTime - mSegmentStart;
    double nearest = Infinity;
    for (const Closure &closure : mClosures) {
        if (closure.participant == vehicle.participant && since >= closure.startSec && since < closure.endSec
            && closure.from >= vehicle.distance)
            nearest = std::min(nearest, closure.from - vehicle.distance);
    }
    return nearest;
}

// When a vehicle's front passes a trigger's interaction point, between two
// steps.
void SceneTraffic::noteArrivals(const Vehicle &vehicle, double before, double stepSeconds)
{
    const auto arrival = [&](double at) {
        const double moved = vehicle.distance - before;
        return mTime + (moved > 0 ? (at - before) / moved * stepSeconds : stepSeconds);
    };
    for (Trigger &trigger : mTriggers) {
        if (vehicle.id == trigger.heldVehicle && trigger.heldArrival < 0 && before < trigger.heldAt
            && vehicle.distance >= trigger.heldAt)
            trigger.heldArrival = arrival(trigger.heldAt);
        if (vehicle.id == trigger.egoVehicle && trigger.egoArrival < 0 && before < trigger.egoAt
            && vehicle.distance >= trigger.egoAt)
            trigger.egoArrival = arrival(trigger.egoAt);
    }
}

void SceneTraffic::updateTriggers(double stepSeconds)
{
    const auto find = [this](qint64 id) -> const Vehicle * {
        const auto it = std::find_if(mVehicles.cbegin(), mVehicles.cend(), [id](const Vehicle &v) { return v.id == id; });
        return id && it != mVehicles.cend() ? &*it : nullptr;
    };
    const QVector<SceneParticipant> &participants = mPlan.segments[mProgress.segment].participants;
    for (Trigger &trigger : mTriggers) {
        SimulationTriggerState &state = trigger.state;
        if (state.actualTtcAvailable || !state.statusMessage.isEmpty())
            continue;
        const SceneParticipant &participant = participants[trigger.participant];
        if (trigger.heldTravelSec < 0) {
            // Its way to the point from a stand, step by step on a free road
            // as it will drive it.
            const CarFollowing::Driver driver{participant.desiredSpeed, participant.maxAcceleration,
                                              participant.comfortableDeceleration, 0, 0, 0};
            double speed = 0;
            double acceleration = 0;
            bool starting = false;
            double covered = 0;
            double seconds = 0;
            while (covered < trigger.heldAt && seconds < 3600) {
                acceleration = CarFollowing::easedStart(CarFollowing::freeRoad(driver, speed), speed, acceleration,
                                                        stepSeconds, starting);
                const double next = std::max(0.0, speed + acceleration * stepSeconds);
                covered += (speed + next) / 2 * stepSeconds;
                speed = next;
                seconds += stepSeconds;
            }
            trigger.heldTravelSec = seconds;
        }
        const Vehicle *held = find(trigger.heldVehicle);
        const Vehicle *ego = find(trigger.egoVehicle);
        const double heldToGo = held ? trigger.heldAt - held->distance : -Infinity;
        const double egoToGo = ego ? trigger.egoAt - ego->distance : -Infinity;
        const double egoSpeed = ego ? ego->speed : 0;
        const bool egoMoving = egoSpeed >= MovingSpeed && egoToGo > 0;
        const double egoTime = egoMoving ? egoToGo / egoSpeed : Infinity;
        const double heldTime = !trigger.released ? trigger.heldTravelSec
                                : held && held->speed > 0.1 && heldToGo > 0 ? heldToGo / held->speed
                                                                            : Infinity;
        state.currentTtcAvailable = egoMoving && heldTime < Infinity;
        state.currentTtcSec = state.currentTtcAvailable ? egoTime - heldTime : 0;

        if (!trigger.released) {
            // Nothing to hold yet, or the ego vehicle stands.
            if (!held || !egoMoving) {
                state.status = QStringLiteral("waiting_ego");
                // The ego vehicle went past or away: the participant goes.
                if (held && trigger.egoVehicle && (!ego || egoToGo <= 0))
                    trigger.released = true;
                continue;
            }
            state.status = QStringLiteral("searching");
            const bool firstLook = !trigger.watched;
            trigger.watched = true;
            const double ttcNow = egoTime - trigger.heldTravelSec;
            if (ttcNow <= participant.trigger.targetTtcSec + stepSeconds / 2) {
                trigger.released = true;
                state.status = QStringLiteral("controlling");
                // Already too close when first seen: the target cannot be met.
                if (firstLook && ttcNow < participant.trigger.targetTtcSec - 2 * stepSeconds) {
                    state.status = QStringLiteral("unreachable");
                    warn(QStringLiteral("触发器“%1”无法达到目标 TTC %2 s：主车已过近，背景参与者立即出发。")
                             .arg(participant.trigger.name)
                             .arg(participant.trigger.targetTtcSec, 0, 'f', 2));
                }
            }
            continue;
        }
        if (trigger.heldArrival >= 0 && trigger.egoArrival >= 0) {
            state.actualTtcAvailable = true;
            state.actualTtcSec = trigger.egoArrival - trigger.heldArrival;
        } else if ((!held && trigger.heldVehicle && trigger.heldArrival < 0)
                   || (!ego && trigger.egoVehicle && trigger.egoArrival < 0)) {
            state.status = QStringLiteral("unreachable");
            state.statusMessage = QStringLiteral("background_path_ended_before_interaction_complete");
            warn(QStringLiteral("触发器“%1”未达成：车辆在到达交互位置前已离开。").arg(participant.trigger.name));
        }
    }
}

} // namespace TROVA_MODEL
