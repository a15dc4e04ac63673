/*
 * Runs the connection to one vehicle's controller as a state machine driven by socket signals and
 * timers. Connecting leads to Hello, then to a first answered heartbeat, which makes the
 * controller count as online; the run's setup then goes out step by step (scenario, route, ready)
 * until startRun() sends Start. From there frames go out through takeFrame() and commands come
 * back through handleControl(), which passes them to the run's vehicles. The watch timer judges
 * silence and late answers, and fail() is the common way out of a broken connection, with or
 * without a new attempt. State of the connection is reset in connectNow(), state of the run in
 * attachRun(), so a run can outlive a connection and the reverse.
 */
#include "HostEgoLink.h"

#include "EgoCommandCheck.h"
#include "EgoPerception.h"
#include "TrovaAutoHostProtocol.h"

#include <QDateTime>
#include <QHostAddress>

#include <algorithm>

#include <sys/ioctl.h>

using namespace TrovaAutoHostProtocol;
using EgoProtocol::Body;
using EgoProtocol::ControlMode;

namespace {

// At least six of these fit into the shortest heartbeat timeout of 3000 ms, so one lost answer
// doesn't end the connection.
constexpr int HeartbeatIntervalMs = 500;
// Timeouts are noticed at this grain, up to about 50 ms after they are due.
constexpr int WatchIntervalMs = 50;
// Losses of one controller kept for the result.
constexpr int LossesKept = 10;

qint64 utcNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The mode both support: the controller's preferred one, else the first
// of position, world velocity and body acceleration it lists.
ControlMode chooseMode(const EgoProtocol::Incoming &hello)
{
    const auto supported = [&](ControlMode mode) { return hello.supportedModes.contains(mode); };
    if (hello.preferredMode != ControlMode::Unspecified && supported(hello.preferredMode))
        return hello.preferredMode;
    for (ControlMode mode : {ControlMode::Position, ControlMode::WorldVelocity, ControlMode::BodyAcceleration}) {
        if (supported(mode))
            return mode;
    }
    // handleHello() turns this into a refusal.
    return ControlMode::Unspecified;
}

} // namespace

HostEgoLink::HostEgoLink(const TROVA_NET::RoadExternalEgo &record, QObject *parent)
    : QObject(parent)
    , mRecord(record)
    , mState(QLatin1String(LinkState::Idle))
    , mStatusText(QStringLiteral("尚未测试连接。"))
{
    // Durations are taken from this clock, not from the UTC time, which may jump when the system
    // clock is set.
    mClock.start();
    connect(&mSocket, &QTcpSocket::connected, this, &HostEgoLink::onConnected);
    connect(&mSocket, &QTcpSocket::readyRead, this, &HostEgoLink::onReadyRead);
    connect(&mSocket, &QTcpSocket::disconnected, this, &HostEgoLink::onDisconnected);
    connect(&mSocket, &QAbstractSocket::errorOccurred, this, &HostEgoLink::onSocketError);
    mHeartbeatTimer.setInterval(HeartbeatIntervalMs);
    connect(&mHeartbeatTimer, &QTimer::timeout, this, &HostEgoLink::sendHeartbeat);
    mWatchTimer.setInterval(WatchIntervalMs);
    connect(&mWatchTimer, &QTimer::timeout, this, &HostEgoLink::watch);
    mReconnectTimer.setSingleShot(true);
    connect(&mReconnectTimer, &QTimer::timeout, this, &HostEgoLink::connectNow);
    // The run goes on without a controller that is not there in time; its
    // vehicle stands until it comes.
    mStartTimer.setSingleShot(true);
    connect(&mStartTimer, &QTimer::timeout, this, [this] {
        // With the timer run out, takeFrame() keeps no more frames for the start; a controller
        // that gets ready later begins with the next one published. Releasing the hold lets the
        // run go on.
        mWaitingFrame.reset();
        if (mRunAttached && !mStarted && mRun.vehicles)
            mRun.vehicles->hold(mRun.vehicleId, false);
    });
}

