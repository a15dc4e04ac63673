/*
 * Encodes and decodes protocol-buffer messages by hand, without generated classes. Outgoing
 * messages are built from the inside out: nested parts are written to byte arrays by a Writer, and
 * frame() wraps the finished body in the envelope and puts the length in front. Incoming bytes
 * take the opposite path: takeFrames() cuts the stream into envelopes, decode() splits one into
 * fields, and readBody() spreads the body's fields over a flat Incoming. The field numbers in the
 * calls are the contract with the other side, so changing one breaks the exchange without any
 * compile error.
 */
#include "EgoProtocol.h"

#include <QtEndian>

#include <cstring>

namespace EgoProtocol {

namespace {

// The low three bits of a field's key. The values 3 and 4, the group markers of protocol buffers,
// are left out, and readFields() rejects them.
enum WireType { Varint = 0, Fixed64 = 1, Bytes = 2, Fixed32 = 5 };

// Writes one message's fields in the wire form.
class Writer
{
public:
    void varint(int field, quint64 value)
    {
        // A zero is left off the wire, as protocol buffers do for default values; the reader takes
        // a missing field as 0. A refused HelloAck therefore carries no `accepted` field at all.
        if (value == 0)
            return;
        tag(field, Varint);
        raw(value);
    }
    void boolean(int field, bool value) { varint(field, value ? 1 : 0); }
    void number(int field, double value, bool always = false)
    {
        // `always` is for optional fields, where a written 0 means something other than a missing
        // field.
        if (value == 0 && !always)
            return;
        tag(field, Fixed64);
        quint64 bits;
        // Copies the bit pattern; a cast would convert the number to an integer.
        std::memcpy(&bits, &value, sizeof bits);
        char little[8];
        qToLittleEndian(bits, little);
        mBytes.append(little, 8);
    }
    void text(int field, const QString &value)
    {
        if (!value.isEmpty())
            bytes(field, value.toUtf8());
    }
    // A message field is written even when empty: oneof bodies must show.
    void bytes(int field, const QByteArray &value)
    {
        // Key, length, then content: the reader needs the length to step over a field it doesn't
        // know.
        tag(field, Bytes);
        raw(quint64(value.size()));
        mBytes.append(value);
    }
    const QByteArray &data() const { return mBytes; }

private:
    // Field 28 as Bytes gives 28 * 8 + 2 = 226, which raw() writes as the two bytes E2 01.
    void tag(int field, WireType type) { raw((quint64(field) << 3) | type); }
    void raw(quint64 value)
    {
        // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes
        // AC 02. A 0 still yields one byte, which an empty field's length relies on.
        while (value >= 0x80) {
            mBytes.append(char((value & 0x7f) | 0x80));
            value >>= 7;
        }
        mBytes.append(char(value));
    }

    QByteArray mBytes;
};

// One field read from a message.
struct Field
{
    // `type` tells which member holds the content: `bytes` for Bytes, `value` for the other wire
    // types.
    int number = 0;
    int type = 0;
    quint64 value = 0;
    QByteArray bytes;

    // Meaningful for a Fixed64 field alone, so callers check the type first.
    double asDouble() const
    {
        double d;
        std::memcpy(&d, &value, sizeof d);
        return d;
    }
};

// Reads a message's fields in order; false for bytes that are no message.
bool readFields(const QByteArray &bytes, QVector<Field> *fields)
{
    // `p` is shared with the lambda below, which moves it past each number it reads. On failure
    // `fields` may already hold the fields read so far, so callers drop it.
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const auto *end = p + bytes.size();
    auto varint = [&](quint64 *out) {
        quint64 result = 0;
        // Shifts 0 to 63 allow ten bytes, enough for 64 bits. A number that is cut off, or that
        // still continues after its tenth byte, fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (p == end)
                return false;
            const uchar b = *p++;
            result |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                *out = result;
                return true;
            }
        }
        return false;
    };
    while (p < end) {
        quint64 key = 0;
        // Field number 0 doesn't exist in protocol buffers, and the upper bound keeps the number
        // well within the int it is cast to.
        if (!varint(&key) || (key >> 3) == 0 || (key >> 3) > (1u << 29))
            return false;
        Field f;
        f.number = int(key >> 3);
        f.type = int(key & 7);
        switch (f.type) {
        case Varint:
            if (!varint(&f.value))
                return false;
            break;
        case Fixed64:
            // The bytes left are compared, instead of testing a pointer that might already lie
            // beyond the end.
            if (end - p < 8)
                return false;
            f.value = qFromLittleEndian<quint64>(p);
            p += 8;
            break;
        case Fixed32:
            if (end - p < 4)
                return false;
            f.value = qFromLittleEndian<quint32>(p);
            p += 4;
            break;
        case Bytes: {
            quint64 size = 0;
            // Tested as 64-bit values before the narrowing to int, so that a huge declared size
            // can't wrap into a small one or carry `p` past the end.
            if (!varint(&size) || size > quint64(end - p))
                return false;
            f.bytes = QByteArray(reinterpret_cast<const char *>(p), int(size));
            p += size;
            break;
        }
        default:
            // The length of an unknown wire type can't be told, so nothing after it could be read
            // either.
            return false;
        }
        // Unknown field numbers are kept here and ignored by the callers, which match on number
        // and type. Order is kept too, so the last of a repeated single field wins.
        fields->append(f);
    }
    return true;
}

