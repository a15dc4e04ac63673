/*
 * Converts flow intervals and vehicle compositions between the workbench's maps and the network's
 * types, and works out when a route's vehicles depart. The readers check the whole input into a
 * local value and write the caller's result only once all of it has passed, so a refusal leaves
 * the earlier value in place. readWhole and servesKind carry the checks they share, and
 * intervalFault applies the same limits to an interval already in typed form. departures repeats
 * the count and time limits itself, because it takes the route's intervals as they are stored.
 */
#include "HostSceneFlows.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace HostSceneFlows {

namespace {

// A whole number from `minimum` up; a missing one is `fallback`.
bool readWhole(const QVariantMap &map, const char *name, qint64 minimum, qint64 fallback, qint64 *number)
{
    const QVariant value = map.value(key(name));
    // Null and empty text count as missing too. The fallback is not held against the minimum, so a
    // caller that needs a value must check the result again.
    if (!value.isValid() || value.isNull() || value.toString().isEmpty()) {
        *number = fallback;
        return true;
    }
    bool isNumber = false;
    const double read = value.toDouble(&isNumber);
    // NaN fails the comparison with its own floor, and the infinities fail the range. The upper
    // limit lies well within the whole numbers a double holds exactly, so the cast below changes
    // nothing; 2.5 is refused, not rounded.
    if (!isNumber || read != std::floor(read) || read < minimum || read > 1e12)
        return false;
    *number = qint64(read);
    return true;
}

bool servesKind(const RoadNet &net, const RoadVehicleComposition &composition, RoadVehicleType::Category category)
{
    // all_of is true for an empty list, so a composition without shares has to be ruled out first.
    // One type that is unknown or of the other category rules out the whole composition.
    return !composition.shares.isEmpty()
           && std::all_of(composition.shares.cbegin(), composition.shares.cend(),
                          [&](const RoadVehicleComposition::Share &share) {
                              const RoadVehicleType *type = net.vehicleType(share.vehicleTypeId);
                              return type && type->category == category;
                          });
}

} // namespace

// On false the category is not written, so callers must not read theirs before checking the
// result.
bool categoryOf(RoadParticipantKind kind, RoadVehicleType::Category *category)
{
    if (kind == RoadParticipantKind::Motor)
        *category = RoadVehicleType::Category::Motor;
    else if (kind == RoadParticipantKind::NonMotor)
        *category = RoadVehicleType::Category::NonMotor;
    else
        return false;
    return true;
}

QVariantList compositionItems(const RoadNet &net, RoadParticipantKind kind)
{
    RoadVehicleType::Category category;
    if (!categoryOf(kind, &category))
        return {};
    QVariantList items;
    for (const RoadVehicleComposition &composition : net.vehicleCompositions()) {
        if (!servesKind(net, composition, category))
            continue;
        QVariantList details;
        for (const RoadVehicleComposition::Share &share : composition.shares) {
            QVariantMap detail;
            put(detail, VehicleComposition::VehicleTypeCode, share.vehicleTypeId);
            put(detail, VehicleComposition::Proportion, share.share);
            details << detail;
        }
        QVariantMap item;
        put(item, VehicleComposition::Code, composition.id);
        put(item, VehicleComposition::Name, composition.name);
        put(item, VehicleComposition::ParticipantKind, RoadSceneRouteWords::kindName(kind));
        put(item, VehicleComposition::Details, details);
        items << item;
    }
    return items;
}

QVariantList typeItems(const RoadNet &net, RoadVehicleType::Category category)
{
    QVariantList items;
    for (const RoadVehicleType &type : net.vehicleTypes()) {
        if (type.category != category)
            continue;
        QVariantMap item;
        put(item, SceneDraft::TypeCode, type.id);
        put(item, SceneDraft::TypeName, type.name);
        items << item;
    }
    return items;
}

