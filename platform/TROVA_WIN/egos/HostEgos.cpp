/*
 * Binds the user vehicles of a run to the links of their controllers, and answers the workbench's
 * commands on those links. Links are made on first need, kept by record id and worked on through
 * the link thread, while the bookkeeping of the run stays in this object. A run goes through
 * beginRun, then takeFrame for its frames, which places the vehicles of each new segment or loop,
 * then endRun, which detaches the links and gathers their quality counts. Built-in vehicles take
 * another path, through the manual drive, and have no link.
 */
#include "HostEgos.h"

#include "EgoPerception.h"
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

// How far beyond the roads (and its route) a position command may put a
// vehicle, metres.
constexpr double ReachMargin = 1000;

} // namespace

HostEgos::HostEgos(QObject *parent)
    : QObject(parent)
{
}

HostEgos::~HostEgos()
{
    // The listener holds a plain pointer to the link thread object, so it is taken off before that
    // member is destroyed. The links are then destroyed on their own thread, where their sockets
    // and timers live.
    if (mVehicles)
        mVehicles->setFrameListener(nullptr);
    mLinkThread.call([this] { mLinks.clear(); });
}

QVariantList HostEgos::items(const QList<RoadExternalEgo> &records) const
{
    QVariantList items = HostEgoVehicles::items();
    for (const RoadExternalEgo &record : records) {
        QVariantMap item = HostEgoRecords::item(record);
        if (HostEgoLink *l = link(record.id)) {
            QVariantMap state;
            // The state is read on the link's thread and used right after, so this relies on the
            // call returning once the lambda has run.
            mLinkThread.call([&] { state = l->stateItem(); });
            item.insert(state);
        } else {
            item.insert(QLatin1String(ExternalEgoItem::CommunicationState), QLatin1String(LinkState::Idle));
            item.insert(QLatin1String(ExternalEgoItem::CommunicationStatusText), QStringLiteral("尚未测试连接。"));
            item.insert(QLatin1String(ExternalEgoItem::CommunicationConnected), false);
            item.insert(QLatin1String(ExternalEgoItem::AlgorithmOnline), false);
        }
        // Copied from the item itself, so it must follow both branches above, which supply the
        // status text.
        item.insert(QLatin1String(ExternalEgoItem::AvailabilityText),
                    item.value(QLatin1String(ExternalEgoItem::CommunicationStatusText)));
        items.append(item);
    }
    return items;
}

void HostEgos::takeRecords(const QList<RoadExternalEgo> &records)
{
    // A link whose record is gone is destroyed here, on its thread; the others take the changed
    // record without being reopened.
    mLinkThread.call([&] {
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
    });
    emit linksChanged();
}

void HostEgos::closeAll()
{
    // Comes before the links are cleared, because ending the run still has to detach them and read
    // their counts.
    endRun(QStringLiteral("项目已关闭。"));
    mLinkThread.call([this] { mLinks.clear(); });
    mManualDrive.reset();
}

HostEgoLink *HostEgos::link(qint64 id) const
{
    // The pointer stays owned by the map: it dangles once takeRecords or closeAll drops the link,
    // so callers look it up anew instead of keeping it.
    const auto it = mLinks.find(id);
    return it == mLinks.end() ? nullptr : it->second.get();
}

HostEgoLink *HostEgos::ensureLink(const RoadExternalEgo &record)
{
    HostEgoLink *made = nullptr;
    mLinkThread.call([&] {
        std::unique_ptr<HostEgoLink> &slot = mLinks[record.id];
        if (slot) {
            slot->setRecord(record);
            return;
        }
        // Built inside the call so that the link, with its socket and timers, belongs to the link
        // thread.
        slot = std::make_unique<HostEgoLink>(record);
        made = slot.get();
        // A direct connection runs takeFrame at once in the thread that emits the frame, without a
        // further pass through an event queue.
        connect(&mLinkThread, &EgoLinkThread::framePublished, made, &HostEgoLink::takeFrame, Qt::DirectConnection);
    });
    // Made for a new link alone, since connecting again on each call would repeat linksChanged for
    // one change of state.
    if (made)
        connect(made, &HostEgoLink::stateChanged, this, &HostEgos::linksChanged);
    return link(record.id);
}

QVariantMap HostEgos::linkCommand(const QString &command, const QVariantMap &payload,
                                  const QList<RoadExternalEgo> &records)
{
    // The items are collected when the answer is built, so they show the links as they are after
    // the command has acted.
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
            mLinkThread.call([l] { l->close(QStringLiteral("用户停止了连接。")); });
        return answer(true, QStringLiteral("已关闭“%1”的外接连接。").arg(record->name));
    }
    HostEgoLink *l = ensureLink(*record);
    const bool test = command == QLatin1String(Command::ExternalCommunicationTest);
    mLinkThread.call([l, test] {
        // A test reconnects what is open already, to show the link as it is
        // now; a link that comes back by itself after a drop goes on doing so.
        const bool reconnects = !test || l->reconnects() || l->started();
        // Whether the link reconnects is worked out before this close, which would change the
        // answer. A link with a started run is left open, so a test does not interrupt the run.
        if (test && l->isOpen() && !l->started())
            l->close(QStringLiteral("重新测试。"));
        l->open(reconnects);
    });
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
    mQuality = HostControlQuality();
    // The frames the run waits on go from its thread to the links', past
    // the window's.
    if (mVehicles) {
        // Capturing this pointer rather than the whole object keeps the run's thread away from the
        // members used here.
        EgoLinkThread *links = &mLinkThread;
        mVehicles->setFrameListener(
            [links](const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame) { links->post(frame); });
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
    // Placing reads the run, records, names and step set above, so it comes after them. The start
    // is released last, when the vehicles of segment 0 are already added and held.
    placeSegment(0);
    if (mVehicles)
        mVehicles->releaseStart();
}

