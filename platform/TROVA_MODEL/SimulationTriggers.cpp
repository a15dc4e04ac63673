#include "Simulation.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

// A scene's TTC trigger holds its background participant standing until,
// set off at that moment, it would reach the interaction point (where its
// path meets the ego vehicle's) the target time before the ego vehicle
// (negative: after it). The ego vehicle's time there is its distance over
// its speed; the participant's comes from its own free-road acceleration.
// Once both have passed the point, the time between them is the actual TTC.

namespace TROVA_MODEL {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Slower than this the ego vehicle counts as standing: its time is unknown.
constexpr double MovingSpeed = 0.5;
// How far from its line a vehicle may be and still count as on it.
constexpr double OnPathDistance = 10;

// Where along the line its point nearest `point` lies, and how far off.
double alongLine(const QVector<QPointF> &line, QPointF point, double *offLine = nullptr)
{
    double best = Infinity;
    double along = 0;
    double start = 0;
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF b = line[i];
        const QPointF ab = b - a;
        const double length = std::hypot(ab.x(), ab.y());
        double t = length > 0 ? QPointF::dotProduct(point - a, ab) / (length * length) : 0;
        t = std::clamp(t, 0.0, 1.0);
        const QPointF nearest = a + t * ab;
        const double distance = std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
        if (distance < best) {
            best = distance;
            along = start + t * length;
        }
        start += length;
    }
    if (offLine)
        *offLine = best;
    return along;
}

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

} // namespace

int Simulation::slotOf(qint64 vehicleId) const
{
    for (size_t slot = 0; slot < mDrivers.size(); ++slot) {
        if (mDrivers[slot].id == vehicleId && vehicleId
            && std::find(mFreeSlots.cbegin(), mFreeSlots.cend(), int(slot)) == mFreeSlots.cend())
            return int(slot);
    }
    return -1;
}

bool Simulation::held(int slot) const
{
    const qint64 id = mDrivers[size_t(slot)].id;
    return std::any_of(mTriggers.cbegin(), mTriggers.cend(),
                       [id](const Trigger &t) { return !t.released && t.setup.heldVehicleId == id; });
}

bool Simulation::addTrigger(const SimulationTriggerSetup &setup, QString *error)
{
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const int heldSlot = slotOf(setup.heldVehicleId);
    if (heldSlot < 0 || slotOf(setup.egoVehicleId) < 0 || setup.heldVehicleId == setup.egoVehicleId)
        return refuse(tr("The trigger \"%1\" names a vehicle that is not in the run.").arg(setup.name));
    if (!std::isfinite(setup.targetTtcSec))
        return refuse(tr("The trigger \"%1\" has no finite target TTC.").arg(setup.name));
    Trigger trigger;
    trigger.setup = setup;
    if (!firstCrossing(setup.heldPath, setup.egoPath, &trigger.state.interactionPoint, &trigger.heldAt,
                       &trigger.egoAt))
        return refuse(tr("The paths of the trigger \"%1\" do not meet.").arg(setup.name));
    trigger.state.name = setup.name;
    trigger.state.targetTtcSec = setup.targetTtcSec;
    trigger.state.status = QStringLiteral("waiting_ego");

    // The participant's way to the point from a stand, step by step on a
    // free road as it will drive it.
    const Driver &d = mDrivers[size_t(heldSlot)];
    const double distance = std::max(0.0, trigger.heldAt - alongLine(setup.heldPath, positionOf(heldSlot)));
    double speed = 0;
    double covered = 0;
    double seconds = 0;
    while (covered < distance && seconds < 3600) {
        speed = std::max(0.0, speed + CarFollowing::freeRoad(d.following, speed) * mStepSeconds);
        covered += speed * mStepSeconds;
        seconds += mStepSeconds;
    }
    trigger.heldTravelSec = seconds;
    mTriggers.push_back(trigger);
    return true;
}

void Simulation::addWarning(const QString &warning)
{
    if (!mWarnings.contains(warning))
        mWarnings << warning;
}

