/*
 * Turns a user vehicle's record into the key-value item the workbench shows, and a payload back
 * into a record. Reading works on a copy that passes through the number helpers, the port and
 * address checks and finally the record's own check; the caller's record is replaced once the last
 * of them has passed. Each refusal leaves a sentence for the user in the reason and ends the
 * reading there. Names are judged by a separate function, which reading does not call.
 */
#include "HostEgoRecords.h"

#include "HostEgoVehicles.h"
#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"

#include <QHostAddress>

#include <cmath>

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadExternalEgo;

namespace HostEgoRecords {

namespace {

// A number key of the payload: present, a number, finite.
bool number(const QVariantMap &payload, const char *key, double *value, QString *reason)
{
    const QVariant v = payload.value(QLatin1String(key));
    // A key that is absent gives an invalid variant, so a missing value is refused here and cannot
    // pass as 0.
    if (!v.isValid() || v.isNull() || !HostValues::finiteNumber(v, value)) {
        *reason = QStringLiteral("被测车辆配置缺少有效的“%1”。").arg(QLatin1String(key));
        return false;
    }
    return true;
}

bool whole(const QVariantMap &payload, const char *key, int *value, QString *reason)
{
    double d = 0;
    if (!number(payload, key, &d, reason))
        return false;
    // The bound of 1e9 lies below the int limit of 2147483647, so the cast that follows cannot
    // overflow. 3000.0 passes, 2.5 is refused.
    if (d != std::floor(d) || std::abs(d) > 1e9) {
        *reason = QStringLiteral("被测车辆配置的“%1”须为整数。").arg(QLatin1String(key));
        return false;
    }
    *value = int(d);
    return true;
}

} // namespace

QVariantMap item(const RoadExternalEgo &ego)
{
    using namespace ExternalEgoItem;
    // Qualified: the graphics items' property names are Id and Name too.
    return {{QLatin1String(ExternalEgoItem::Id), ego.id},
            {QLatin1String(ExternalEgoItem::Name), ego.name},
            {QLatin1String(LengthMeters), ego.lengthMeters},
            {QLatin1String(WidthMeters), ego.widthMeters},
            {QLatin1String(HeightMeters), ego.heightMeters},
            {QLatin1String(MaxSpeedKmh), ego.maxSpeedKmh},
            {QLatin1String(MaxAcceleration), ego.maxAcceleration},
            {QLatin1String(MaxDeceleration), ego.maxDeceleration},
            {QLatin1String(RemoteHost), ego.remoteHost},
            {QLatin1String(RemotePort), ego.remotePort},
            {QLatin1String(ControlTimeoutMs), ego.controlTimeoutMs},
            {QLatin1String(ReconnectIntervalMs), ego.reconnectIntervalMs},
            {QLatin1String(Builtin), false},
            {QLatin1String(SelectableMultiple), false}};
}

bool read(const QVariantMap &payload, RoadExternalEgo *ego, QString *reason)
{
    using namespace ExternalEgoItem;
    // Starting from the caller's record keeps the id, which the payload does not set, and leaves
    // the original untouched when a later check refuses.
    RoadExternalEgo e = *ego;
    e.name = payload.value(QLatin1String(ExternalEgoItem::Name)).toString().trimmed();
    e.remoteHost = payload.value(QLatin1String(RemoteHost)).toString().trimmed();
    // The chain stops at the first key that fails, so the reason names that one key.
    if (!number(payload, LengthMeters, &e.lengthMeters, reason) || !number(payload, WidthMeters, &e.widthMeters, reason)
        || !number(payload, HeightMeters, &e.heightMeters, reason)
        || !number(payload, MaxSpeedKmh, &e.maxSpeedKmh, reason)
        || !number(payload, MaxAcceleration, &e.maxAcceleration, reason)
        || !number(payload, MaxDeceleration, &e.maxDeceleration, reason))
        return false;
    // A deceleration is kept as a magnitude.
    e.maxDeceleration = std::abs(e.maxDeceleration);
    // Asked before the general integer check so that a blank port gets a message of its own, with
    // the permitted range.
    const QVariant port = payload.value(QLatin1String(RemotePort));
    if (!port.isValid() || port.isNull() || port.toString().trimmed().isEmpty()) {
        *reason = QStringLiteral("请填写控制程序的端口（1—65535）。");
        return false;
    }
    if (!whole(payload, RemotePort, &e.remotePort, reason) || !whole(payload, ControlTimeoutMs, &e.controlTimeoutMs, reason)
        || !whole(payload, ReconnectIntervalMs, &e.reconnectIntervalMs, reason))
        return false;
    if (e.remotePort < 1 || e.remotePort > 65535) {
        *reason = QStringLiteral("端口 %1 无效，须为 1—65535。").arg(e.remotePort);
        return false;
    }
    // The string must be a literal IPv4 address: nothing is looked up, so a host name such as
    // localhost is refused, as are an IPv6 address and an empty string.
    if (QHostAddress(e.remoteHost).protocol() != QAbstractSocket::IPv4Protocol) {
        *reason = QStringLiteral("服务端地址“%1”不是有效的 IPv4 地址。").arg(e.remoteHost);
        return false;
    }
    QString error;
    if (!e.check(&error)) {
        *reason = QStringLiteral("被测车辆配置无效：%1").arg(error);
        return false;
    }
    *ego = e;
    return true;
}

QString nameRefusal(const QList<RoadExternalEgo> &egos, const QString &name, qint64 exceptId)
{
    const QString wanted = name.trimmed().toLower();
    if (wanted.isEmpty())
        return QStringLiteral("请填写被测车辆名称。");
    for (const RoadExternalEgo &ego : egos) {
        // An update passes the vehicle's own id as the exception, so it may keep its name or
        // change just the letter case.
        if (ego.id != exceptId && ego.name.trimmed().toLower() == wanted)
            return QStringLiteral("名称“%1”与已有被测车辆重复。").arg(name.trimmed());
    }
    for (const HostEgoVehicles::Builtin &b : HostEgoVehicles::builtins()) {
        if (b.name.toLower() == wanted)
            return QStringLiteral("名称“%1”与内置车辆重复。").arg(name.trimmed());
    }
    return {};
}

} // namespace HostEgoRecords
