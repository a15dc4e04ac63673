/*
 * Serves the built-in vehicles under test from one fixed table: a lookup by id, and the same rows
 * turned into snapshot items under the protocol's keys. A vehicle added to the table is therefore
 * found and listed without further code.
 */
#include "HostEgoVehicles.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QVariantMap>
#include <QVector>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::put;

const QVector<HostEgoVehicles::Builtin> &HostEgoVehicles::builtins()
{
    // Filled on the first call and not changed after, so the references and pointers given out
    // stay valid while the program runs. The values follow the field order of Builtin, so a new
    // field there needs its place in each row.
    static const QVector<Builtin> vehicles{
        {BuiltinEgo::ModelCar, QStringLiteral("虚拟小客车（仿真控制）"), QString(), true, 4.6, 1.9, 1.5, 50, 2.5, 6},
        {BuiltinEgo::ModelBus, QStringLiteral("虚拟大客车（仿真控制）"), QString(), true, 12, 2.5, 3.2, 40, 1.2, 4},
        {BuiltinEgo::KeyboardCarA, QStringLiteral("虚拟小客车（WSAD控制）"), QStringLiteral("A"), false, 4.6, 1.9, 1.5,
         50, 2.5, 6},
        {BuiltinEgo::KeyboardCarB, QStringLiteral("虚拟小客车（方向键控制）"), QStringLiteral("B"), false, 4.6, 1.9,
         1.5, 50, 2.5, 6},
    };
    return vehicles;
}

const HostEgoVehicles::Builtin *HostEgoVehicles::builtin(qint64 id)
{
    for (const Builtin &vehicle : builtins()) {
        if (vehicle.id == id)
            return &vehicle;
    }
    return nullptr;
}

QVariantList HostEgoVehicles::items()
{
    QVariantList items;
    for (const Builtin &vehicle : builtins()) {
        QVariantMap item;
        put(item, ExternalEgoItem::Id, vehicle.id);
        put(item, ExternalEgoItem::Name, vehicle.name);
        put(item, ExternalEgoItem::Builtin, true);
        put(item, ExternalEgoItem::ManualDriveSlot, vehicle.manualDriveSlot);
        // A model-driven vehicle can take several routes of a run; a keyboard car, with its one
        // slot, cannot.
        put(item, ExternalEgoItem::SelectableMultiple, vehicle.modelDriven);
        put(item, ExternalEgoItem::AvailabilityText, QStringLiteral("可用"));
        put(item, ExternalEgoItem::LengthMeters, vehicle.lengthMeters);
        put(item, ExternalEgoItem::WidthMeters, vehicle.widthMeters);
        put(item, ExternalEgoItem::HeightMeters, vehicle.heightMeters);
        put(item, ExternalEgoItem::MaxSpeedKmh, vehicle.maxSpeedKmh);
        put(item, ExternalEgoItem::MaxAcceleration, vehicle.maxAcceleration);
        put(item, ExternalEgoItem::MaxDeceleration, vehicle.maxDeceleration);
        // The same for each built-in vehicle: no connection or algorithm is looked up here.
        put(item, ExternalEgoItem::CommunicationState, QStringLiteral("builtin"));
        put(item, ExternalEgoItem::CommunicationConnected, false);
        put(item, ExternalEgoItem::AlgorithmOnline, false);
        items << item;
    }
    return items;
}