HostEgoLink::~HostEgoLink()
{
    // Cleared first, so that the signals abort() may raise are ignored by their handlers.
    mWanted = false;
    mSocket.abort();
}

void HostEgoLink::open(bool reconnect)
{
    // A fresh opening forgets an earlier success; a repeated call on an open link changes no more
    // than the reconnect setting.
    if (!mWanted)
        mBeenOnline = false;
    mReconnect = reconnect;
    mWanted = true;
    if (mSocket.state() != QAbstractSocket::UnconnectedState)
        return;
    connectNow();
}

void HostEgoLink::connectNow()
{
    // A reconnect timer may still fire after the link was closed.
    if (!mWanted)
        return;
    mBuffer.clear();
    // Both sides count from 1 again on a new connection; an old incoming number would make the
    // first message look like a repeat.
    mOutgoingSequence = 0;
    mIncomingSequence = 0;
    mHandshakeComplete = false;
    mAlgorithmOnline = false;
    mConnected = false;
    mHeartbeatsSent.clear();
    // The controller must accept scenario and route again, while mRunAttached and the collected
    // quality stay, so a reconnected controller can join the run it dropped out of.
    mScenarioAccepted = mRouteAccepted = mReady = mStarted = false;
    mAnswering = false;
    mOwedSince = -1;
    mLastError.clear();
    setState(LinkState::Connecting, QStringLiteral("正在连接 %1:%2…").arg(mRecord.remoteHost).arg(mRecord.remotePort));
    mSocket.connectToHost(mRecord.remoteHost, quint16(mRecord.remotePort));
}

void HostEgoLink::close(const QString &reason)
{
    // Cleared before anything else, so the disconnection caused below isn't taken for a failure
    // and starts no new attempt.
    mWanted = false;
    mBeenOnline = false;
    mReconnectTimer.stop();
    mHeartbeatTimer.stop();
    mWatchTimer.stop();
    // Remembered because the flag is cleared before loseControl(), which must run for a started
    // controller alone.
    const bool wasStarted = mStarted;
    if (mStarted)
        send(EgoProtocol::stop(header(), reason));
    // abort() discards what is still buffered, so the Stop message is pushed out first.
    mSocket.flush();
    mSocket.abort();
    mConnected = mAlgorithmOnline = mHandshakeComplete = mStarted = false;
    if (wasStarted)
        loseControl(reason);
    mControlEffective = false;
    setState(LinkState::Stopped, QStringLiteral("连接已关闭：%1").arg(reason));
}

bool HostEgoLink::isOpen() const
{
    return mWanted;
}

void HostEgoLink::attachRun(const RunSetup &setup)
{
    // The record of refusals and losses belongs to a run id: attaching the same run once more
    // continues it, another run starts an empty one.
    if (setup.runId != mRun.runId) {
        mQuality = HostControlQuality();
        mStartedInRun = false;
    }
    mRun = setup;
    mRunAttached = true;
    // Acknowledgements given for an earlier run don't count for this one.
    mScenarioAccepted = mRouteAccepted = mReady = mStarted = false;
    mWaitingFrame.reset();
    mFrameSent = false;
    mLastFrameSent = mLastControlFrame = 0;
    mStands = false;
    mControlEffective = false;
    mAnswering = false;
    mOwedSince = -1;
    // The time the controller has to get ready; after it the run goes on without it.
    mStartTimer.start(heartbeatTimeoutMs());
    // Sends nothing while the controller isn't online yet; the first answered heartbeat then sends
    // the setup instead.
    if (mHandshakeComplete)
        sendRunSetup();
}

void HostEgoLink::detachRun(const QString &reason)
{
    if (mStarted)
        send(EgoProtocol::stop(header(), reason));
    // A controller that never started in the run is recorded as a loss with time -1, and the
    // link's last status text serves as the reason.
    if (mRunAttached && !mStartedInRun)
        mQuality.losses.append({mRecord.id, mRun.vehicleName, -1, mStatusText});
    mRunAttached = false;
    mStarted = false;
    mStartTimer.stop();
    mWaitingFrame.reset();
    // Handlers that still run later find no vehicles and leave the simulation alone. The run id
    // stays, as attachRun() compares with it.
    mRun.vehicles.reset();
    mControlEffective = false;
    mAnswering = false;
    if (online())
        setState(LinkState::Online, QStringLiteral("已连接，算法在线。"));
}