QVariantList typeItems(const RoadNet &net, RoadParticipantKind kind)
{
    RoadVehicleType::Category category;
    // The condition is evaluated first, so category is read only once categoryOf has set it.
    return categoryOf(kind, &category) ? typeItems(net, category) : QVariantList();
}

QVariantList intervalItems(const QVector<RoadFlowInterval> &intervals)
{
    QVariantList items;
    for (const RoadFlowInterval &interval : intervals) {
        QVariantMap item;
        put(item, FlowInterval::FromTime, interval.fromTime);
        put(item, FlowInterval::ToTime, interval.toTime);
        put(item, FlowInterval::VehicleCount, interval.vehicleCount);
        put(item, FlowInterval::VehicleCompositionId, interval.compositionId);
        put(item, FlowInterval::ForceDeparture, interval.forceDeparture);
        items << item;
    }
    return items;
}

// A flow may last 30 days at most and send a lane's worth of vehicles many
// times over, but no more.
constexpr int LongestFlowSec = 30 * 86400;
// The limit holds for each interval, not for a route's total; it also bounds the loop in
// departures, which adds one time per vehicle.
constexpr int MostFlowVehicles = 100000;

QString intervalFault(const RoadNet &net, RoadParticipantKind kind, const RoadFlowInterval &interval)
{
    if (kind == RoadParticipantKind::Ego)
        return QStringLiteral("主车路径没有交通流。");
    if (interval.fromTime < 1 || interval.toTime < interval.fromTime || interval.toTime > LongestFlowSec)
        return QStringLiteral("起止秒 %1—%2 无效（从第 1 秒起，结束不早于开始，至多 30 天）。")
            .arg(interval.fromTime)
            .arg(interval.toTime);
    // A count of 0 is valid: the interval stays in the list and departures skips it.
    if (interval.vehicleCount < 0 || interval.vehicleCount > MostFlowVehicles)
        return QStringLiteral("数量 %1 应为 0 到 %2 的整数。").arg(interval.vehicleCount).arg(MostFlowVehicles);
    // 0 stands for the route's own vehicle type, so there is no composition to look up.
    if (interval.compositionId != 0) {
        const RoadVehicleComposition *mix = net.vehicleComposition(interval.compositionId);
        RoadVehicleType::Category wanted;
        if (!mix || !categoryOf(kind, &wanted) || !servesKind(net, *mix, wanted))
            return QStringLiteral("车型组成 %1 不存在或不适用于该参与者。").arg(interval.compositionId);
    }
    return {};
}

