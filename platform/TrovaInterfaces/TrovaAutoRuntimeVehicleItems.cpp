#include "TrovaAutoRuntimeVehicleItems.h"

#include "TrovaAutoHostProtocol.h"

namespace VehicleItem = TrovaAutoHostProtocol::VehicleItem;
using Vehicle = TrovaAutoRuntimeVehicle;

namespace {

// The map's keys, made once: every vehicle of every snapshot reads them.
struct Keys
{
    const QString id = QLatin1String(VehicleItem::Id);
    const QString rawId = QLatin1String(VehicleItem::RawId);
    const QString name = QLatin1String(VehicleItem::Name);
    const QString hasStatus = QLatin1String(VehicleItem::HasStatus);
    const QString speed = QLatin1String(VehicleItem::Speed);
    const QString acceleration = QLatin1String(VehicleItem::Acceleration);
    const QString hasFrontVehicle = QLatin1String(VehicleItem::HasFrontVehicle);
    const QString frontVehicleGap = QLatin1String(VehicleItem::FrontVehicleGap);
    const QString frontVehicleId = QLatin1String(VehicleItem::FrontVehicleId);
    const QString role = QLatin1String(VehicleItem::Role);
    const QString external = QLatin1String(VehicleItem::External);
    const QString x = QLatin1String(VehicleItem::X);
    const QString y = QLatin1String(VehicleItem::Y);
    const QString replayEgoVehicle = QLatin1String(VehicleItem::ReplayEgoVehicle);
    const QString manualDriveSlot = QLatin1String(VehicleItem::ManualDriveSlot);
    const QString parkingCountdownActive = QLatin1String(VehicleItem::ParkingCountdownActive);
    const QString parkingRemainingSeconds = QLatin1String(VehicleItem::ParkingRemainingSeconds);
    const QString parkingTotalSeconds = QLatin1String(VehicleItem::ParkingTotalSeconds);
};

const Keys &mapKeys()
{
    static const Keys k;
    return k;
}

// The value of `key` into `field`, and its bit into `present`, when the map
// has it.
template<typename T>
void take(const QVariantMap &map, const QString &key, Vehicle::Key bit, T &field, quint32 &present)
{
    const auto found = map.constFind(key);
    if (found == map.cend())
        return;
    field = found->value<T>();
    present |= bit;
}

void registerConversion()
{
    static const bool registered =
        QMetaType::registerConverter<TrovaAutoRuntimeVehicleItems, QVariantList>(&TrovaAutoRuntimeVehicleItems::toList);
    Q_UNUSED(registered)
}

} // namespace

QString TrovaAutoRuntimeVehicle::id() const
{
    return numberedTexts ? QString::number(rawId) : mId;
}

QString TrovaAutoRuntimeVehicle::displayName() const
{
    return numberedTexts ? QStringLiteral("%1 #%2").arg(name).arg(rawId) : name;
}

QString TrovaAutoRuntimeVehicle::frontVehicleId() const
{
    if (!numberedTexts)
        return mFrontVehicleId;
    return frontRawId ? QString::number(frontRawId) : QString();
}

void TrovaAutoRuntimeVehicle::spellTexts()
{
    if (!numberedTexts)
        return;
    mId = id();
    mFrontVehicleId = frontVehicleId();
    name = displayName();
    numberedTexts = false;
}

QVariantMap TrovaAutoRuntimeVehicle::toMap() const
{
    const Keys &k = mapKeys();
    QVariantMap map;
    const auto put = [&](Key bit, const QString &key, const QVariant &value) {
        if (keys & bit)
            map.insert(key, value);
    };
    put(Id, k.id, id());
    put(RawId, k.rawId, rawId);
    put(Name, k.name, displayName());
    put(HasStatus, k.hasStatus, hasStatus);
    put(Speed, k.speed, speed);
    put(Acceleration, k.acceleration, acceleration);
    put(HasFrontVehicle, k.hasFrontVehicle, hasFrontVehicle);
    put(FrontVehicleGap, k.frontVehicleGap, frontVehicleGap);
    put(FrontVehicleId, k.frontVehicleId, frontVehicleId());
    put(Role, k.role, role);
    put(External, k.external, external);
    put(X, k.x, x);
    put(Y, k.y, y);
    put(ReplayEgoVehicle, k.replayEgoVehicle, replayEgoVehicle);
    put(ManualDriveSlot, k.manualDriveSlot, manualDriveSlot);
    put(ParkingCountdownActive, k.parkingCountdownActive, parkingCountdownActive);
    put(ParkingRemainingSeconds, k.parkingRemainingSeconds, parkingRemainingSeconds);
    put(ParkingTotalSeconds, k.parkingTotalSeconds, parkingTotalSeconds);
    return map;
}

TrovaAutoRuntimeVehicle TrovaAutoRuntimeVehicle::fromMap(const QVariantMap &map)
{
    const Keys &k = mapKeys();
    Vehicle v;
    take(map, k.id, Id, v.mId, v.keys);
    take(map, k.rawId, RawId, v.rawId, v.keys);
    take(map, k.name, Name, v.name, v.keys);
    take(map, k.hasStatus, HasStatus, v.hasStatus, v.keys);
    take(map, k.speed, Speed, v.speed, v.keys);
    take(map, k.acceleration, Acceleration, v.acceleration, v.keys);
    take(map, k.hasFrontVehicle, HasFrontVehicle, v.hasFrontVehicle, v.keys);
    take(map, k.frontVehicleGap, FrontVehicleGap, v.frontVehicleGap, v.keys);
    take(map, k.frontVehicleId, FrontVehicleId, v.mFrontVehicleId, v.keys);
    take(map, k.role, Role, v.role, v.keys);
    take(map, k.external, External, v.external, v.keys);
    take(map, k.x, X, v.x, v.keys);
    take(map, k.y, Y, v.y, v.keys);
    take(map, k.replayEgoVehicle, ReplayEgoVehicle, v.replayEgoVehicle, v.keys);
    take(map, k.manualDriveSlot, ManualDriveSlot, v.manualDriveSlot, v.keys);
    take(map, k.parkingCountdownActive, ParkingCountdownActive, v.parkingCountdownActive, v.keys);
    take(map, k.parkingRemainingSeconds, ParkingRemainingSeconds, v.parkingRemainingSeconds, v.keys);
    take(map, k.parkingTotalSeconds, ParkingTotalSeconds, v.parkingTotalSeconds, v.keys);
    return v;
}

QVariantList TrovaAutoRuntimeVehicleItems::toList() const
{
    QVariantList list;
    list.reserve(vehicles.size());
    for (const Vehicle &vehicle : vehicles)
        list.append(vehicle.toMap());
    return list;
}

TrovaAutoRuntimeVehicleItems TrovaAutoRuntimeVehicleItems::fromList(const QVariantList &list)
{
    TrovaAutoRuntimeVehicleItems items;
    items.vehicles.reserve(list.size());
    for (const QVariant &entry : list)
        items.vehicles.append(Vehicle::fromMap(entry.toMap()));
    return items;
}

TrovaAutoRuntimeVehicleItems TrovaAutoRuntimeVehicleItems::fromVariant(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<TrovaAutoRuntimeVehicleItems>())
        return value.value<TrovaAutoRuntimeVehicleItems>();
    return fromList(value.toList());
}

QVariant TrovaAutoRuntimeVehicleItems::toVariant() const
{
    registerConversion();
    return QVariant::fromValue(*this);
}
