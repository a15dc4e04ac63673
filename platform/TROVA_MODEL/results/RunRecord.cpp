#include "RunRecord.h"

#include <QHash>

namespace TROVA_MODEL {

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
    if (frame.timeMs == mLastTakenMs)
        return;
    mLastTakenMs = frame.timeMs;
    mNextSampleMs = frame.timeMs + mSampleMs;
    ++mSamples;
    mEndTimeMs = frame.timeMs;
    mEvents = frame.events;
    mTriggers = frame.triggers;
    mCounts = frame.counts;
    mSceneEgoEntered = frame.sceneEgoEntered;
    mSceneBackgroundEntered[0] = frame.sceneBackgroundEntered[0];
    mSceneBackgroundEntered[1] = frame.sceneBackgroundEntered[1];

    QHash<qint64, double> speeds;
    speeds.reserve(frame.vehicles.size());
    for (const SimulationFrame::Vehicle &v : frame.vehicles)
        speeds.insert(v.id, v.speed);
    for (const SimulationFrame::Vehicle &v : frame.vehicles) {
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
        row.speed = v.speed;
        row.acceleration = v.acceleration;
        row.leaderId = v.leaderId;
        row.leaderGap = v.leaderGap;
        const auto leader = speeds.constFind(v.leaderId);
        if (v.leaderId != 0 && leader != speeds.constEnd() && v.speed - *leader > 1e-3)
            row.ttc = qMax(0.0, v.leaderGap) / (v.speed - *leader);
        row.driven = v.driven;
        row.topSpeed = v.topSpeed;
        row.maxAcceleration = v.maxAcceleration;
        row.maxDeceleration = v.maxDeceleration;
        mVehicles.append(row);
    }
    for (const SimulationFrame::Pedestrian &p : frame.pedestrians) {
        mPedestrians.append({frame.timeMs, p.id, frame.pedestrianTypeNames.value(p.type), p.position.x(),
                             p.position.y(), p.heading, p.speed, p.crosswalkId, p.waiting});
    }
    // A row per lamp whose colour changed since its last row.
    const auto takeLamps = [this, &frame](const QVector<SimulationFrame::Lamp> &lamps, bool crosswalk) {
        for (const SimulationFrame::Lamp &lamp : lamps) {
            const QString colour = colourName(lamp.colour);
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

} // namespace TROVA_MODEL
