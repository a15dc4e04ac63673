/*
 * Turns the frames of a run into flat rows, one sample per accepted call of take. Events, triggers
 * and counts are replaced by the frame's own, while vehicle and pedestrian rows add up and lamps
 * add a row when their colour changes. Vehicles go through two passes: the first settles
 * everyone's speed, deriving a driven vehicle's from its place at the sample before, and the
 * second writes the rows and their time to collision. That place is carried from sample to sample,
 * so frames must come in time order. The caller asks due() first; take itself does not check the
 * interval.
 */
#include "RunRecord.h"

#include "DrivenMotion.h"
#include "PlaneMath.h"

#include <QHash>

#include <cmath>

namespace TROVA_MODEL {

namespace {

using FrameVehicle = SimulationFrame::Vehicle;

// Vehicles farther ahead than this (metres, between their bodies) lead no
// driven vehicle.
constexpr double LeaderReach = 200;
// Headings more than this apart (cosine) go different ways: neither leads.
constexpr double SameWay = 0.5;

QPointF facing(double heading)
{
    return {std::cos(heading), std::sin(heading)};
}

// The nearest vehicle ahead of a driven one in its track, going its way,
// as a lane's vehicle ahead is for the network's own; its gap, bumper to
// bumper.
const FrameVehicle *leaderOf(const FrameVehicle &v, const QVector<FrameVehicle> &vehicles, double *gap)
{
    // Without a finite pose there is no direction to look in; `gap` is then left as it was.
    if (!std::isfinite(v.heading) || !std::isfinite(v.position.x()) || !std::isfinite(v.position.y()))
        return nullptr;
    const QPointF along = facing(v.heading);
    const QPointF across(-along.y(), along.x());
    const FrameVehicle *leader = nullptr;
    // Starting at the reach leaves out a vehicle whose gap is 200 m or more.
    double least = LeaderReach;
    for (const FrameVehicle &other : vehicles) {
        const double turn = other.heading - v.heading;
        const QPointF apart = other.position - v.position;
        const double ahead = dot(apart, along);
        // The negated comparisons also drop a vehicle whose pose is not a number. Sideways the
        // bodies must overlap: widths of 1.8 and 2.0 m allow less than 1.9 m between the middles.
        if (other.id == v.id || !(ahead > 0) || !(std::cos(turn) > SameWay)
            || std::abs(dot(apart, across)) >= (v.width + other.width) / 2)
            continue;
        // Half of the other's extent along this heading counts its width as well once it is
        // turned. Two 4 m vehicles in line, 20 m apart, leave 20 - 2 - 2 = 16 m.
        const double between = ahead - v.length / 2
                               - (std::abs(std::cos(turn)) * other.length + std::abs(std::sin(turn)) * other.width) / 2;
        if (between < least) {
            least = between;
            leader = &other;
        }
    }
    *gap = std::max(0.0, least);
    // Points into `vehicles`, so it holds only as long as that list stays unchanged. With no
    // leader the gap reads as the full reach, and the caller must reset it.
    return leader;
}

} // namespace

RunRecord::RunRecord(qint64 sampleMs)
    : mSampleMs(qMax<qint64>(1, sampleMs))
{
}

QString RunRecord::colourName(LampColour colour)
{
    switch (colour) {
    case LampColour::Green:
        return QStringLiteral("green");
    case LampColour::Amber:
        return QStringLiteral("amber");
    case LampColour::Red:
        return QStringLiteral("red");
    case LampColour::Off:
        break;
    }
    return QStringLiteral("off");
}

void RunRecord::take(const SimulationFrame &frame)
{
    // The run's last frame may already have been taken as a regular sample; taking it twice would
    // double its rows.
    if (frame.timeMs == mLastTakenMs)
        return;
    mLastTakenMs = frame.timeMs;
    // Counted from the frame taken, not on a fixed grid: with 100 ms, a frame at 250 makes the
    // next due at 350.
    mNextSampleMs = frame.timeMs + mSampleMs;
    ++mSamples;
    mEndTimeMs = frame.timeMs;
    // The frame carries every event so far, so the list is replaced; appending would repeat the
    // old ones.
    mEvents = frame.events;
    mTriggers = frame.triggers;
    mCounts = frame.counts;
    mSceneEgoEntered = frame.sceneEgoEntered;
    mSceneBackgroundEntered[0] = frame.sceneBackgroundEntered[0];
    mSceneBackgroundEntered[1] = frame.sceneBackgroundEntered[1];

    takeVehicles(frame);
    for (const SimulationFrame::Pedestrian &p : frame.pedestrians) {
        mPedestrians.append({frame.timeMs, p.id, frame.pedestrianTypeNames.value(p.type), p.position.x(),
                             p.position.y(), p.heading, p.speed, p.crosswalkId, p.waiting});
    }
    // A row per lamp whose colour changed since its last row.
    const auto takeLamps = [this, &frame](const QVector<SimulationFrame::Lamp> &lamps, bool crosswalk) {
        for (const SimulationFrame::Lamp &lamp : lamps) {
            const QString colour = colourName(lamp.colour);
            // With ids from 0 up the two kinds never share a key: crosswalk lamp 5 is kept under
            // -6.
            QString &last = mLampColours[crosswalk ? -lamp.id - 1 : lamp.id];
            const bool changed = last != colour;
            last = colour;
            if (changed)
                mLamps.append({frame.timeMs, lamp.id, crosswalk, colour});
        }
    };
    takeLamps(frame.lamps, false);
    takeLamps(frame.crosswalkLamps, true);
}

// A driven vehicle's speed and acceleration are those of its motion since
// the sample before (DrivenStep), as the evaluation measures them, and its
// leader, gap and time to collision come from them, the way the vehicles
// went.
void RunRecord::takeVehicles(const SimulationFrame &frame)
{
    // Filled for the whole frame before any row is written, since a leader may stand later in the
    // list than its follower.
    QHash<qint64, double> speeds;
    QHash<qint64, DrivenStep> steps;
    QHash<qint64, Place> places;
    speeds.reserve(frame.vehicles.size());
    for (const FrameVehicle &v : frame.vehicles) {
        if (!v.driven) {
            speeds.insert(v.id, v.speed);
            continue;
        }
        const auto before = mDrivenPlaces.constFind(v.id);
        // With no earlier place, or no time passed since it, there is no motion to measure, so the
        // step starts from the reported values.
        const DrivenStep step =
            before == mDrivenPlaces.cend() || frame.timeMs <= before->timeMs
                ? DrivenStep::first(v.speed, v.acceleration)
                : DrivenStep::after(before->position, before->speed, v.position, v.heading, v.speed, v.acceleration,
                                    v.topSpeed, (frame.timeMs - before->timeMs) / 1000.0);
        steps.insert(v.id, step);
        speeds.insert(v.id, step.speed);
        places.insert(v.id, {frame.timeMs, v.position, step.speed});
    }
    // Only the vehicles driven in this frame are carried on; one that misses a sample starts
    // afresh when it returns.
    mDrivenPlaces.swap(places);

    for (const FrameVehicle &v : frame.vehicles) {
        // Everything but an ego counts towards the cap, the network's own traffic too. Vehicles
        // left out here can still be leaders, as their speeds are already known.
        if (v.role != Role::Ego) {
            if (mBackgroundRows >= MaxBackgroundRows) {
                ++mDroppedRows;
                continue;
            }
            ++mBackgroundRows;
        }
        Vehicle row;
        row.timeMs = frame.timeMs;
        row.id = v.id;
        row.typeName = v.type >= 0 ? frame.vehicleTypeNames.value(v.type) : QStringLiteral("driven");
        row.role = v.role;
        row.nonMotor = v.nonMotor;
        row.routeId = v.routeId;
        row.externalEgoId = v.externalEgoId;
        row.x = v.position.x();
        row.y = v.position.y();
        row.heading = v.heading;
        row.length = v.length;
        row.width = v.width;
        row.speed = v.driven ? steps.value(v.id).speed : v.speed;
        row.acceleration = v.driven ? steps.value(v.id).acceleration : v.acceleration;
        row.leaderId = v.leaderId;
        row.leaderGap = v.leaderGap;
        double leaderSpeed = speeds.value(v.leaderId);
        if (v.driven) {
            // The part of the leader's speed along its own way.
            const FrameVehicle *leader = leaderOf(v, frame.vehicles, &row.leaderGap);
            row.leaderId = leader ? leader->id : 0;
            row.leaderGap = leader ? row.leaderGap : 0;
            // A leader at 10 m/s, turned so that the cosine is 0.8, moves away at 8 m/s.
            leaderSpeed = leader ? speeds.value(leader->id) * std::cos(leader->heading - v.heading) : 0;
        }
        // At 15 m/s behind 10 m/s with a gap of 20 m, the time is 20 / 5 = 4 s. The small
        // threshold keeps nearly equal speeds from giving huge times or a division by zero.
        const double closing = speeds.value(v.id) - leaderSpeed;
        if (row.leaderId != 0 && speeds.contains(row.leaderId) && closing > 1e-3)
            row.ttc = qMax(0.0, row.leaderGap) / closing;
        row.driven = v.driven;
        row.topSpeed = v.topSpeed;
        row.maxAcceleration = v.maxAcceleration;
        row.maxDeceleration = v.maxDeceleration;
        mVehicles.append(row);
    }
}

} // namespace TROVA_MODEL