bool readIntervals(const QVariant &value, const RoadNet &net, RoadParticipantKind kind,
                   QVector<RoadFlowInterval> *intervals, QString *reason)
{
    // The type must match exactly: a string list is refused although QVariant could convert it.
    if (value.userType() != QMetaType::QVariantList) {
        *reason = QStringLiteral("交通流时段必须是列表。");
        return false;
    }
    if (kind == RoadParticipantKind::Ego) {
        *reason = QStringLiteral("主车路径没有交通流。");
        return false;
    }
    QVector<RoadFlowInterval> read;
    int lastEnd = 0;
    const QVariantList items = value.toList();
    for (int i = 0; i < items.size(); ++i) {
        // An entry that is not a map becomes an empty one. Its start then reads as 0 and
        // intervalFault refuses it.
        const QVariantMap item = items.at(i).toMap();
        const QString where = QStringLiteral("第 %1 个交通流时段").arg(i + 1);
        qint64 from = 0;
        qint64 to = 0;
        qint64 count = 0;
        qint64 composition = 0;
        // The start is read first because it is the minimum for the end, so 20 to 10 is refused
        // here. A missing start or end comes back as 0 and passes this test; intervalFault catches
        // it below.
        if (!readWhole(item, FlowInterval::FromTime, 1, 0, &from) || from > LongestFlowSec
            || !readWhole(item, FlowInterval::ToTime, from, 0, &to) || to > LongestFlowSec) {
            *reason = QStringLiteral("%1的起止秒无效（从第 1 秒起，结束不早于开始，至多 30 天）。").arg(where);
            return false;
        }
        if (!readWhole(item, FlowInterval::VehicleCount, 0, 0, &count) || count > MostFlowVehicles) {
            *reason = QStringLiteral("%1的数量应为 0 到 %2 的整数。").arg(where).arg(MostFlowVehicles);
            return false;
        }
        if (!readWhole(item, FlowInterval::VehicleCompositionId, 0, 0, &composition)) {
            *reason = QStringLiteral("%1的车型组成编号无效。").arg(where);
            return false;
        }
        const QVariant force = item.value(key(FlowInterval::ForceDeparture));
        RoadFlowInterval interval;
        // The limits checked above, at most 2,592,000 seconds and 100,000 vehicles, make these
        // casts to int lossless.
        interval.fromTime = int(from);
        interval.toTime = int(to);
        interval.vehicleCount = int(count);
        interval.compositionId = composition;
        // A missing, null or empty value means true; a departure is not forced only when the value
        // given converts to false.
        interval.forceDeparture = !force.isValid() || force.isNull() || force.toString().isEmpty() || force.toBool();
        const QString fault = intervalFault(net, kind, interval);
        if (!fault.isEmpty()) {
            *reason = where + QStringLiteral("的") + fault;
            return false;
        }
        // One may begin where the one before ends.
        if (interval.fromTime < lastEnd) {
            *reason = QStringLiteral("%1与前一时段重叠。").arg(where);
            return false;
        }
        read << interval;
        // The list is not sorted, so this check also enforces time order. After 1 to 10, an
        // interval from 10 is accepted and one from 9 is refused.
        lastEnd = interval.toTime;
    }
    *intervals = read;
    return true;
}

bool readComposition(const QVariantMap &payload, const RoadNet &net, RoadVehicleComposition *composition,
                     QString *reason)
{
    RoadParticipantKind kind;
    RoadVehicleType::Category category;
    if (!RoadSceneRouteWords::kindFromName(payload.value(key(VehicleComposition::ParticipantKind)).toString(), &kind)
        || !categoryOf(kind, &category)) {
        *reason = QStringLiteral("车型组成只适用于背景机动车和背景非机动车。");
        return false;
    }
    qint64 code = 0;
    if (!readWhole(payload, VehicleComposition::Code, 0, 0, &code)) {
        *reason = QStringLiteral("车型组成编号无效。");
        return false;
    }
    const RoadVehicleComposition *existing = code ? net.vehicleComposition(code) : nullptr;
    // The stored composition must already serve the kind asked for, so a save cannot turn a motor
    // composition into a non-motor one under the same code.
    if (code && (!existing || !servesKind(net, *existing, category))) {
        *reason = QStringLiteral("没有该参与者可用的车型组成 %1。").arg(code);
        return false;
    }
    const QString name = payload.value(key(VehicleComposition::Name)).toString().trimmed();
    if (name.isEmpty()) {
        *reason = QStringLiteral("车型组成名称不能为空。");
        return false;
    }
    // Names need to differ only among compositions serving the same category, regardless of case
    // and outer spaces. Skipping its own code lets a changed composition keep its name.
    for (const RoadVehicleComposition &other : net.vehicleCompositions()) {
        if (other.id != code && servesKind(net, other, category)
            && other.name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            *reason = QStringLiteral("车型组成名称“%1”已存在。").arg(name);
            return false;
        }
    }
    RoadVehicleComposition read;
    read.id = code;
    read.name = name;
    QSet<qint64> seen;
    // Details that are missing or not a list give no rounds here, and the check for empty shares
    // after the loop refuses them.
    for (const QVariant &value : payload.value(key(VehicleComposition::Details)).toList()) {
        const QVariantMap detail = value.toMap();
        qint64 typeId = 0;
        bool isNumber = false;
        const double proportion = detail.value(key(VehicleComposition::Proportion)).toDouble(&isNumber);
        const RoadVehicleType *type = readWhole(detail, VehicleComposition::VehicleTypeCode, 1, 0, &typeId)
                                          ? net.vehicleType(typeId)
                                          : nullptr;
        if (!type || type->category != category || seen.contains(typeId)) {
            *reason = QStringLiteral("车型组成的车型无效、重复或不适用于该参与者。");
            return false;
        }
        // The finite test is needed because NaN is not <= 0 and would pass. Proportions are
        // relative, so they need not add up to 1 or 100.
        if (!isNumber || !std::isfinite(proportion) || proportion <= 0) {
            *reason = QStringLiteral("车型组成的相对比例必须大于 0。");
            return false;
        }
        seen.insert(typeId);
        read.shares << RoadVehicleComposition::Share{typeId, proportion};
    }
    if (read.shares.isEmpty()) {
        *reason = QStringLiteral("车型组成至少需要一种车型。");
        return false;
    }
    *composition = read;
    return true;
}

} // namespace HostSceneFlows