void HostEgos::placeSegment(int segment)
{
    mSegment = segment;
    for (const HostSceneRun::OutsideEgo &ego : qAsConst(mOutside)) {
        // Two points are the least that give a heading; an ego with a shorter path is not placed.
        if (ego.segment == segment && ego.path.size() >= 2)
            place(ego);
    }
}

void HostEgos::place(const HostSceneRun::OutsideEgo &ego)
{
    using EgoPerception::pose;
    const QPointF d = ego.path[1] - ego.path[0];
    const double heading = std::atan2(d.y(), d.x());
    if (const HostEgoVehicles::Builtin *builtin = HostEgoVehicles::builtin(ego.externalEgoId)) {
        mManualDrive.placeOnRoute(builtin->manualDriveSlot, ego.path.first(), heading, ego.routeId, mRun);
        return;
    }
    const auto record = std::find_if(mRecords.cbegin(), mRecords.cend(),
                                     [&](const RoadExternalEgo &r) { return r.id == ego.externalEgoId; });
    // The records are those given when the run began; an ego that names none of them is left out.
    if (record == mRecords.cend())
        return;
    // The vehicle of an earlier fragment leaves the road.
    for (auto b = mBound.begin(); b != mBound.end();) {
        // A record drives one vehicle at a time, so its earlier one is removed from the run before
        // the next is added.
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
    // From km/h to m/s: 108 becomes 30.
    spec.maxSpeed = record->maxSpeedKmh / 3.6;
    spec.maxAcceleration = record->maxAcceleration;
    spec.maxDeceleration = record->maxDeceleration;
    spec.routeId = ego.routeId;
    spec.externalEgoId = record->id;
    const qint64 vehicleId = mVehicles->add(spec);
    // Held from its placing on, so the run already waits for the controller at this vehicle's
    // first step.
    mVehicles->hold(vehicleId, true);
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
    // The protocol's y axis points the other way, so the old bottom, negated, becomes the new top.
    // Bounds of x 0 to 200 and y 0 to 100 grow to -1000 to 1200 and -1000 to 1100, and y then
    // spans -1100 to 1000.
    setup.reach = QRectF(reach.left(), -reach.bottom(), reach.width(), reach.height());
    setup.routingId = quint64(ego.routeId);
    setup.routingName = ego.routeName;
    for (int i = 0; i < ego.path.size(); ++i) {
        // Each point faces the next one; the last has none and takes the heading of the leg before
        // it. With three points the legs used are 0, 1 and 1.
        const int from = i == ego.path.size() - 1 ? i - 1 : i;
        const QPointF step = ego.path[from + 1] - ego.path[from];
        setup.route.append({pose(ego.path[i], std::atan2(step.y(), step.x())), speed});
    }
    setup.vehicles = mVehicles;
    setup.vehicleId = vehicleId;
    setup.vehicleName = record->name;
    // Opened by a test or not, the link of a run's vehicle reconnects
    // when it drops, during the run and after it.
    HostEgoLink *l = ensureLink(*record);
    // The run is attached before the link is opened, so a handshake finds it there. The setup is
    // passed by reference and must outlive the call.
    mLinkThread.call([l, &setup] {
        l->attachRun(setup);
        l->open(true);
    });
}

void HostEgos::endRun(const QString &reason)
{
    // Taken off first, so that no further frames are posted to links about to be detached.
    if (mVehicles)
        mVehicles->setFrameListener(nullptr);
    for (const Bound &b : qAsConst(mBound)) {
        HostEgoLink *l = link(b.egoId);
        // The link may have gone during the run, when takeRecords no longer found its record; its
        // counts are then not added.
        if (!l)
            continue;
        HostControlQuality quality;
        // Detaching and reading the counts share one call, so nothing else on the link thread
        // comes between them. A record is bound at most once, so its link is counted once.
        mLinkThread.call([&] {
            l->detachRun(reason);
            quality = l->runQuality();
        });
        mQuality.refusals += quality.refusals;
        mQuality.losses += quality.losses;
    }
    // The summed quality is not reset with the rest: it stays readable after the run, until the
    // next one begins.
    mBound.clear();
    mVehicles.reset();
    mManualDrive.reset();
    mRun = HostManualDrive::Run();
    mOutside.clear();
    mSegment = -1;
}

void HostEgos::takeFrame(const TROVA_MODEL::SimulationFrame &frame)
{
    const TROVA_MODEL::SceneProgress &progress = frame.sceneProgress;
    // The loop is compared as well as the segment, because a scene with one segment repeats it
    // under the same number: segment 0 in loop 2 differs from segment 0 in loop 1 and places the
    // vehicles again. Both are then remembered, so later frames of that segment do nothing.
    if (frame.hasScene && mVehicles && progress.state == TROVA_MODEL::SceneProgress::State::Running
        && (progress.segment != mSegment || progress.loop != mLoop)) {
        mLoop = progress.loop;
        placeSegment(progress.segment);
    }
}

QString HostEgos::drivenName(qint64 vehicleId) const
{
    // Linked vehicles are searched first, then the manual drive's slots; a vehicle that neither
    // knows gives an empty name.
    for (const Bound &b : mBound) {
        if (b.vehicleId == vehicleId)
            return b.name;
    }
    const QString slot = mManualDrive.slotOf(vehicleId);
    return slot.isEmpty() ? QString() : QStringLiteral("手动驾驶 %1").arg(slot);
}