HostControlQuality HostEgoLink::runQuality() const
{
    // A copy, which can still be fetched after detachRun(), as that leaves the record in place.
    return mQuality;
}

void HostEgoLink::takeFrame(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame)
{
    // A frame goes out at once when the controller has started. Before that, while the start timer
    // runs, the newest one is kept and replaces its predecessor. After that time it is dropped.
    if (!mRunAttached || !frame)
        return;
    if (mStarted)
        sendFrame(*frame);
    else if (mStartTimer.isActive())
        mWaitingFrame = frame;
}

// Each frame goes out once, in order; the controller owes its answer from
// the moment it left.
void HostEgoLink::sendFrame(const TROVA_MODEL::SimulationFrame &frame)
{
    // The step count serves as frame id and must rise. mFrameSent is needed because a first frame
    // at step 0 would otherwise look as if it had gone out already.
    if (mFrameSent && quint64(frame.steps) <= mLastFrameSent)
        return;
    EgoPerception::Frame perception;
    // With the vehicle not in the frame nothing is sent, so no answer is owed either.
    if (!EgoPerception::of(frame, mRun.vehicleId, &perception))
        return;
    mFrameSent = true;
    mLastFrameSent = quint64(frame.steps);
    mLastFrameTimeMs = frame.timeMs;
    // Kept in the protocol's axes, as sent, because the command check gets it beside a command in
    // those same axes.
    mStandsAt = QPointF(perception.ego.pose.x, perception.ego.pose.y);
    mStands = true;
    send(EgoProtocol::perception(header(mLastFrameSent, frame.timeMs), perception.ego, perception.objects,
                                 perception.lamps));
    // It leaves now, not at the next turn of this thread's loop: the
    // controller owes its answer from here.
    mSocket.flush();
    mLastFrameSentAt = mClock.elapsed();
    // Stays at the oldest unanswered frame: with frames sent at 1000 and 1100 ms and no answer,
    // the debt still counts from 1000.
    if (mOwedSince < 0)
        mOwedSince = mLastFrameSentAt;
}

QVariantMap HostEgoLink::stateItem() const
{
    using namespace ExternalEgoItem;
    // A snapshot for display, keyed by the names of the item's properties; stateChanged() tells
    // when the state or its text was set.
    return {{QLatin1String(CommunicationState), mState},
            {QLatin1String(CommunicationStatusText), mStatusText},
            {QLatin1String(CommunicationLastError), mLastError},
            {QLatin1String(CommunicationConnected), mConnected},
            {QLatin1String(AlgorithmOnline), mAlgorithmOnline},
            {QLatin1String(CommunicationLastHeartbeatUtcMs), mLastHeartbeatUtcMs},
            {QLatin1String(CommunicationHeartbeatRttMs), mHeartbeatRttMs},
            {QLatin1String(CommunicationHandshakeComplete), mHandshakeComplete},
            {QLatin1String(CommunicationLastIncomingSequence), mIncomingSequence},
            {QLatin1String(CommunicationOutgoingSequence), mOutgoingSequence},
            {QLatin1String(SelectedControlModeText), EgoProtocol::modeText(mMode)},
            {QLatin1String(ControlEffective), mControlEffective}};
}

void HostEgoLink::onConnected()
{
    // Each frame goes out at once: the controller answers within a step.
    mSocket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    mConnected = true;
    // Silence counts from the connection on; the time left from an earlier connection would trip
    // the watch at once.
    mLastHeartbeatSeen = mClock.elapsed();
    setState(LinkState::Handshaking, QStringLiteral("已连接，等待控制程序握手…"));
    mWatchTimer.start();
}