QByteArray pose(const Pose &p)
{
    Writer w;
    w.number(1, p.x);
    w.number(2, p.y);
    // An optional height is written even when it is 0, so the reader can tell it from a height
    // that isn't given.
    if (p.z)
        w.number(3, *p.z, true);
    w.number(4, p.yaw);
    return w.data();
}

QByteArray vector(double x, double y)
{
    // A zero vector becomes an empty message; its parent still writes the field with length 0.
    Writer w;
    w.number(1, x);
    w.number(2, y);
    return w.data();
}

QByteArray egoState(const EgoState &s)
{
    Writer w;
    w.bytes(1, pose(s.pose));
    w.bytes(2, vector(s.vx, s.vy));
    w.bytes(3, vector(s.ax, s.ay));
    return w.data();
}

QByteArray frame(const Header &h, Body body, const QByteArray &content)
{
    // The common last step of the public encoders. The length counts the envelope without its own
    // four bytes: an envelope of 300 bytes is preceded by 00 00 01 2C.
    Writer w;
    w.varint(1, Version);
    w.text(2, h.runId);
    w.varint(3, h.externalEgoId);
    w.varint(4, h.sequence);
    w.varint(5, h.frameId);
    w.varint(6, quint64(h.simulationTimeMs));
    // The enum's value is the field number, so the number itself tells the receiver which body
    // this is.
    w.bytes(int(body), content);
    QByteArray framed(4, Qt::Uninitialized);
    qToBigEndian(quint32(w.data().size()), framed.data());
    return framed + w.data();
}

bool readPose(const QByteArray &bytes, Pose *p)
{
    QVector<Field> fields;
    if (!readFields(bytes, &fields))
        return false;
    // Fields that are missing or of another type leave the caller's value as it was, here the
    // defaults of Pose.
    for (const Field &f : fields) {
        if (f.type != Fixed64)
            continue;
        switch (f.number) {
        case 1: p->x = f.asDouble(); break;
        case 2: p->y = f.asDouble(); break;
        case 3: p->z = f.asDouble(); break;
        case 4: p->yaw = f.asDouble(); break;
        default: break;
        }
    }
    return true;
}

// The doubles of a message by field number (1-based, up to three).
bool readNumbers(const QByteArray &bytes, double *a, double *b, double *c = nullptr)
{
    QVector<Field> fields;
    if (!readFields(bytes, &fields))
        return false;
    for (const Field &f : fields) {
        if (f.type != Fixed64)
            continue;
        if (f.number == 1 && a)
            *a = f.asDouble();
        else if (f.number == 2 && b)
            *b = f.asDouble();
        else if (f.number == 3 && c)
            *c = f.asDouble();
    }
    return true;
}

ControlMode mode(quint64 value)
{
    // A mode unknown to this version becomes Unspecified, which chooseMode() in the link doesn't
    // pick.
    return value <= 3 ? ControlMode(value) : ControlMode::Unspecified;
}

