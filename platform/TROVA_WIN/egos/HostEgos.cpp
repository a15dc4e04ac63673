#include "HostEgos.h"

#include "HostAnswer.h"
#include "HostEgoRecords.h"
#include "HostEgoVehicles.h"
#include "RunRecord.h"
#include "TrovaAutoHostProtocol.h"

#include <QLineF>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadExternalEgo;

namespace {

// What a controller sees of the traffic around its vehicle.
constexpr double PerceptionRange = 150;
// How far beyond the roads (and its route) a position command may put a
// vehicle, metres.
constexpr double ReachMargin = 1000;
// Losses of one controller kept for the result.
constexpr int LossesKept = 10;

// The protocol's frame: Y upwards and a yaw of 0 along +Y, clockwise; the
// network's: Y downwards and a heading from +X towards +Y.
EgoProtocol::Pose pose(QPointF position, double heading)
{
    EgoProtocol::Pose p;
    p.x = position.x();
    p.y = -position.y();
    p.yaw = std::remainder(heading + M_PI / 2, 2 * M_PI);
    return p;
}

double headingOf(double yaw)
{
    return std::remainder(yaw - M_PI / 2, 2 * M_PI);
}

} // namespace

HostEgos::HostEgos(QObject *parent)
    : QObject(parent)
{
}

HostEgos::~HostEgos() = default;

QVariantList HostEgos::items(const QList<RoadExternalEgo> &records) const
{
    QVariantList items = HostEgoVehicles::items();
    for (const RoadExternalEgo &record : records) {
        QVariantMap item = HostEgoRecords::item(record);
        if (HostEgoLink *l = link(record.id)) {
            item.insert(l->stateItem());
        } else {
            item.insert(QLatin1String(ExternalEgoItem::CommunicationState), QLatin1String(LinkState::Idle));
            item.insert(QLatin1String(ExternalEgoItem::CommunicationStatusText), QStringLiteral("尚未测试连接。"));
            item.insert(QLatin1String(ExternalEgoItem::CommunicationConnected), false);
            item.insert(QLatin1String(ExternalEgoItem::AlgorithmOnline), false);
        }
        item.insert(QLatin1String(ExternalEgoItem::AvailabilityText),
                    item.value(QLatin1String(ExternalEgoItem::CommunicationStatusText)));
        items.append(item);
    }
    return items;
}

void HostEgos::takeRecords(const QList<RoadExternalEgo> &records)
{
    for (auto it = mLinks.begin(); it != mLinks.end();) {
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&](const RoadExternalEgo &r) { return r.id == it->first; });
        if (record == records.end()) {
            it = mLinks.erase(it);
        } else {
            it->second->setRecord(*record);
            ++it;
        }
    }
    emit linksChanged();
}

void HostEgos::closeAll()
{
    endRun(QStringLiteral("项目已关闭。"));
    mLinks.clear();
    mManualDrive.reset();
}

HostEgoLink *HostEgos::link(qint64 id) const
{
    const auto it = mLinks.find(id);
    return it == mLinks.end() ? nullptr : it->second.get();
}

HostEgoLink *HostEgos::ensureLink(const RoadExternalEgo &record)
{
    std::unique_ptr<HostEgoLink> &slot = mLinks[record.id];
    if (!slot) {
        slot = std::make_unique<HostEgoLink>(record);
        const qint64 egoId = record.id;
        connect(slot.get(), &HostEgoLink::stateChanged, this, &HostEgos::linksChanged);
        connect(slot.get(), &HostEgoLink::runStarted, this, [this, egoId] { linkStarted(egoId); });
        connect(slot.get(), &HostEgoLink::controlReceived, this,
                [this, egoId](const EgoProtocol::Incoming &control) { linkAnswered(egoId, control, true, QString()); });
        connect(slot.get(), &HostEgoLink::controlRefused, this,
                [this, egoId](const EgoProtocol::Incoming &control, const QString &reason) {
                    linkAnswered(egoId, control, false, reason);
                });
        connect(slot.get(), &HostEgoLink::controlLost, this,
                [this, egoId](const QString &reason) { linkLost(egoId, reason); });
    } else {
        slot->setRecord(record);
    }
    return slot.get();
}

