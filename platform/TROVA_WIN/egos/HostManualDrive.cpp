/*
 * Keeps a vehicle id and the held keys for two slots, and turns commands into vehicles and inputs
 * of the run's DrivenVehicles. arm(), place() and key() first pass runRefusal(), which also
 * ensures the vehicles pointer that placeAt() and steer() dereference. Placing by click and
 * placing on a route both end in placeAt(), and a change of keys ends in steer(), which sends the
 * slot's whole input. The answers carry state() as it is when answer() is called, so a command
 * changes the slots first.
 */
#include "HostManualDrive.h"

#include "HostAnswer.h"
#include "HostEgoVehicles.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "TrovaAutoHostProtocol.h"

#include <QtMath>

#include <cmath>
#include <limits>

using namespace TrovaAutoHostProtocol;

namespace {

// How far from a lane's center line a right click still places a vehicle.
constexpr double PlaceReach = 5;

// The match is exact: "a" or an empty string gives -1, which callers must check before indexing
// mSlots.
int slotIndex(const QString &slot)
{
    return slot == QLatin1String("A") ? 0 : slot == QLatin1String("B") ? 1 : -1;
}

// The point of the nearest lane's center line and the lane's direction
// there; false when no lane is within reach.
bool nearestLanePoint(const TROVA_NET::RoadNet &net, QPointF point, QPointF *foot, double *heading)
{
    // Starting at the reach rather than at infinity makes one comparison do both jobs: nearer than
    // the best so far, and within reach.
    double best = PlaceReach;
    for (const TROVA_NET::RoadLink *link : net.links()) {
        for (const TROVA_NET::RoadLane *lane : link->lanes()) {
            const QVector<QPointF> line = lane->centerLine();
            for (int i = 0; i + 1 < line.size(); ++i) {
                const QPointF segment = line[i + 1] - line[i];
                const double span = std::hypot(segment.x(), segment.y());
                // Repeated points in a center line give a zero span, and dividing by it would
                // spoil the direction.
                if (span <= 0)
                    continue;
                const QPointF direction = segment / span;
                const QPointF offset = point - line[i];
                // Projects the point onto the segment and clamps to its ends. For a segment from
                // (0, 0) to (10, 0) and the point (3, 4), t is 3, the foot (3, 0) and the distance
                // 4, within reach; for (12, 0), t is cut from 12 to 10.
                const double t = std::clamp(offset.x() * direction.x() + offset.y() * direction.y(), 0.0, span);
                const QPointF candidate = line[i] + direction * t;
                const double d = std::hypot(point.x() - candidate.x(), point.y() - candidate.y());
                if (d < best) {
                    best = d;
                    *foot = candidate;
                    *heading = std::atan2(direction.y(), direction.x());
                }
            }
        }
    }
    // Still equal to the reach means nothing was found, and foot and heading were left untouched.
    // A lane exactly 5 away does not count.
    return best < PlaceReach;
}

} // namespace

void HostManualDrive::reset()
{
    // Only the ids and held keys are forgotten; no vehicle is removed from a run here.
    mArmed = false;
    mSlots[0] = mSlots[1] = Slot();
}

QString HostManualDrive::runRefusal(const QVariantMap &payload, const Run &run) const
{
    bool sessionOk = false;
    bool generationOk = false;
    const quint64 session = payload.value(QLatin1String(EgoPayload::ProjectSessionToken)).toULongLong(&sessionOk);
    const quint64 generation = payload.value(QLatin1String(EgoPayload::RunGeneration)).toULongLong(&generationOk);
    // An identifier that is absent or not a number fails its conversion flag, so it cannot pass as
    // 0 and match a Run with default values.
    if (!sessionOk || !generationOk || session != run.session || generation != run.generation || !run.vehicles)
        return QStringLiteral("手动驾驶命令属于已结束的运行或另一次打开的项目，已忽略。");
    if (!run.available)
        return QStringLiteral("手动驾驶仅可在实车仿真或未暂停的虚拟仿真中使用。");
    return {};
}

QVariantMap HostManualDrive::answer(bool success, const QString &message, const Run &run) const
{
    return HostAnswer::make(success, message, {{QLatin1String(Snapshot::ManualDrive), state(run)}});
}