void Simulation::updateTriggers()
{
    for (Trigger &trigger : mTriggers) {
        SimulationTriggerState &state = trigger.state;
        if (state.actualTtcAvailable || !state.statusMessage.isEmpty())
            continue;
        const int heldSlot = slotOf(trigger.setup.heldVehicleId);
        const int egoSlot = slotOf(trigger.setup.egoVehicleId);
        // Where each is against the point: metres still to go.
        const auto toGo = [&](int slot, const QVector<QPointF> &path, double at) {
            double off = 0;
            const double along = alongLine(path, positionOf(slot), &off);
            return off <= OnPathDistance ? at - along : Infinity;
        };
        const auto passed = [&](double &previous, double now, double &arrival, double speed) {
            if (previous > 0 && now <= 0 && arrival < 0)
                arrival = mTime + mStepSeconds - (speed > 0 ? -now / speed : 0);
            previous = now;
        };
        const double heldToGo =
            heldSlot >= 0 ? toGo(heldSlot, trigger.setup.heldPath, trigger.heldAt) : -Infinity;
        const double egoToGo = egoSlot >= 0 ? toGo(egoSlot, trigger.setup.egoPath, trigger.egoAt) : -Infinity;
        const double egoSpeed = egoSlot >= 0 ? mMotion[size_t(egoSlot)].speed : 0;
        const double heldSpeed = heldSlot >= 0 ? mMotion[size_t(heldSlot)].speed : 0;
        if (heldSlot >= 0)
            passed(trigger.previousHeld, heldToGo, trigger.heldArrival, heldSpeed);
        if (egoSlot >= 0)
            passed(trigger.previousEgo, egoToGo, trigger.egoArrival, egoSpeed);

        const bool egoMoving = egoSpeed >= MovingSpeed && egoToGo > 0 && egoToGo < Infinity;
        const double egoTime = egoMoving ? egoToGo / egoSpeed : Infinity;
        const double heldTime = trigger.released ? (heldSpeed > 0.1 && heldToGo > 0 ? heldToGo / heldSpeed : Infinity)
                                                 : trigger.heldTravelSec;
        state.currentTtcAvailable = egoMoving && heldTime < Infinity;
        state.currentTtcSec = state.currentTtcAvailable ? egoTime - heldTime : 0;

        if (!trigger.released) {
            if (!egoMoving) {
                state.status = QStringLiteral("waiting_ego");
                // The ego vehicle went past or away: the participant goes.
                if (egoSlot < 0 || egoToGo <= 0)
                    trigger.released = true;
                continue;
            }
            state.status = QStringLiteral("searching");
            const bool firstLook = !trigger.watched;
            trigger.watched = true;
            const double ttcNow = egoTime - trigger.heldTravelSec;
            if (ttcNow <= trigger.setup.targetTtcSec + mStepSeconds / 2) {
                trigger.released = true;
                state.status = QStringLiteral("controlling");
                // Already too close when first seen: the target cannot be met.
                if (ttcNow < trigger.setup.targetTtcSec - 2 * mStepSeconds && firstLook) {
                    state.status = QStringLiteral("unreachable");
                    const QString warning = tr("触发器“%1”无法达到目标 TTC %2 s：主车已过近，背景参与者立即出发。")
                                                .arg(trigger.setup.name)
                                                .arg(trigger.setup.targetTtcSec, 0, 'f', 2);
                    addWarning(warning);
                }
            }
            continue;
        }
        if (trigger.heldArrival >= 0 && trigger.egoArrival >= 0) {
            state.actualTtcAvailable = true;
            state.actualTtcSec = trigger.egoArrival - trigger.heldArrival;
        } else if ((heldSlot < 0 && trigger.heldArrival < 0) || (egoSlot < 0 && trigger.egoArrival < 0)) {
            state.status = QStringLiteral("unreachable");
            state.statusMessage = QStringLiteral("background_path_ended_before_interaction_complete");
            state.actualTtcAvailable = false;
            const QString warning = tr("触发器“%1”未达成：车辆在到达交互位置前已离开。").arg(trigger.setup.name);
            addWarning(warning);
        }
    }
}

} // namespace TROVA_MODEL