QVariantMap HostEgos::linkCommand(const QString &command, const QVariantMap &payload,
                                  const QList<RoadExternalEgo> &records)
{
    const auto answer = [&](bool success, const QString &message) {
        return HostAnswer::make(success, message, {{QLatin1String(AnswerData::Items), items(records)}});
    };
    if (command == QLatin1String(Command::ExternalCommunicationStatus))
        return answer(true, QString());
    const QVariant idValue = payload.value(QLatin1String(EgoPayload::ExternalEgoId));
    const qint64 id = idValue.toLongLong();
    const auto record = std::find_if(records.begin(), records.end(), [&](const RoadExternalEgo &r) { return r.id == id; });
    if (record == records.end())
        return answer(false, id < 0 ? QStringLiteral("内置车辆不使用外接通信。")
                                    : QStringLiteral("没有标识为 %1 的用户被测车辆。").arg(idValue.toString()));
    if (command == QLatin1String(Command::ExternalCommunicationStop)) {
        if (HostEgoLink *l = link(id))
            l->close(QStringLiteral("用户停止了连接。"));
        return answer(true, QStringLiteral("已关闭“%1”的外接连接。").arg(record->name));
    }
    HostEgoLink *l = ensureLink(*record);
    const bool test = command == QLatin1String(Command::ExternalCommunicationTest);
    // A test reconnects what is open already, to show the link as it is now;
    // a link that comes back by itself after a drop goes on doing so.
    const bool reconnects = !test || l->reconnects() || l->started();
    if (test && l->isOpen() && !l->started())
        l->close(QStringLiteral("重新测试。"));
    l->open(reconnects);
    return answer(true, QStringLiteral("正在连接“%1”的控制程序 %2:%3…")
                            .arg(record->name, record->remoteHost)
                            .arg(record->remotePort));
}

void HostEgos::beginRun(const HostManualDrive::Run &run, const QString &runId, const QString &sceneName,
                        double stepSeconds, const QVector<HostSceneRun::OutsideEgo> &egos,
                        const QList<RoadExternalEgo> &records, const QRectF &roadBounds)
{
    mVehicles = run.vehicles;
    mRoadBounds = roadBounds;
    mLastFrame.reset();
    mStartedEgos.clear();
    mQuality = HostControlQuality();
    // The run waits for the answers to a frame: it goes out at once, not
    // at the next look at the run.
    if (mVehicles) {
        mVehicles->setFrameListener([this] {
            QMetaObject::invokeMethod(this, [this] { emit frameWanted(); }, Qt::QueuedConnection);
        });
    }
    mBound.clear();
    mManualDrive.reset();
    mRun = run;
    mOutside = egos;
    mRecords = records;
    mRunId = runId;
    mSceneName = sceneName;
    mStepSeconds = stepSeconds;
    mLoop = 1;
    placeSegment(0);
}

void HostEgos::placeSegment(int segment)
{
    mSegment = segment;
    for (const HostSceneRun::OutsideEgo &ego : qAsConst(mOutside)) {
        if (ego.segment == segment && ego.path.size() >= 2)
            place(ego);
    }
}

void HostEgos::place(const HostSceneRun::OutsideEgo &ego)
{
    const QPointF d = ego.path[1] - ego.path[0];
    const double heading = std::atan2(d.y(), d.x());
    if (const HostEgoVehicles::Builtin *builtin = HostEgoVehicles::builtin(ego.externalEgoId)) {
        mManualDrive.placeOnRoute(builtin->manualDriveSlot, ego.path.first(), heading, ego.routeId, mRun);
        return;
    }
    const auto record = std::find_if(mRecords.cbegin(), mRecords.cend(),
                                     [&](const RoadExternalEgo &r) { return r.id == ego.externalEgoId; });
    if (record == mRecords.cend())
        return;
    // The vehicle of an earlier fragment leaves the road.
    for (auto b = mBound.begin(); b != mBound.end();) {
        if (b->egoId == record->id) {
            mVehicles->remove(b->vehicleId);
            b = mBound.erase(b);
        } else {
            ++b;
        }
    }
    TROVA_MODEL::DrivenVehicleSpec spec;
    spec.position = ego.path.first();
    spec.heading = heading;
    spec.length = record->lengthMeters;
    spec.width = record->widthMeters;
    spec.maxSpeed = record->maxSpeedKmh / 3.6;
    spec.maxAcceleration = record->maxAcceleration;
    spec.maxDeceleration = record->maxDeceleration;
    spec.routeId = ego.routeId;
    spec.externalEgoId = record->id;
    const qint64 vehicleId = mVehicles->add(spec);
    mBound.append({record->id, vehicleId, record->name});

    // The route's speed, or half the vehicle's top speed when it asks
    // for none.
    const double speed = ego.speed > 0 ? ego.speed : spec.maxSpeed / 2;
    HostEgoLink::RunSetup setup;
    setup.runId = mRunId;
    setup.scenarioId = mRunId;
    setup.scenarioName = mSceneName;
    setup.stepSeconds = mStepSeconds;
    setup.initial.pose = pose(spec.position, spec.heading);
    QRectF reach = mRoadBounds | QPolygonF(ego.path).boundingRect();
    reach.adjust(-ReachMargin, -ReachMargin, ReachMargin, ReachMargin);
    setup.reach = QRectF(reach.left(), -reach.bottom(), reach.width(), reach.height());
    setup.routingId = quint64(ego.routeId);
    setup.routingName = ego.routeName;
    for (int i = 0; i < ego.path.size(); ++i) {
        const int from = i == ego.path.size() - 1 ? i - 1 : i;
        const QPointF step = ego.path[from + 1] - ego.path[from];
        setup.route.append({pose(ego.path[i], std::atan2(step.y(), step.x())), speed});
    }
    // Opened by a test or not, the link of a run's vehicle reconnects
    // when it drops, during the run and after it.
    HostEgoLink *l = ensureLink(*record);
    l->attachRun(setup);
    l->open(true);
}