bool readBody(Body body, const QByteArray &bytes, Incoming *m)
{
    // The results go into the members of Incoming that belong to the body; the others keep their
    // defaults. A known number with an unexpected wire type is ignored, while a nested message
    // that can't be parsed fails the whole body.
    QVector<Field> fields;
    if (!readFields(bytes, &fields))
        return false;
    for (const Field &f : fields) {
        switch (body) {
        case Body::Hello:
            if (f.number == 1 && f.type == Bytes)
                m->controllerName = QString::fromUtf8(f.bytes);
            else if (f.number == 3 && f.type == Varint)
                m->supportedModes.append(mode(f.value));
            else if (f.number == 3 && f.type == Bytes) {
                // A packed repeated enum.
                const auto *p = reinterpret_cast<const uchar *>(f.bytes.constData());
                const auto *end = p + f.bytes.size();
                while (p < end) {
                    quint64 v = 0;
                    int shift = 0;
                    while (p < end) {
                        const uchar b = *p++;
                        v |= quint64(b & 0x7f) << shift;
                        shift += 7;
                        if (!(b & 0x80))
                            break;
                    }
                    m->supportedModes.append(mode(v));
                }
            } else if (f.number == 4 && f.type == Varint)
                m->preferredMode = mode(f.value);
            break;
        case Body::ScenarioInitAck:
        case Body::RouteAck:
            // A refusal may come without this field, since a false is left off the wire; the
            // default of false then stands.
            if (f.number == 1 && f.type == Varint)
                m->accepted = f.value != 0;
            else if (f.number == 2 && f.type == Bytes)
                m->reason = QString::fromUtf8(f.bytes);
            break;
        case Body::Ready:
            if (f.number == 1 && f.type == Bytes)
                m->reason = QString::fromUtf8(f.bytes);
            break;
        case Body::Heartbeat:
            // A missing reply number stays 0, which the link takes as a request to be answered.
            if (f.number == 1 && f.type == Varint)
                m->sentUtcMs = qint64(f.value);
            else if (f.number == 2 && f.type == Varint)
                m->replyToSequence = f.value;
            break;
        case Body::Error:
            if (f.number == 1 && f.type == Bytes)
                m->errorCode = QString::fromUtf8(f.bytes);
            else if (f.number == 2 && f.type == Bytes)
                m->errorMessage = QString::fromUtf8(f.bytes);
            break;
        case Body::Control:
            if (f.number == 1 && f.type == Varint) {
                m->basedOnFrameId = f.value;
            } else if (f.number == 2 && f.type == Varint) {
                m->controlMode = mode(f.value);
            } else if (f.number == 10 && f.type == Bytes) {
                // The kind follows from the command field that is present, while controlMode is
                // what the controller declares. The link demands that both equal the agreed mode.
                // With more than one command field the last sets the kind.
                m->commandKind = ControlMode::Position;
                QVector<Field> inner;
                if (!readFields(f.bytes, &inner))
                    return false;
                for (const Field &g : inner) {
                    if (g.number == 1 && g.type == Bytes && !readPose(g.bytes, &m->position))
                        return false;
                    if (g.number == 2 && g.type == Fixed64)
                        m->speed = g.asDouble();
                    if (g.number == 3 && g.type == Fixed64)
                        m->acceleration = g.asDouble();
                }
            } else if (f.number == 11 && f.type == Bytes) {
                m->commandKind = ControlMode::WorldVelocity;
                if (!readNumbers(f.bytes, &m->velocityX, &m->velocityY))
                    return false;
            } else if (f.number == 12 && f.type == Bytes) {
                m->commandKind = ControlMode::BodyAcceleration;
                // Field 1 is the lateral and field 2 the longitudinal value; swapping the
                // arguments would steer with the throttle.
                if (!readNumbers(f.bytes, &m->lateralAcceleration, &m->longitudinalAcceleration))
                    return false;
            }
            break;
        default:
            // Bodies such as HelloAck, which the host sends, are accepted without reading their
            // fields; the link refuses them by their kind.
            break;
        }
    }
    return true;
}

} // namespace

QByteArray helloAck(const Header &header, bool accepted, const QString &reason, ControlMode mode)
{
    // On a refusal the mode is usually Unspecified, whose 0 isn't written.
    Writer w;
    w.boolean(1, accepted);
    w.text(2, reason);
    w.varint(3, Version);
    w.varint(4, quint64(mode));
    return frame(header, Body::HelloAck, w.data());
}

QByteArray scenarioInit(const Header &header, const QString &scenarioId, const QString &scenarioName,
                        double stepSeconds, ControlMode mode, const EgoState &initial)
{
    Writer w;
    w.text(1, scenarioId);
    w.text(2, scenarioName);
    w.number(3, stepSeconds);
    w.varint(4, quint64(mode));
    // The vehicle's state at the start, in the same form as in later perceptions.
    w.bytes(5, egoState(initial));
    return frame(header, Body::ScenarioInit, w.data());
}

QByteArray routeCommand(const Header &header, quint64 routingId, const QString &routingName,
                        const QVector<RoutePoint> &points)
{
    Writer w;
    w.varint(1, routingId);
    w.text(2, routingName);
    for (int i = 0; i < points.size(); ++i) {
        Writer p;
        // The index gives the order of the points. That of the first point, 0, isn't on the wire
        // and reads back as 0.
        p.varint(1, quint64(i));
        p.bytes(2, pose(points[i].pose));
        p.number(3, points[i].desiredSpeed);
        w.bytes(3, p.data());
    }
    return frame(header, Body::RouteCommand, w.data());
}

QByteArray start(const Header &header)
{
    Writer w;
    w.text(1, QStringLiteral("start"));
    return frame(header, Body::Start, w.data());
}

