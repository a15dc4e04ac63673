#pragma once

#include "EgoProtocol.h"
#include "RoadExternalEgo.h"
#include "TROVA_WIN.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRectF>
#include <QTcpSocket>
#include <QTimer>
#include <QVariantMap>

// The link to the controller program of one user vehicle under test, as
// the external-ego protocol describes it: the host is the TCP client and
// connects to the configured address; the controller says Hello, the host
// answers with the chosen control mode, both send heartbeats. With a run
// attached the host then sends the scenario and the route, waits for Ready,
// sends Start, and from then on a perception frame per step; each control
// frame that answers one is acknowledged and handed on (`controlReceived`),
// to take effect at the next step boundary, or refused with the reason
// (`controlRefused`: a command that is not finite or out of range is an
// invalid payload). A frame left unanswered beyond the control time-out,
// or the link dropping during a run, hands on `controlLost` (the vehicle
// brakes to a stop and the run no longer waits for its controller);
// silence beyond the heartbeat time-out, a bad frame, a wrong version, a
// sequence going back or a wrong vehicle id close the link with an error
// state. A link that has been online, or one opened with reconnecting on,
// is opened again after the vehicle's reconnect interval whenever it
// drops, until it is closed on purpose. Lives on the GUI thread; never
// waits on the network: state() answers from what the link last saw.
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

    void attachRun(const RunSetup &setup);
    // The run ended: Stop, and the link stays up for the next run.
    void detachRun(const QString &reason);
    bool started() const { return mStarted; }
    void sendPerception(quint64 frameId, qint64 simulationTimeMs, const EgoProtocol::EgoState &ego,
                        const QVector<EgoProtocol::DynamicObject> &objects,
                        const QVector<EgoProtocol::TrafficSignal> &lamps);

    bool online() const { return mConnected && mAlgorithmOnline; }
    QString stateWord() const { return mState; }
    // The item keys of the link (TrovaAutoHostProtocol::ExternalEgoItem).
    QVariantMap stateItem() const;

signals:
    // Start went out: from now on the controller answers each frame.
    void runStarted();
    void controlReceived(const EgoProtocol::Incoming &control);
    void controlRefused(const EgoProtocol::Incoming &control, const QString &reason);
    void controlLost(const QString &reason);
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
    void sendHeartbeat();
    void watch();
    // Closes with the state word and the reason; reconnects when it should.
    void fail(const char *state, const QString &reason);
    void setState(const char *state, const QString &text);
    EgoProtocol::Header header(quint64 frameId = 0, qint64 timeMs = 0);
    void send(const QByteArray &frame);
    int heartbeatTimeoutMs() const;
    bool answerWaiting() const;

    TROVA_NET::RoadExternalEgo mRecord;
    QTcpSocket mSocket;
    QTimer mHeartbeatTimer;
    QTimer mWatchTimer;
    QTimer mReconnectTimer;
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
    qint64 mLastWatch = 0;
    double mHeartbeatRttMs = -1;
    // Our heartbeats awaiting an answer: sequence and when sent.
    QHash<quint64, qint64> mHeartbeatsSent;

    bool mRunAttached = false;
    RunSetup mRun;
    bool mScenarioAccepted = false;
    bool mRouteAccepted = false;
    bool mReady = false;
    bool mStarted = false;
    quint64 mLastFrameSent = 0;
    quint64 mLastControlFrame = 0;
    bool mControlEffective = false;
    // The controller is expected to answer each frame; since when it owes
    // an answer (-1: it owes none), and when the last frame went out.
    bool mAnswering = false;
    qint64 mOwedSince = -1;
    qint64 mLastFrameSentAt = 0;
};