void HostEgoLink::onReadyRead()
{
    // Bytes may end in the middle of a frame, so they gather in mBuffer and the rest waits for the
    // next call. readWaiting() calls this directly too.
    mBuffer.append(mSocket.readAll());
    QVector<QByteArray> frames;
    QString reason;
    const bool usable = EgoProtocol::takeFrames(&mBuffer, &frames, &reason);
    // The frames before a bad length are still read.
    for (const QByteArray &bytes : frames) {
        // Handling a frame may have ended the connection; those left over then belong to a dead
        // exchange.
        if (mSocket.state() != QAbstractSocket::ConnectedState)
            return;
        EgoProtocol::Incoming message;
        QString why;
        if (!EgoProtocol::decode(bytes, &message, &why)) {
            fail(LinkState::Error, why);
            return;
        }
        handle(message);
    }
    if (!usable)
        fail(LinkState::Error, reason);
}

void HostEgoLink::handle(const EgoProtocol::Incoming &m)
{
    // The checks run from the general to the particular: version, sequence, vehicle, handshake. A
    // message that breaks one of them ends the connection, because the two sides no longer agree
    // on the exchange.
    if (m.protocolVersion != EgoProtocol::Version) {
        fail(LinkState::Error, QStringLiteral("协议版本 %1 不受支持（应为 %2）。").arg(m.protocolVersion).arg(EgoProtocol::Version));
        return;
    }
    // Numbers must rise but may skip. As the count starts at 0, the first message needs at least
    // 1.
    if (m.sequence <= mIncomingSequence) {
        fail(LinkState::Error, QStringLiteral("消息序号 %1 重复或倒退（上一条为 %2）。").arg(m.sequence).arg(mIncomingSequence));
        return;
    }
    const bool firstHello = m.body == Body::Hello && !mHandshakeComplete;
    // An id of 0 counts as not given and passes.
    if (m.externalEgoId != 0 && m.externalEgoId != quint64(mRecord.id) && !(firstHello && m.externalEgoId == 0)) {
        fail(LinkState::Error, QStringLiteral("主车标识 %1 与本车 %2 不符。").arg(m.externalEgoId).arg(mRecord.id));
        return;
    }
    mIncomingSequence = m.sequence;
    // Until the modes are agreed, just a Hello, a heartbeat or an error report makes sense.
    if (!mHandshakeComplete && m.body != Body::Hello && m.body != Body::Heartbeat && m.body != Body::Error) {
        fail(LinkState::Error, QStringLiteral("握手之前收到了其他消息。"));
        return;
    }
    switch (m.body) {
    case Body::Hello:
        handleHello(m);
        break;
    case Body::Heartbeat:
        mLastHeartbeatSeen = mClock.elapsed();
        mLastHeartbeatUtcMs = utcNowMs();
        // A heartbeat without a reply number is a request and gets its own sequence back; one with
        // a number answers ours.
        if (m.replyToSequence == 0) {
            send(EgoProtocol::heartbeat(header(), utcNowMs(), m.sequence));
        } else if (mHeartbeatsSent.contains(m.replyToSequence)) {
            // Taking the entry out means a second answer to the same heartbeat measures nothing.
            mHeartbeatRttMs = double(mClock.elapsed() - mHeartbeatsSent.take(m.replyToSequence));
            // The first round trip after the handshake proves that the controller reacts; a run
            // attached in the meantime gets its setup now.
            if (mHandshakeComplete && !mAlgorithmOnline) {
                mAlgorithmOnline = mBeenOnline = true;
                setState(LinkState::Online, QStringLiteral("已连接，算法在线。"));
                if (mRunAttached)
                    sendRunSetup();
            }
        }
        break;
    case Body::ScenarioInitAck:
        if (!m.accepted) {
            fail(LinkState::Error, QStringLiteral("控制程序拒绝了场景：%1").arg(m.reason));
            return;
        }
        // The route follows the accepted scenario, not before, so the controller knows what the
        // route belongs to.
        mScenarioAccepted = true;
        if (mRunAttached)
            send(EgoProtocol::routeCommand(header(), mRun.routingId, mRun.routingName, mRun.route));
        break;
    case Body::RouteAck:
        if (!m.accepted) {
            fail(LinkState::Error, QStringLiteral("控制程序拒绝了路径：%1").arg(m.reason));
            return;
        }
        mRouteAccepted = true;
        break;
    case Body::Ready:
        mReady = true;
        break;
    case Body::Control:
        handleControl(m);
        break;
    case Body::Error:
        fail(LinkState::Error, QStringLiteral("控制程序报告错误 %1：%2").arg(m.errorCode, m.errorMessage));
        return;
    default:
        fail(LinkState::Error, QStringLiteral("控制程序发送了不应由它发送的消息（%1）。").arg(int(m.body)));
        return;
    }
    // Checked after each message, so the three answers may complete in a different order; mStarted
    // keeps the start from happening twice.
    if (mRunAttached && !mStarted && mScenarioAccepted && mRouteAccepted && mReady)
        startRun();
}

