#include "HostSimulation.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::put;

namespace {

// Half the side of the square drawn around an interaction point, metres.
constexpr double RegionHalfSide = 2;

// The square around an interaction point, y upwards.
QVariantList regionAround(const QPointF &centre)
{
    QVariantList region;
    for (const QPointF &corner : {QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1)}) {
        QVariantMap point;
        put(point, TriggerTtcItem::XMeters, centre.x() + corner.x() * RegionHalfSide);
        put(point, TriggerTtcItem::YMeters, -(centre.y() + corner.y() * RegionHalfSide));
        region << point;
    }
    return region;
}

} // namespace

// Each trigger of the run as the monitor lists it and the canvas marks it:
// its interaction region (y upwards; none for one that cannot work) and its
// times.
void HostSimulation::addTriggers(QVariantMap &map) const
{
    QVariantList items;
    if (mFrame) {
        for (const TROVA_MODEL::SimulationTriggerState &t : mFrame->triggers) {
            QVariantList region;
            if (t.status != QLatin1String("error"))
                region = regionAround(t.interactionPoint);
            QVariantMap item;
            put(item, TriggerTtcItem::Name, t.name);
            put(item, TriggerTtcItem::InteractionRegion, region);
            put(item, TriggerTtcItem::InteractionRegionLocked, t.status == QLatin1String("controlling"));
            put(item, TriggerTtcItem::TargetTtcSeconds, t.targetTtcSec);
            put(item, TriggerTtcItem::CurrentTtcAvailable, t.currentTtcAvailable);
            if (t.currentTtcAvailable)
                put(item, TriggerTtcItem::CurrentTtcSeconds, t.currentTtcSec);
            put(item, TriggerTtcItem::ActualTtcAvailable, t.actualTtcAvailable);
            if (t.actualTtcAvailable)
                put(item, TriggerTtcItem::ActualTtcSeconds, t.actualTtcSec);
            put(item, TriggerTtcItem::Status, t.status);
            put(item, TriggerTtcItem::StatusMessage, t.statusMessage);
            items << item;
        }
    }
    put(map, Snapshot::TriggerTtcItems, items);
}