void HostEgos::endRun(const QString &reason)
{
    if (mVehicles)
        mVehicles->setFrameListener(nullptr);
    noteNeverStarted();
    for (const Bound &b : qAsConst(mBound)) {
        if (HostEgoLink *l = link(b.egoId))
            l->detachRun(reason);
    }
    mBound.clear();
    mVehicles.reset();
    mManualDrive.reset();
    mRun = HostManualDrive::Run();
    mOutside.clear();
    mSegment = -1;
    mLastFrame.reset();
}

void HostEgos::takeFrame(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &taken)
{
    mLastFrame = taken;
    const TROVA_MODEL::SimulationFrame &frame = *taken;
    const TROVA_MODEL::SceneProgress &progress = frame.sceneProgress;
    if (frame.hasScene && mVehicles && progress.state == TROVA_MODEL::SceneProgress::State::Running
        && (progress.segment != mSegment || progress.loop != mLoop)) {
        mLoop = progress.loop;
        placeSegment(progress.segment);
    }
    for (const Bound &b : qAsConst(mBound)) {
        HostEgoLink *l = link(b.egoId);
        if (l && l->started())
            sendPerception(b, *l, frame);
    }
}

void HostEgos::sendPerception(const Bound &b, HostEgoLink &link, const TROVA_MODEL::SimulationFrame &frame)
{
    const auto self = std::find_if(frame.vehicles.begin(), frame.vehicles.end(),
                                   [&](const TROVA_MODEL::SimulationFrame::Vehicle &v) { return v.id == b.vehicleId; });
    if (self == frame.vehicles.end())
        return;
    EgoProtocol::EgoState ego;
    ego.pose = pose(self->position, self->heading);
    ego.vx = self->velocity.x();
    ego.vy = -self->velocity.y();
    ego.ax = self->accelerationVector.x();
    ego.ay = -self->accelerationVector.y();
    QVector<EgoProtocol::DynamicObject> objects;
    for (const TROVA_MODEL::SimulationFrame::Vehicle &v : frame.vehicles) {
        if (v.id == b.vehicleId || QLineF(v.position, self->position).length() > PerceptionRange)
            continue;
        EgoProtocol::DynamicObject o;
        o.id = quint64(v.id);
        o.type = v.nonMotor ? 2 : 1;
        o.pose = pose(v.position, v.heading);
        o.vx = std::cos(v.heading) * v.speed;
        o.vy = -std::sin(v.heading) * v.speed;
        o.length = v.length;
        o.width = v.width;
        o.height = 1.6;
        objects.append(o);
    }
    // The vehicle lamps in sight, where they stand; a lamp's yaw is 0.
    QVector<EgoProtocol::TrafficSignal> lamps;
    for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : frame.lamps) {
        if (QLineF(lamp.position, self->position).length() > PerceptionRange)
            continue;
        EgoProtocol::TrafficSignal seen{quint64(lamp.id), TROVA_MODEL::RunRecord::colourName(lamp.colour),
                                        pose(lamp.position, 0)};
        seen.pose.yaw = 0;
        lamps.append(seen);
    }
    link.sendPerception(quint64(frame.steps), frame.timeMs, ego, objects, lamps);
}

QString HostEgos::drivenName(qint64 vehicleId) const
{
    for (const Bound &b : mBound) {
        if (b.vehicleId == vehicleId)
            return b.name;
    }
    const QString slot = mManualDrive.slotOf(vehicleId);
    return slot.isEmpty() ? QString() : QStringLiteral("手动驾驶 %1").arg(slot);
}