// From Start on the run waits for the controller's answer to each frame;
// the frame it stands at goes out now when the run published it before.
void HostEgoLink::startRun()
{
    mStarted = mStartedInRun = true;
    mAnswering = true;
    // Nothing is owed until a frame leaves after Start.
    mOwedSince = -1;
    mStartTimer.stop();
    // Start has to leave before the waiting frame below, so that the controller isn't given a
    // perception of a run it doesn't know to be running.
    send(EgoProtocol::start(header()));
    setState(LinkState::Running, QStringLiteral("运行中，等待控制指令。"));
    // From here the simulation waits for this vehicle's answers.
    if (mRun.vehicles)
        mRun.vehicles->hold(mRun.vehicleId, true);
    // Moving the frame out empties the member, so it can't be sent again later.
    if (const auto waiting = std::move(mWaitingFrame))
        sendFrame(*waiting);
}

void HostEgoLink::handleHello(const EgoProtocol::Incoming &m)
{
    // A second Hello would change the mode in the middle of the exchange.
    if (mHandshakeComplete) {
        fail(LinkState::Error, QStringLiteral("握手之后又收到了 Hello。"));
        return;
    }
    mMode = chooseMode(m);
    if (mMode == ControlMode::Unspecified) {
        send(EgoProtocol::helloAck(header(), false, QStringLiteral("没有双方都支持的控制方式。"), mMode));
        fail(LinkState::Error, QStringLiteral("控制程序“%1”没有可用的控制方式。").arg(m.controllerName));
        return;
    }
    send(EgoProtocol::helloAck(header(), true, QString(), mMode));
    mHandshakeComplete = true;
    setState(LinkState::Handshaking, QStringLiteral("握手完成（%1），等待心跳…").arg(EgoProtocol::modeText(mMode)));
    // Sent at once, so that the controller doesn't have to wait a whole timer interval to be
    // counted as online.
    sendHeartbeat();
    mHeartbeatTimer.start();
}

