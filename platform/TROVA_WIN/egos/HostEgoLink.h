#pragma once

#include "DrivenVehicles.h"
#include "EgoProtocol.h"
#include "HostControlQuality.h"
#include "RoadExternalEgo.h"
#include "SimulationFrame.h"
#include "TROVA_WIN.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRectF>
#include <QTcpSocket>
#include <QTimer>
#include <QVariantMap>

#include <memory>

// The link to the controller program of one user vehicle under test, as
// the external-ego protocol describes it: the host is the TCP client and
// connects to the configured address; the controller says Hello, the host
// answers with the chosen control mode, both send heartbeats. With a run
// attached the host then sends the scenario and the route, waits for Ready,
// sends Start, and from then on steps the vehicle in lock with its
// controller (DrivenVehicles::hold): each frame the run publishes goes out
// as a perception frame, and each control frame that answers one is
// acknowledged and handed to the run, to take effect at the next step, or
// refused with the reason (a command that is not finite, out of range or a
// pose beyond a step's drive is an invalid payload; the vehicle keeps its
// last valid command). A frame left unanswered beyond the control time-out
// (counted from when it went out, after reading whatever has come), or the
// link dropping during a run, is a loss: the vehicle brakes to a stop and
// the run no longer waits for its controller until it answers again.
// Silence beyond the heartbeat time-out, a bad frame, a wrong version, a
// sequence going back or a wrong vehicle id close the link with an error
// state. A link that has been online, or one opened with reconnecting on,
// is opened again after the vehicle's reconnect interval whenever it
// drops, until it is closed on purpose. Lives on the links' thread
// (EgoLinkThread), never the window's.
class TROVA_WIN_EXPORT HostEgoLink : public QObject
{
    Q_OBJECT

public:
    // What a run tells the controller before it starts.
    struct RunSetup
    {
        QString runId;
        QString scenarioId;
        QString scenarioName;
        double stepSeconds = 0.1;
        EgoProtocol::EgoState initial;
        quint64 routingId = 0;
        QString routingName;
        QVector<EgoProtocol::RoutePoint> route;
        // Where a position command may put the vehicle, in the protocol's
        // coordinates.
        QRectF reach;
        // The run's driven vehicles and the one this link drives.
        std::shared_ptr<TROVA_MODEL::DrivenVehicles> vehicles;
        qint64 vehicleId = 0;
        QString vehicleName;
    };

    explicit HostEgoLink(const TROVA_NET::RoadExternalEgo &record, QObject *parent = nullptr);
    ~HostEgoLink() override;

    qint64 egoId() const { return mRecord.id; }
    // A changed record: its address is used from the next connection on.
    void setRecord(const TROVA_NET::RoadExternalEgo &record) { mRecord = record; }
    const TROVA_NET::RoadExternalEgo &record() const { return mRecord; }

    // Connects (again) and shakes hands. Once online it reconnects after any
    // drop; with `reconnect` also when it cannot get online at all (a run
    // waits for its controller, a test reports it missing).
    void open(bool reconnect);
    // Closes the link (sending Stop during a run) and stays closed.
    void close(const QString &reason);
    bool isOpen() const;
    // Open, and to be opened again whenever it drops.
    bool reconnects() const { return mWanted && (mReconnect || mBeenOnline); }

    // The vehicle (held by the run from its placing on) takes part once its
    // controller is there: the run waits up to the heartbeat time-out for
    // its Start, then goes on with the vehicle standing until it comes.
    void attachRun(const RunSetup &setup);
    // The run ended: Stop, and the link stays up for the next run.
    void detachRun(const QString &reason);
    bool started() const { return mStarted; }
    // A frame the run published for its held vehicles' controllers.
    void takeFrame(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame);
    // What the link did to the run last attached (whose id is given): the
    // commands it refused and the losses of its controller, a controller
    // that never took control included.
    HostControlQuality runQuality() const;

    bool online() const { return mConnected && mAlgorithmOnline; }
    QString stateWord() const { return mState; }
    // The item keys of the link (TrovaAutoHostProtocol::ExternalEgoItem).
    QVariantMap stateItem() const;

signals:
    void stateChanged();

private:
    void connectNow();
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onSocketError();
    void handle(const EgoProtocol::Incoming &message);
    void handleHello(const EgoProtocol::Incoming &message);
    void handleControl(const EgoProtocol::Incoming &message);
    void sendRunSetup();
    void startRun();
    void sendFrame(const TROVA_MODEL::SimulationFrame &frame);
    // The controller no longer answers (or never came): its vehicle brakes
    // and the run goes on without it.
    void loseControl(const QString &reason);
    void noteRefusal(const EgoProtocol::Incoming &control, const QString &reason);
    TROVA_MODEL::DrivenInput inputOf(const EgoProtocol::Incoming &control);
    void sendHeartbeat();
    void watch();
    // Closes with the state word and the reason; reconnects when it should.
    void fail(const char *state, const QString &reason);
    void setState(const char *state, const QString &text);
    EgoProtocol::Header header(quint64 frameId = 0, qint64 timeMs = 0);
    void send(const QByteArray &frame);
    int heartbeatTimeoutMs() const;
    // Reads whatever the controller sent that this thread has yet to take:
    // a time-out is judged on what has come.
    void readWaiting();

    TROVA_NET::RoadExternalEgo mRecord;
    QTcpSocket mSocket;
    QTimer mHeartbeatTimer;
    QTimer mWatchTimer;
    QTimer mReconnectTimer;
    QTimer mStartTimer;
    QElapsedTimer mClock;
    QByteArray mBuffer;

    bool mReconnect = false;
    bool mWanted = false;
    // Online since it was opened: a drop is a controller restarting.
    bool mBeenOnline = false;
    QString mState;
    QString mStatusText;
    QString mLastError;
    bool mConnected = false;
    bool mHandshakeComplete = false;
    bool mAlgorithmOnline = false;
    EgoProtocol::ControlMode mMode = EgoProtocol::ControlMode::Unspecified;
    quint64 mOutgoingSequence = 0;
    quint64 mIncomingSequence = 0;
    qint64 mLastHeartbeatUtcMs = 0;
    qint64 mLastHeartbeatSeen = 0;
    double mHeartbeatRttMs = -1;
    // Our heartbeats awaiting an answer: sequence and when sent.
    QHash<quint64, qint64> mHeartbeatsSent;

    bool mRunAttached = false;
    RunSetup mRun;
    bool mScenarioAccepted = false;
    bool mRouteAccepted = false;
    bool mReady = false;
    bool mStarted = false;
    // The run's frame that waits for Start to go out.
    std::shared_ptr<const TROVA_MODEL::SimulationFrame> mWaitingFrame;
    bool mFrameSent = false;
    quint64 mLastFrameSent = 0;
    qint64 mLastFrameTimeMs = 0;
    quint64 mLastControlFrame = 0;
    quint64 mControlTag = 0;
    // What the run attached last learns of this link.
    HostControlQuality mQuality;
    bool mStartedInRun = false;
    // Where the vehicle stood in the last frame: a pose is a step's drive
    // from there at most.
    bool mStands = false;
    QPointF mStandsAt;
    bool mControlEffective = false;
    // The controller is expected to answer each frame (until a loss); since
    // when it owes an answer (-1: it owes none).
    bool mAnswering = false;
    qint64 mOwedSince = -1;
    qint64 mLastFrameSentAt = 0;
};
