/*
 * Converts running vehicles between typed records and the snapshot's list of maps. visitFields
 * ties each key bit to its map name and member; toMap, fromMap and mapKey all walk it, which keeps
 * both directions in step. The `keys` mask records which entries a map had, so an absent key stays
 * absent after a round trip. Numbered texts are spelt out on the way to a map, and a vehicle read
 * from a map holds plain texts.
 */
#include "TrovaAutoRuntimeVehicleItems.h"

#include "TrovaAutoHostProtocol.h"

#include <array>

namespace VehicleItem = TrovaAutoHostProtocol::VehicleItem;
using Vehicle = TrovaAutoRuntimeVehicle;

namespace {

// The value of `key` into `field`, and its bit into `present`, when the map
// has it.
template<typename T>
void take(const QVariantMap &map, const QString &key, Vehicle::Key bit, T &field, quint32 &present)
{
    const auto found = map.constFind(key);
    // An absent key leaves the field at its default and its bit clear.
    if (found == map.cend())
        return;
    // A value that cannot convert gives T's default, yet the bit is still set, since the key was
    // there.
    field = found->value<T>();
    present |= bit;
}

void registerConversion()
{
    // The static's initialiser runs once per process, so repeated calls do not register the
    // converter again.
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
    // A frontRawId of 0 stands for no front vehicle and reads as empty text, not "0".
    return frontRawId ? QString::number(frontRawId) : QString();
}

void TrovaAutoRuntimeVehicle::spellTexts()
{
    // Without this check a second call would turn "Car #12" into "Car #12 #12".
    if (!numberedTexts)
        return;
    mId = id();
    mFrontVehicleId = frontVehicleId();
    name = displayName();
    // Cleared last, because the three readers above choose their form by this flag.
    numberedTexts = false;
}

// A key missing here would be neither written nor read, and its mapKey would be a null string.
template<typename Self, typename Visit>
void TrovaAutoRuntimeVehicle::visitFields(Self &v, Visit visit)
{
    visit(Id, VehicleItem::Id, v.mId);
    visit(RawId, VehicleItem::RawId, v.rawId);
    visit(Name, VehicleItem::Name, v.name);
    visit(HasStatus, VehicleItem::HasStatus, v.hasStatus);
    visit(Speed, VehicleItem::Speed, v.speed);
    visit(Acceleration, VehicleItem::Acceleration, v.acceleration);
    visit(HasFrontVehicle, VehicleItem::HasFrontVehicle, v.hasFrontVehicle);
    visit(FrontVehicleGap, VehicleItem::FrontVehicleGap, v.frontVehicleGap);
    visit(FrontVehicleId, VehicleItem::FrontVehicleId, v.mFrontVehicleId);
    visit(Role, VehicleItem::Role, v.role);
    visit(External, VehicleItem::External, v.external);
    visit(X, VehicleItem::X, v.x);
    visit(Y, VehicleItem::Y, v.y);
    visit(ReplayEgoVehicle, VehicleItem::ReplayEgoVehicle, v.replayEgoVehicle);
    visit(ManualDriveSlot, VehicleItem::ManualDriveSlot, v.manualDriveSlot);
    visit(ParkingCountdownActive, VehicleItem::ParkingCountdownActive, v.parkingCountdownActive);
    visit(ParkingRemainingSeconds, VehicleItem::ParkingRemainingSeconds, v.parkingRemainingSeconds);
    visit(ParkingTotalSeconds, VehicleItem::ParkingTotalSeconds, v.parkingTotalSeconds);
}

const QString &TrovaAutoRuntimeVehicle::mapKey(Key key)
{
    // Indexed by bit position: Speed is 1 << 4, so its name sits in slot 4. The blank vehicle only
    // gives visitFields members to bind to.
    static const std::array<QString, 32> keys = [] {
        std::array<QString, 32> made;
        Vehicle none;
        visitFields(none, [&made](Key bit, const char *name, const auto &) {
            made[qCountTrailingZeroBits(quint32(bit))] = QLatin1String(name);
        });
        return made;
    }();
    return keys[qCountTrailingZeroBits(quint32(key))];
}

// The texts as they read, numbered ones spelt out.
QVariantMap TrovaAutoRuntimeVehicle::toMap() const
{
    // Works on a copy, so this vehicle keeps its numbered form.
    Vehicle spelt = *this;
    spelt.spellTexts();
    QVariantMap map;
    visitFields(spelt, [&](Key key, const char *, const auto &field) {
        if (keys & key)
            map.insert(mapKey(key), QVariant::fromValue(field));
    });
    return map;
}

TrovaAutoRuntimeVehicle TrovaAutoRuntimeVehicle::fromMap(const QVariantMap &map)
{
    Vehicle v;
    visitFields(v, [&](Key key, const char *, auto &field) { take(map, mapKey(key), key, field, v.keys); });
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
    // The typed form is taken as it is, without a detour through maps.
    if (value.userType() == qMetaTypeId<TrovaAutoRuntimeVehicleItems>())
        return value.value<TrovaAutoRuntimeVehicleItems>();
    return fromList(value.toList());
}

QVariant TrovaAutoRuntimeVehicleItems::toVariant() const
{
    // Must come before the value is handed out, so that toList() on the QVariant finds the
    // converter.
    registerConversion();
    return QVariant::fromValue(*this);
}