void HostEgoLink::handleControl(const EgoProtocol::Incoming &m)
{
    using EgoProtocol::AckCode;
    // The first condition that applies decides the code, and the acknowledgement goes out whatever
    // the outcome.
    AckCode code = AckCode::Accepted;
    QString reason;
    if (!mStarted) {
        code = AckCode::Rejected;
        reason = QStringLiteral("运行尚未开始。");
    } else if (m.controlMode != mMode || m.commandKind != mMode) {
        code = AckCode::UnsupportedMode;
        reason = QStringLiteral("本连接只接受%1。").arg(EgoProtocol::modeText(mMode));
    } else if (m.basedOnFrameId > mLastFrameSent || m.basedOnFrameId < mLastControlFrame) {
        // With frame 12 sent last and frame 10 answered last, commands for 10 to 12 pass, 13 and 9
        // are stale. The same frame may be answered again.
        code = AckCode::StaleFrame;
        reason = QStringLiteral("感知帧 %1 不是最新的可用帧。").arg(m.basedOnFrameId);
    } else {
        // The division turns km/h into m/s: 72 becomes 20. An empty text means that the command is
        // valid.
        reason = EgoCommandCheck::problem(m, mRun.reach, mRecord.maxSpeedKmh / 3.6, mStands ? &mStandsAt : nullptr,
                                          mRun.stepSeconds);
        if (!reason.isEmpty())
            code = AckCode::InvalidPayload;
    }
    send(EgoProtocol::controlAck(header(), m.sequence, m.basedOnFrameId, code, reason));
    // A stale command doesn't count as an answer, so the debt goes on and can still run into the
    // timeout.
    if (!mStarted || code == AckCode::StaleFrame || !mRun.vehicles)
        return;
    // The controller's own lateness, from its frame leaving to its answer
    // arriving: beyond a step it slowed the run down.
    const qint64 lateness = mClock.elapsed() - mLastFrameSentAt;
    // Counted for the newest frame alone and while its answer is still owed, so that a repeated
    // command isn't booked as a second wait. With a step of 0.1 s, 100 ms pass and 101 are noted.
    if (mFrameSent && m.basedOnFrameId == mLastFrameSent && mOwedSince >= 0
        && lateness > qRound64(mRun.stepSeconds * 1000))
        mRun.vehicles->noteWait(mRun.vehicleId, double(lateness));
    // A refused command answers its frame too: the controller is there, and
    // its vehicle keeps its last valid command.
    mLastControlFrame = m.basedOnFrameId;
    // An answer to an older frame leaves the newest one owed, from the moment that one left: with
    // 11 and 12 sent, answering 11 moves the debt to 12.
    mOwedSince = m.basedOnFrameId >= mLastFrameSent ? -1 : mLastFrameSentAt;
    const bool accepted = code == AckCode::Accepted;
    // inputOf() uses up a tag, so it is called for accepted commands alone; a refused one passes a
    // null pointer as its answer.
    const TROVA_MODEL::DrivenInput input = accepted ? inputOf(m) : TROVA_MODEL::DrivenInput();
    mRun.vehicles->answer(mRun.vehicleId, qint64(m.basedOnFrameId), accepted ? &input : nullptr);
    // An answer after a loss: the run waits for this controller again.
    if (!mAnswering) {
        mAnswering = true;
        // loseControl() had released the run from waiting.
        mRun.vehicles->hold(mRun.vehicleId, true);
    }
    if (!accepted) {
        noteRefusal(m, reason);
        return;
    }
    // True once per start or recovery, so the status doesn't change with each command.
    if (!mControlEffective) {
        mControlEffective = true;
        setState(LinkState::Running, QStringLiteral("运行中，控制生效（%1）。").arg(EgoProtocol::modeText(mMode)));
    }
}

void HostEgoLink::noteRefusal(const EgoProtocol::Incoming &control, const QString &reason)
{
    QVector<HostControlQuality::Refusals> &refusals = mQuality.refusals;
    // One link serves one vehicle, so the list holds a single entry for the run.
    if (refusals.isEmpty())
        refusals.append({mRecord.id, mRun.vehicleName, 0, {}});
    HostControlQuality::Refusals &own = refusals.first();
    ++own.count;
    // Further refusals are counted but not spelled out, which keeps the result small when a
    // controller sends nothing but invalid commands.
    if (own.first.size() < HostControlQuality::RefusalsKept)
        own.first.append(QStringLiteral("感知帧 %1，仿真时间 %2 s：%3")
                             .arg(control.basedOnFrameId)
                             .arg(double(mLastFrameTimeMs) / 1000.0, 0, 'f', 2)
                             .arg(reason));
}

void HostEgoLink::loseControl(const QString &reason)
{
    // Clears the debt as well, so that the watch doesn't report the same late answer every 50 ms.
    // mStarted isn't touched: after a mere timeout a later command can take control back.
    mAnswering = false;
    mControlEffective = false;
    mOwedSince = -1;
    if (!mRun.vehicles)
        return;
    // The run is released from waiting, then the last command is replaced by an empty input so
    // that the vehicle doesn't go on following it.
    mRun.vehicles->hold(mRun.vehicleId, false);
    mRun.vehicles->setInput(mRun.vehicleId, TROVA_MODEL::DrivenInput());
    // The cap covers a controller that comes and goes over a long run; losses beyond it still act
    // but aren't listed.
    if (mQuality.losses.size() < LossesKept)
        mQuality.losses.append({mRecord.id, mRun.vehicleName, mLastFrameTimeMs, reason});
}

