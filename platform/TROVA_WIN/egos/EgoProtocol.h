#pragma once

#include "TROVA_WIN.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// The messages of the external-ego protocol (TrovaAutoExternalEgo.proto,
// package trova_auto.external_ego.v1) in their protocol-buffer wire form,
// and the 4-byte big-endian length framing around them. Only what the host
// sends is encoded and only what a controller sends is decoded; fields a
// newer controller adds are skipped, as protocol buffers do.
namespace EgoProtocol {

inline constexpr quint32 Version = 1;
// The largest body a frame may carry.
inline constexpr int MaximumFrameBytes = 4 * 1024 * 1024;

enum class ControlMode { Unspecified = 0, Position = 1, WorldVelocity = 2, BodyAcceleration = 3 };
enum class AckCode { Unspecified = 0, Accepted = 1, Rejected = 2, StaleFrame = 3, UnsupportedMode = 4, InvalidPayload = 5 };

// The body of an envelope, by its field number.
enum class Body {
    None = 0,
    Hello = 20,
    HelloAck = 21,
    ScenarioInit = 22,
    ScenarioInitAck = 23,
    RouteCommand = 24,
    RouteAck = 25,
    Ready = 26,
    Start = 27,
    Perception = 28,
    Control = 29,
    ControlAck = 30,
    Heartbeat = 31,
    Stop = 32,
    Error = 33,
};

struct Pose
{
    double x = 0;
    double y = 0;
    std::optional<double> z;
    // 0 along +Y, clockwise positive.
    double yaw = 0;
};

struct EgoState
{
    Pose pose;
    double vx = 0;
    double vy = 0;
    double ax = 0;
    double ay = 0;
};

struct DynamicObject
{
    quint64 id = 0;
    QString name;
    // 1 motor vehicle, 2 non-motor vehicle, 3 pedestrian.
    int type = 1;
    Pose pose;
    double vx = 0;
    double vy = 0;
    double length = 0;
    double width = 0;
    double height = 0;
};

// A vehicle lamp: its colour ("green", "amber", "red" or "off") and where
// it stands on its stop line.
struct TrafficSignal
{
    quint64 id = 0;
    QString colour;
    Pose pose;
};

struct RoutePoint
{
    Pose pose;
    double desiredSpeed = 0;
};

// What a controller sends, read from an envelope.
struct Incoming
{
    quint32 protocolVersion = 0;
    quint64 externalEgoId = 0;
    quint64 sequence = 0;
    quint64 frameId = 0;
    Body body = Body::None;

    // Hello.
    QString controllerName;
    QVector<ControlMode> supportedModes;
    ControlMode preferredMode = ControlMode::Unspecified;
    // ScenarioInitAck, RouteAck.
    bool accepted = false;
    QString reason;
    // Heartbeat.
    qint64 sentUtcMs = 0;
    quint64 replyToSequence = 0;
    // ControlFrame: the mode, the frame it answers and the one command it
    // carries (position, world velocity or body acceleration).
    quint64 basedOnFrameId = 0;
    ControlMode controlMode = ControlMode::Unspecified;
    ControlMode commandKind = ControlMode::Unspecified;
    Pose position;
    double speed = 0;
    double acceleration = 0;
    double velocityX = 0;
    double velocityY = 0;
    double lateralAcceleration = 0;
    double longitudinalAcceleration = 0;
    // Error.
    QString errorCode;
    QString errorMessage;
};

// The envelope fields the host sets on each message it sends.
struct Header
{
    QString runId;
    quint64 externalEgoId = 0;
    quint64 sequence = 0;
    quint64 frameId = 0;
    qint64 simulationTimeMs = 0;
};

// Each returns the framed envelope: the 4-byte length, then the body.
QByteArray helloAck(const Header &header, bool accepted, const QString &reason, ControlMode mode);
QByteArray scenarioInit(const Header &header, const QString &scenarioId, const QString &scenarioName,
                        double stepSeconds, ControlMode mode, const EgoState &initial);
QByteArray routeCommand(const Header &header, quint64 routingId, const QString &routingName,
                        const QVector<RoutePoint> &points);
QByteArray start(const Header &header);
QByteArray perception(const Header &header, const EgoState &ego, const QVector<DynamicObject> &objects,
                      const QVector<TrafficSignal> &lamps);
QByteArray controlAck(const Header &header, quint64 acceptedSequence, quint64 basedOnFrameId, AckCode code,
                      const QString &reason);
QByteArray heartbeat(const Header &header, qint64 sentUtcMs, quint64 replyToSequence);
QByteArray stop(const Header &header, const QString &reason);
QByteArray error(const Header &header, const QString &code, const QString &message);

// Reads one envelope body (without its length). False with the reason when
// the bytes are no valid envelope.
TROVA_WIN_EXPORT bool decode(const QByteArray &bytes, Incoming *message, QString *reason);

// Cuts the complete frames off the front of `buffer`. False with the reason
// when a length is 0 or above MaximumFrameBytes: the stream is unusable.
TROVA_WIN_EXPORT bool takeFrames(QByteArray *buffer, QVector<QByteArray> *frames, QString *reason);

QString modeText(ControlMode mode);

} // namespace EgoProtocol