QVariantMap HostManualDrive::arm(const QVariantMap &payload, const Run &run)
{
    const QString refusal = runRefusal(payload, run);
    if (!refusal.isEmpty())
        return answer(false, refusal, run);
    // The flag is only reported, through state(); a successful place(), cancel() or reset() clears
    // it.
    mArmed = true;
    return answer(true, QStringLiteral("请在道路上右键放置手动驾驶车辆（按住 Alt 放置 B 车）。"), run);
}

QVariantMap HostManualDrive::place(const QVariantMap &payload, const Run &run, const TROVA_NET::RoadNet &net)
{
    const QString refusal = runRefusal(payload, run);
    if (!refusal.isEmpty())
        return answer(false, refusal, run);
    const QString slotName = payload.value(QLatin1String(EgoPayload::Slot)).toString();
    const int index = slotIndex(slotName);
    if (index < 0)
        return answer(false, QStringLiteral("手动驾驶位仅支持 A 或 B。"), run);
    bool xOk = false;
    bool yOk = false;
    const QPointF point(payload.value(QLatin1String(EgoPayload::SceneX)).toDouble(&xOk),
                        payload.value(QLatin1String(EgoPayload::SceneY)).toDouble(&yOk));
    // A value can convert and still be NaN or infinite, so the conversion flags alone are not
    // enough.
    if (!xOk || !yOk || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return answer(false, QStringLiteral("放置位置无效。"), run);
    QPointF foot;
    double heading = 0;
    if (!nearestLanePoint(net, point, &foot, &heading))
        return answer(false, QStringLiteral("请在车道上放置手动驾驶车辆。"), run);
    placeAt(index, foot, heading, run);
    // Cleared only on success: after a click off the lanes the placement stays armed for another
    // try.
    mArmed = false;
    return answer(true, QStringLiteral("手动驾驶车辆 %1 已放置，使用 %2 驾驶。")
                            .arg(slotName, index == 0 ? QStringLiteral("W / A / S / D") : QStringLiteral("方向键")),
                  run);
}

void HostManualDrive::placeAt(int index, QPointF position, double heading, const Run &run, qint64 routeId)
{
    // A slot drives one vehicle at a time, so the former one leaves the run before its id is
    // overwritten; afterwards nothing here could find it.
    Slot &slot = mSlots[index];
    if (slot.vehicleId)
        run.vehicles->remove(slot.vehicleId);
    const HostEgoVehicles::Builtin &body =
        *HostEgoVehicles::builtin(index == 0 ? BuiltinEgo::KeyboardCarA : BuiltinEgo::KeyboardCarB);
    TROVA_MODEL::DrivenVehicleSpec spec;
    spec.position = position;
    spec.heading = heading;
    spec.length = body.lengthMeters;
    spec.width = body.widthMeters;
    // From km/h to m/s: 36 km/h becomes 10.
    spec.maxSpeed = body.maxSpeedKmh / 3.6;
    spec.maxAcceleration = body.maxAcceleration;
    spec.maxDeceleration = body.maxDeceleration;
    spec.routeId = routeId;
    spec.externalEgoId = body.id;
    // Also drops the keys held for the former vehicle, so the new one starts with neutral input,
    // which steer() then sends.
    slot = Slot();
    slot.vehicleId = run.vehicles->add(spec);
    steer(run, slot);
}

void HostManualDrive::placeOnRoute(const QString &slot, QPointF position, double heading, qint64 routeId,
                                   const Run &run)
{
    // There is no answer to carry a refusal, so an unknown slot or a run without vehicles is
    // passed over silently.
    const int index = slotIndex(slot);
    if (index >= 0 && run.vehicles)
        placeAt(index, position, heading, run, routeId);
}

QVariantMap HostManualDrive::key(const QVariantMap &payload, const Run &run)
{
    const QString refusal = runRefusal(payload, run);
    if (!refusal.isEmpty())
        return answer(false, refusal, run);
    const int key = payload.value(QLatin1String(EgoPayload::Key)).toInt();
    const bool pressed = payload.value(QLatin1String(EgoPayload::Pressed)).toBool();
    struct Binding
    {
        int key;
        int slot;
        bool Slot::*held;
    };
    // Each key maps to a slot and the member of Slot it holds down, so both slots share one path
    // below. Qt::Key_Left, for example, sets left of slot 1.
    static const Binding bindings[] = {
        {Qt::Key_W, 0, &Slot::forward},  {Qt::Key_S, 0, &Slot::back},     {Qt::Key_A, 0, &Slot::left},
        {Qt::Key_D, 0, &Slot::right},    {Qt::Key_Up, 1, &Slot::forward}, {Qt::Key_Down, 1, &Slot::back},
        {Qt::Key_Left, 1, &Slot::left}, {Qt::Key_Right, 1, &Slot::right},
    };
    for (const Binding &b : bindings) {
        if (b.key != key)
            continue;
        Slot &slot = mSlots[b.slot];
        // Refused before the flag is stored: a key pressed while the slot is empty does not count
        // once a vehicle is placed.
        if (!slot.vehicleId)
            return answer(false, QStringLiteral("手动驾驶位 %1 还没有放置车辆。").arg(b.slot == 0 ? "A" : "B"), run);
        // Only this key's flag changes, so with W held, pressing A sends forward and left
        // together, and releasing W leaves left alone.
        slot.*b.held = pressed;
        steer(run, slot);
        return answer(true, QString(), run);
    }
    return answer(false, QStringLiteral("按键 %1 不用于手动驾驶。").arg(key), run);
}

QVariantMap HostManualDrive::cancel(const Run &run)
{
    mArmed = false;
    return answer(true, QStringLiteral("已取消手动驾驶放置。"), run);
}

QVariantMap HostManualDrive::neutralize(const Run &run)
{
    // Takes no payload and passes no runRefusal(), hence the check of the vehicles pointer. The
    // flags are cleared even without a run.
    for (Slot &slot : mSlots) {
        slot.forward = slot.back = slot.left = slot.right = false;
        if (run.vehicles && slot.vehicleId)
            steer(run, slot);
    }
    return answer(true, QStringLiteral("人工驾驶输入已回中。"), run);
}

void HostManualDrive::steer(const Run &run, const Slot &slot) const
{
    // Carries all four flags each time, not just the one that changed. The caller makes sure that
    // run.vehicles is set and the slot has a vehicle.
    TROVA_MODEL::DrivenInput input;
    input.kind = TROVA_MODEL::DrivenInput::Kind::Keys;
    input.forward = slot.forward;
    input.back = slot.back;
    input.left = slot.left;
    input.right = slot.right;
    run.vehicles->setInput(slot.vehicleId, input);
}

QVariantMap HostManualDrive::state(const Run &run) const
{
    namespace Key = ManualDriveState;
    const bool active = mSlots[0].vehicleId || mSlots[1].vehicleId;
    const auto slotMap = [](const char *name, const char *hint, const char *colour, qint64 vehicleId) {
        return QVariantMap{{QLatin1String(Key::Slot), QLatin1String(name)},
                           {QLatin1String(Key::KeyHint), QString::fromUtf8(hint)},
                           {QLatin1String(Key::Color), QLatin1String(colour)},
                           {QLatin1String(Key::State), vehicleId ? QStringLiteral("driving") : QStringLiteral("empty")},
                           {QLatin1String(Key::StatusText),
                            vehicleId ? QStringLiteral("驾驶中（#%1）").arg(vehicleId) : QStringLiteral("空闲")},
                           {QLatin1String(Key::VehicleId), vehicleId}};
    };
    const QVariantMap a = slotMap("A", "W / A / S / D", "#FF00FF", mSlots[0].vehicleId);
    const QVariantMap b = slotMap("B", "↑ / ← / ↓ / →", "#CD78D4", mSlots[1].vehicleId);
    return {{QLatin1String(Key::SlotA), a},
            {QLatin1String(Key::SlotB), b},
            {QLatin1String(Key::Slots), QVariantList{a, b}},
            {QLatin1String(Key::PlacementArmed), mArmed && run.available},
            {QLatin1String(Key::ControlActive), active},
            {QLatin1String(Key::Available), run.available},
            {QLatin1String(Key::AvailabilityReason),
             run.available ? QString() : QStringLiteral("手动驾驶仅可在实车仿真或未暂停的虚拟仿真中使用。")},
            {QLatin1String(Key::PreviewTwoDException), run.preview},
            {QLatin1String(Key::InputEnabled), run.available && active}};
}

QString HostManualDrive::slotOf(qint64 vehicleId) const
{
    // Empty slots hold id 0, so without this check 0 would be taken for the vehicle of an empty
    // slot.
    if (vehicleId == 0)
        return {};
    return mSlots[0].vehicleId == vehicleId ? QStringLiteral("A")
           : mSlots[1].vehicleId == vehicleId ? QStringLiteral("B")
                                               : QString();
}