TROVA_MODEL::DrivenInput HostEgoLink::inputOf(const EgoProtocol::Incoming &c)
{
    TROVA_MODEL::DrivenInput input;
    // Each input gets a new number, even when its values equal those of the one before.
    input.tag = ++mControlTag;
    switch (c.commandKind) {
    case ControlMode::Position:
        input.kind = TROVA_MODEL::DrivenInput::Kind::Position;
        // Back from the protocol's axes to the network's: Y is mirrored here and the yaw turned by
        // headingOf(), the reverse of what the perception did.
        input.position = QPointF(c.position.x, -c.position.y);
        input.heading = EgoPerception::headingOf(c.position.yaw);
        input.speed = c.speed;
        input.acceleration = c.acceleration;
        break;
    case ControlMode::WorldVelocity:
        input.kind = TROVA_MODEL::DrivenInput::Kind::WorldVelocity;
        input.velocity = QPointF(c.velocityX, -c.velocityY);
        break;
    case ControlMode::BodyAcceleration:
        input.kind = TROVA_MODEL::DrivenInput::Kind::BodyAcceleration;
        // These refer to the vehicle's own axes, so no mirroring is applied.
        input.lateral = c.lateralAcceleration;
        input.longitudinal = c.longitudinalAcceleration;
        break;
    case ControlMode::Unspecified:
        break;
    }
    return input;
}

void HostEgoLink::sendRunSetup()
{
    // Both callers may come too early; the setup waits until a heartbeat was answered. It is the
    // first link of a chain, as the route goes out on its acknowledgement.
    if (!mAlgorithmOnline)
        return;
    send(EgoProtocol::scenarioInit(header(), mRun.scenarioId, mRun.scenarioName, mRun.stepSeconds, mMode,
                                   mRun.initial));
}

void HostEgoLink::sendHeartbeat()
{
    // The number header() is about to give out below. No other message may be built in between, or
    // the answer would be matched to the wrong entry.
    const quint64 sequence = mOutgoingSequence + 1;
    mHeartbeatsSent.insert(sequence, mClock.elapsed());
    // Answers that never come are not kept for ever.
    if (mHeartbeatsSent.size() > 64)
        mHeartbeatsSent.remove(*std::min_element(mHeartbeatsSent.keyBegin(), mHeartbeatsSent.keyEnd()));
    send(EgoProtocol::heartbeat(header(), utcNowMs(), 0));
}

void HostEgoLink::watch()
{
    // Both tests are lambdas because they are asked twice, with fresh values after the waiting
    // bytes were read.
    const auto silent = [this] { return mClock.elapsed() - mLastHeartbeatSeen > heartbeatTimeoutMs(); };
    const auto late = [this] {
        return mStarted && mAnswering && mOwedSince >= 0 && mClock.elapsed() - mOwedSince > mRecord.controlTimeoutMs;
    };
    if (!silent() && !late())
        return;
    // An answer may already have arrived without having been read, for instance when this thread
    // was held up. It is read before the controller is judged, so the host's own delay isn't taken
    // for the controller's.
    readWaiting();
    // Reading may itself have failed the link.
    if (mSocket.state() != QAbstractSocket::ConnectedState)
        return;
    // Silence ends the connection. A late command below costs the controller its vehicle but
    // leaves the connection open, so that it can recover.
    if (silent()) {
        fail(LinkState::Error, QStringLiteral("心跳超时（%1 ms 未收到控制程序的心跳）。").arg(heartbeatTimeoutMs()));
        return;
    }
    if (late()) {
        const QString reason = QStringLiteral("控制超时（%1 ms 未收到控制指令），主车制动停车。").arg(mRecord.controlTimeoutMs);
        loseControl(reason);
        setState(LinkState::Running, reason);
    }
}

void HostEgoLink::onDisconnected()
{
    if (!mWanted)
        return;
    // An error noted earlier explains more than the bare disconnection, so it is kept as the
    // reason.
    fail(LinkState::Error, mLastError.isEmpty() ? QStringLiteral("控制程序关闭了连接。") : mLastError);
}

