#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// One running vehicle of a host snapshot, typed: the values of one entry of
// Snapshot::VehicleItems, and which of its keys the entry has. A vehicle of
// the host's own frame may carry its texts as numbers (`numberedTexts`): the
// id and the front vehicle's id are rawId and frontRawId written out, and
// the name is `name` (its type's) followed by " #" and rawId; texts are then
// made only when read.
struct TROVAINTERFACES_EXPORT TrovaAutoRuntimeVehicle
{
    enum Key : quint32 {
        Id = 1u << 0,
        RawId = 1u << 1,
        Name = 1u << 2,
        HasStatus = 1u << 3,
        Speed = 1u << 4,
        Acceleration = 1u << 5,
        HasFrontVehicle = 1u << 6,
        FrontVehicleGap = 1u << 7,
        FrontVehicleId = 1u << 8,
        Role = 1u << 9,
        External = 1u << 10,
        X = 1u << 11,
        Y = 1u << 12,
        ReplayEgoVehicle = 1u << 13,
        ManualDriveSlot = 1u << 14,
        ParkingCountdownActive = 1u << 15,
        ParkingRemainingSeconds = 1u << 16,
        ParkingTotalSeconds = 1u << 17,
    };
    // What the host's frame gives every vehicle.
    static constexpr quint32 FrameKeys = Id | RawId | Name | HasStatus | Speed | Acceleration | HasFrontVehicle
                                         | FrontVehicleGap | FrontVehicleId | Role | External | X | Y;

    quint32 keys = 0;
    bool numberedTexts = false;
    bool hasStatus = false;
    bool hasFrontVehicle = false;
    bool external = false;
    bool replayEgoVehicle = false;
    bool parkingCountdownActive = false;
    qint64 rawId = 0;
    qint64 frontRawId = 0;
    double speed = 0;
    double acceleration = 0;
    double frontVehicleGap = 0;
    double x = 0;
    double y = 0;
    double parkingRemainingSeconds = 0;
    double parkingTotalSeconds = 0;
    QString name;
    QString role;
    QString manualDriveSlot;

    bool has(Key key) const { return keys & key; }
    QString id() const;
    QString displayName() const;
    QString frontVehicleId() const;
    // Writes the texts out, so that they can be changed one by one.
    void spellTexts();

    // The entry as the snapshot's map, with the keys it has; and back (a
    // key missing or of another type reads as QVariant does).
    QVariantMap toMap() const;
    static TrovaAutoRuntimeVehicle fromMap(const QVariantMap &map);

private:
    // Calls visit(key, map key, field) for each key, in its order: the one
    // table of the map's keys.
    template<typename Self, typename Visit>
    static void visitFields(Self &vehicle, Visit visit);
    // The map key of a key, made once: every vehicle of every snapshot
    // reads them.
    static const QString &mapKey(Key key);

    QString mId;
    QString mFrontVehicleId;
};

// The running vehicles of a host snapshot. The host's runtime snapshot
// carries them as this value (registered with Qt's meta-type system under
// its own name, convertible to the list of maps that QVariant::toList()
// gives); the full snapshot as that list.
struct TROVAINTERFACES_EXPORT TrovaAutoRuntimeVehicleItems
{
    QVector<TrovaAutoRuntimeVehicle> vehicles;

    int size() const { return vehicles.size(); }
    bool isEmpty() const { return vehicles.isEmpty(); }
    const TrovaAutoRuntimeVehicle &first() const { return vehicles.first(); }
    QVector<TrovaAutoRuntimeVehicle>::const_iterator begin() const { return vehicles.cbegin(); }
    QVector<TrovaAutoRuntimeVehicle>::const_iterator end() const { return vehicles.cend(); }

    QVariantList toList() const;
    static TrovaAutoRuntimeVehicleItems fromList(const QVariantList &list);
    // Either form of the snapshot's value; anything else is no vehicles.
    static TrovaAutoRuntimeVehicleItems fromVariant(const QVariant &value);
    QVariant toVariant() const;
};

Q_DECLARE_METATYPE(TrovaAutoRuntimeVehicleItems)