// From Start on the run waits for the controller's answer to each frame;
// the frame it stands at goes out now, as the run may have published it
// before the link started.
void HostEgos::linkStarted(qint64 egoId)
{
    HostEgoLink *l = link(egoId);
    for (const Bound &b : qAsConst(mBound)) {
        if (b.egoId != egoId || !mVehicles || !l)
            continue;
        mStartedEgos.insert(egoId);
        mVehicles->hold(b.vehicleId, true);
        if (mLastFrame)
            sendPerception(b, *l, *mLastFrame);
    }
}

void HostEgos::linkAnswered(qint64 egoId, const EgoProtocol::Incoming &control, bool accepted, const QString &reason)
{
    for (const Bound &b : qAsConst(mBound)) {
        if (b.egoId != egoId || !mVehicles)
            continue;
        // An answer after a time-out: the run waits for this controller again.
        mVehicles->hold(b.vehicleId, true);
        if (accepted) {
            const TROVA_MODEL::DrivenInput input = inputOf(control);
            mVehicles->answer(b.vehicleId, qint64(control.basedOnFrameId), &input);
            continue;
        }
        mVehicles->answer(b.vehicleId, qint64(control.basedOnFrameId), nullptr);
        auto refusals = std::find_if(mQuality.refusals.begin(), mQuality.refusals.end(),
                                     [&](const HostControlQuality::Refusals &r) { return r.externalEgoId == egoId; });
        if (refusals == mQuality.refusals.end()) {
            mQuality.refusals.append({egoId, b.name, 0, {}});
            refusals = mQuality.refusals.end() - 1;
        }
        ++refusals->count;
        if (refusals->first.size() < HostControlQuality::RefusalsKept) {
            const double timeMs = mLastFrame ? double(mLastFrame->timeMs) : 0;
            refusals->first.append(QStringLiteral("感知帧 %1，仿真时间 %2 s：%3")
                                       .arg(control.basedOnFrameId)
                                       .arg(timeMs / 1000.0, 0, 'f', 2)
                                       .arg(reason));
        }
    }
}

// The vehicle brakes to a stop, and the run no longer waits for it.
void HostEgos::linkLost(qint64 egoId, const QString &reason)
{
    for (const Bound &b : qAsConst(mBound)) {
        if (b.egoId != egoId || !mVehicles)
            continue;
        mVehicles->hold(b.vehicleId, false);
        mVehicles->setInput(b.vehicleId, TROVA_MODEL::DrivenInput());
        const int kept = int(std::count_if(mQuality.losses.cbegin(), mQuality.losses.cend(),
                                           [&](const HostControlQuality::Loss &l) { return l.externalEgoId == egoId; }));
        if (kept < LossesKept)
            mQuality.losses.append({egoId, b.name, mLastFrame ? mLastFrame->timeMs : 0, reason});
    }
}

void HostEgos::noteNeverStarted()
{
    for (const Bound &b : qAsConst(mBound)) {
        if (mStartedEgos.contains(b.egoId))
            continue;
        const HostEgoLink *l = link(b.egoId);
        mQuality.losses.append({b.egoId, b.name, -1,
                                l ? l->stateItem().value(QLatin1String(ExternalEgoItem::CommunicationStatusText)).toString()
                                  : QString()});
    }
}

TROVA_MODEL::DrivenInput HostEgos::inputOf(const EgoProtocol::Incoming &c)
{
    using EgoProtocol::ControlMode;
    TROVA_MODEL::DrivenInput input;
    input.tag = ++mControlTag;
    switch (c.commandKind) {
    case ControlMode::Position:
        input.kind = TROVA_MODEL::DrivenInput::Kind::Position;
        input.position = QPointF(c.position.x, -c.position.y);
        input.heading = headingOf(c.position.yaw);
        input.speed = c.speed;
        input.acceleration = c.acceleration;
        break;
    case ControlMode::WorldVelocity:
        input.kind = TROVA_MODEL::DrivenInput::Kind::WorldVelocity;
        input.velocity = QPointF(c.velocityX, -c.velocityY);
        break;
    case ControlMode::BodyAcceleration:
        input.kind = TROVA_MODEL::DrivenInput::Kind::BodyAcceleration;
        input.lateral = c.lateralAcceleration;
        input.longitudinal = c.longitudinalAcceleration;
        break;
    case ControlMode::Unspecified:
        break;
    }
    return input;
}