void HostEgoLink::onSocketError()
{
    if (!mWanted)
        return;
    // Before the connection stood, an error means the controller wasn't reached. Afterwards a
    // close by the other side is left to onDisconnected(), so that it isn't reported twice.
    if (!mConnected)
        fail(LinkState::Failed, QStringLiteral("无法连接 %1:%2：%3")
                                    .arg(mRecord.remoteHost)
                                    .arg(mRecord.remotePort)
                                    .arg(mSocket.errorString()));
    else if (mSocket.error() != QAbstractSocket::RemoteHostClosedError)
        fail(LinkState::Error, mSocket.errorString());
}

void HostEgoLink::fail(const char *state, const QString &reason)
{
    // Read before the flags are cleared, as it decides whether control is lost below.
    const bool wasStarted = mStarted;
    mHeartbeatTimer.stop();
    mWatchTimer.stop();
    mConnected = mAlgorithmOnline = mHandshakeComplete = mStarted = false;
    mControlEffective = false;
    mLastError = reason;
    // Aborting may report the disconnection at once: the state is set first.
    const bool again = reconnects();
    if (again)
        setState(LinkState::Reconnecting,
                 QStringLiteral("%1 %2 ms 后重连。").arg(reason).arg(mRecord.reconnectIntervalMs));
    else
        setState(state, reason);
    const bool wanted = mWanted;
    // While the socket is aborted the link poses as unwanted, so a disconnection reported from
    // inside abort() doesn't come back into this function. The old value returns right after.
    mWanted = false;
    mSocket.abort();
    mWanted = wanted;
    // Runs before the reconnect, so the simulation stops waiting at once and not after the
    // interval.
    if (wasStarted)
        loseControl(reason);
    if (again)
        mReconnectTimer.start(mRecord.reconnectIntervalMs);
    else
        mWanted = false;
}

void HostEgoLink::setState(const char *state, const QString &text)
{
    mState = QLatin1String(state);
    mStatusText = text;
    // Emitted on each call, also when the same state is set again, since the text or other
    // displayed values may differ.
    emit stateChanged();
}

EgoProtocol::Header HostEgoLink::header(quint64 frameId, qint64 timeMs)
{
    EgoProtocol::Header h;
    h.runId = mRunAttached ? mRun.runId : QString();
    h.externalEgoId = quint64(mRecord.id);
    // Each call uses up a number, so build one header per message and send the messages in the
    // order of their headers; the receiver may insist on rising numbers as this side does.
    h.sequence = ++mOutgoingSequence;
    h.frameId = frameId;
    h.simulationTimeMs = timeMs;
    return h;
}

void HostEgoLink::send(const QByteArray &frame)
{
    // Without a connection the message is dropped, not queued: after a reconnect the exchange
    // starts afresh. write() merely buffers; callers that need it to leave now flush.
    if (mSocket.state() == QAbstractSocket::ConnectedState)
        mSocket.write(frame);
}

void HostEgoLink::readWaiting()
{
    // Bounded: a controller that never stops sending is judged on what it
    // sent so far.
    for (int round = 0; round < 16 && mSocket.state() == QAbstractSocket::ConnectedState; ++round) {
        int pending = 0;
        // Bytes the socket has already buffered are handled directly. Otherwise the system is
        // asked how many it still holds, and waitForReadyRead(0) fetches them without blocking,
        // which raises readyRead and so runs onReadyRead(). With neither, there is nothing left to
        // read.
        if (mSocket.bytesAvailable() > 0)
            onReadyRead();
        else if (::ioctl(int(mSocket.socketDescriptor()), FIONREAD, &pending) == 0 && pending > 0)
            mSocket.waitForReadyRead(0);
        else
            return;
    }
}

int HostEgoLink::heartbeatTimeoutMs() const
{
    // Three control timeouts, but at least three seconds: 500 ms gives 3000, 2000 ms gives 6000.
    // It is also the time a controller gets to become ready for a run.
    return std::max(3000, mRecord.controlTimeoutMs * 3);
}