QByteArray perception(const Header &header, const EgoState &ego, const QVector<DynamicObject> &objects,
                      const QVector<TrafficSignal> &lamps)
{
    // Objects and lamps are repeated fields: one field 2 per object, one field 4 per lamp. The
    // gaps in the numbers, such as the missing 6 in an object, must stay, as the receiver goes by
    // the number.
    Writer w;
    w.bytes(1, egoState(ego));
    for (const DynamicObject &o : objects) {
        Writer d;
        d.varint(1, o.id);
        d.text(2, o.name);
        d.varint(3, quint64(o.type));
        d.bytes(4, pose(o.pose));
        d.bytes(5, vector(o.vx, o.vy));
        d.number(7, o.length);
        d.number(8, o.width);
        d.number(9, o.height);
        w.bytes(2, d.data());
    }
    for (const TrafficSignal &lamp : lamps) {
        Writer t;
        t.varint(1, lamp.id);
        t.text(3, lamp.colour);
        t.bytes(4, pose(lamp.pose));
        w.bytes(4, t.data());
    }
    return frame(header, Body::Perception, w.data());
}

QByteArray controlAck(const Header &header, quint64 acceptedSequence, quint64 basedOnFrameId, AckCode code,
                      const QString &reason)
{
    // Names both the command, by its sequence, and the frame it was based on, so that the
    // controller can match the verdict to what it sent.
    Writer w;
    w.varint(1, acceptedSequence);
    w.varint(2, basedOnFrameId);
    w.varint(3, quint64(code));
    w.text(4, reason);
    return frame(header, Body::ControlAck, w.data());
}

QByteArray heartbeat(const Header &header, qint64 sentUtcMs, quint64 replyToSequence)
{
    Writer w;
    w.varint(1, quint64(sentUtcMs));
    // A 0 isn't written and makes this a request; otherwise it is the sequence of the heartbeat
    // being answered.
    w.varint(2, replyToSequence);
    return frame(header, Body::Heartbeat, w.data());
}

QByteArray stop(const Header &header, const QString &reason)
{
    Writer w;
    w.text(1, reason);
    return frame(header, Body::Stop, w.data());
}

QByteArray error(const Header &header, const QString &code, const QString &message)
{
    Writer w;
    w.text(1, code);
    w.text(2, message);
    return frame(header, Body::Error, w.data());
}

bool decode(const QByteArray &bytes, Incoming *message, QString *reason)
{
    // Pass a fresh Incoming: fields missing from the envelope aren't reset. The run id and the
    // simulation time, which the envelope also has room for, aren't read.
    QVector<Field> fields;
    if (!readFields(bytes, &fields)) {
        *reason = QStringLiteral("消息体不是有效的 Envelope。");
        return false;
    }
    for (const Field &f : fields) {
        if (f.type == Varint) {
            switch (f.number) {
            case 1: message->protocolVersion = quint32(f.value); break;
            case 3: message->externalEgoId = f.value; break;
            case 4: message->sequence = f.value; break;
            case 5: message->frameId = f.value; break;
            default: break;
            }
        } else if (f.type == Bytes && f.number >= int(Body::Hello) && f.number <= int(Body::Error)) {
            // Fields 20 to 33 are bodies. An envelope with none still decodes, with the body left
            // at None, and it is for the caller to refuse it.
            message->body = Body(f.number);
            if (!readBody(message->body, f.bytes, message)) {
                *reason = QStringLiteral("消息体字段 %1 无效。").arg(f.number);
                return false;
            }
        }
    }
    return true;
}

bool takeFrames(QByteArray *buffer, QVector<QByteArray> *frames, QString *reason)
{
    // Works through the buffer by offset and cuts once at the end. With a frame of 10 bytes
    // followed by 6 bytes of one of 20, the offset stops at 14; the first frame is taken and 10
    // bytes (length and part) wait for more data.
    int offset = 0;
    while (buffer->size() - offset >= 4) {
        const quint32 length = qFromBigEndian<quint32>(buffer->constData() + offset);
        if (length == 0 || length > quint32(MaximumFrameBytes)) {
            *reason = QStringLiteral("帧长度 %1 无效（须为 1 到 %2 字节）。").arg(length).arg(MaximumFrameBytes);
            // The buffer isn't cut here although earlier frames were handed out; a second call
            // would hand them out again. The caller must give the stream up, and the link clears
            // the buffer before it connects again.
            return false;
        }
        // Compared without the four length bytes: the frame is taken when its last byte has
        // arrived, not before.
        if (quint32(buffer->size() - offset - 4) < length)
            break;
        frames->append(buffer->mid(offset + 4, int(length)));
        offset += 4 + int(length);
    }
    buffer->remove(0, offset);
    return true;
}

QString modeText(ControlMode mode)
{
    switch (mode) {
    case ControlMode::Position: return QStringLiteral("位置控制");
    case ControlMode::WorldVelocity: return QStringLiteral("世界速度控制");
    case ControlMode::BodyAcceleration: return QStringLiteral("车体加速度控制");
    case ControlMode::Unspecified: break;
    }
    // Unspecified yields an empty text.
    return QString();
}

} // namespace EgoProtocol