// Each interval is worked out on its own: its vehicles are placed in time by their index, and a
// running count per share decides which type each one is.
QMap<qint64, QVector<double>> HostSceneFlows::departures(const RoadNet &net, const RoadSceneRoute &route)
{
    QMap<qint64, QVector<double>> times;
    for (const RoadFlowInterval &interval : route.dispatchIntervals) {
        // One whose count or times cannot run sends nothing (the scene check
        // reports it); one of an unknown composition sends the route's type.
        if (interval.vehicleCount <= 0 || interval.vehicleCount > MostFlowVehicles || interval.fromTime < 1
            || interval.toTime < interval.fromTime || interval.toTime > LongestFlowSec)
            continue;
        // Without a composition, a single share of type 0 takes every vehicle, so the loop below
        // needs no case of its own for the route's type.
        const RoadVehicleComposition *composition = net.vehicleComposition(interval.compositionId);
        const QVector<RoadVehicleComposition::Share> shares =
            composition ? composition->shares : QVector<RoadVehicleComposition::Share>{{0, 1}};
        // Negative shares count as 0, both here and where the owed part is worked out, so the
        // parts still add up to 1.
        qreal total = 0;
        for (const RoadVehicleComposition::Share &share : shares)
            total += std::max<qreal>(0, share.share);
        QVector<int> sent(shares.size(), 0);
        // Both end seconds belong to the interval: 1 to 60 spans 60 seconds. Being a double, it
        // also keeps the division below from dropping fractions.
        const double span = interval.toTime - interval.fromTime + 1;
        for (int i = 0; i < interval.vehicleCount; ++i) {
            int next = 0;
            double furthestBehind = -std::numeric_limits<double>::infinity();
            for (int s = 0; s < shares.size(); ++s) {
                // What a type should have sent after this vehicle, less what it has sent. With
                // shares 3 and 1, the first vehicle owes 0.75 and 0.25, so the first type goes;
                // the second owes 0.5 each, and the strict comparison gives the tie to the earlier
                // share. The third owes 0.25 and 0.75, and the order over four vehicles is first,
                // first, second, first. If the shares total 0, each type weighs the same and they
                // take turns.
                const double owed = (total > 0 ? std::max<qreal>(0, shares[s].share) / total : 1.0) * (i + 1) - sent[s];
                if (owed > furthestBehind) {
                    furthestBehind = owed;
                    next = s;
                }
            }
            ++sent[next];
            // Second 1 begins at time 0, hence the minus one. Four vehicles over seconds 1 to 60
            // leave at 0, 15, 30 and 45, so none falls on the interval's end.
            times[shares[next].vehicleTypeId].append(interval.fromTime - 1 + span * i / interval.vehicleCount);
        }
    }
    // Times stand in the order of the intervals and are not sorted. Where two intervals share a
    // second they can step back: 20 vehicles over 1 to 10 end at 9.5, and an interval from 10
    // starts at 9.
    return times;
}
