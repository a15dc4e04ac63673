// The overlays of a running or paused simulation: dispatch progress badges,
// parking countdown rings, the selected vehicle's bubble and the TTC markers
// of interaction regions. All are sized in pixels at their scene anchors.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasPaint.h"
#include "TrovaAutoCountdownRing.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QGraphicsItemGroup>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>

#include <cmath>

using namespace TrovaAutoCanvasPaint;
namespace DispatchProgressItem = TrovaAutoHostProtocol::DispatchProgressItem;
namespace TriggerTtcItem = TrovaAutoHostProtocol::TriggerTtcItem;
using TrovaAutoProtocolKeys::key;

namespace {

// Used for the region's marker only, while the TTC label beside it is written and framed in the
// ego colour.
const QColor TtcRed(0xff, 0x33, 0x4d);

// The shape goes to z -1, behind its siblings at the default z under the same parent. Callers can
// therefore create and measure the text first, then add a background fitted to it, without
// covering the text.
QGraphicsPathItem *addRoundedRect(QGraphicsItem *parent, const QRectF &rect, qreal radius, const QBrush &brush,
                                  const QPen &pen)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    auto *item = new QGraphicsPathItem(path, parent);
    item->setBrush(brush);
    item->setPen(pen);
    item->setZValue(-1);
    return item;
}

// Works from the centre of the text's bounding rectangle, which need not start at the text's
// origin, so the text's size must be final before the call.
void centreOn(QGraphicsSimpleTextItem *text, const QRectF &rect)
{
    text->setPos(rect.center() - text->boundingRect().center());
}

// An external vehicle counts as ego whatever its role says. A role not named here, an empty one
// included, falls through to motor, so the result is one of three kinds.
QString vehicleKind(const TrovaAutoRuntimeVehicle &vehicle)
{
    if (vehicle.role == QLatin1String("ego") || vehicle.external)
        return QStringLiteral("ego");
    return vehicle.role == QLatin1String("background-nonmotor") ? QStringLiteral("nonmotor") : QStringLiteral("motor");
}

// The coordinates are taken as scene coordinates as they stand, with neither the division by the
// scene scale nor the flipped y that the TTC regions need. A missing coordinate reads as 0.
QPointF scenePosition(const QVariantMap &item)
{
    return QPointF(item.value(key(DispatchProgressItem::X)).toDouble(),
                   item.value(key(DispatchProgressItem::Y)).toDouble());
}

// The fallback stands in for an absent key only: a value that is present but not convertible to a
// number gives 0.
double realOr(const QVariantMap &item, const QString &key, double fallback)
{
    return item.contains(key) ? item.value(key).toDouble() : fallback;
}

} // namespace

void TrovaAutoNativeCanvasHost::rebuildDispatchProgressOverlay()
{
    if (!mRuntimeOverlayMode || !mRuntimeOptions.dispatchProgressVisible || !sceneAttached()) {
        mDispatchLayer.remove();
        return;
    }
    QGraphicsItemGroup *root = mDispatchLayer.refill(mAttachedView->scene());
    const OverlayPalette &colours = overlayPalette(mLightTheme);
    // qAsConst keeps the loop from detaching, and so copying, a list whose data is shared.
    for (const QVariant &entry : qAsConst(mDispatchProgressItems)) {
        const QVariantMap item = entry.toMap();
        const int planned = item.value(key(DispatchProgressItem::PlannedVehicleCount)).toInt();
        if (planned <= 0)
            continue;
        // -1 marks an absent value, as 0 is a real remaining time: 0 of 30 seconds still gets a
        // ring, while a missing remaining time or a total of 0 leaves the badge with its text
        // alone.
        const double remaining = realOr(item, key(DispatchProgressItem::NextDepartureRemainingSeconds), -1);
        const double total = realOr(item, key(DispatchProgressItem::NextDepartureCountdownTotalSeconds), -1);
        const bool countdown = remaining >= 0 && total > 0;
        const QString kind = item.value(key(DispatchProgressItem::ParticipantKind), QStringLiteral("motor")).toString();
        const QColor colour = participantColor(kind);
        const QColor textColour = itemTextColor(colour, mLightTheme);

        QGraphicsItemGroup *badge = addPixelGroup(root, scenePosition(item));
        QGraphicsSimpleTextItem *text =
            addText(badge,
                    QStringLiteral("%1/%2")
                        .arg(item.value(key(DispatchProgressItem::DepartedVehicleCount)).toInt())
                        .arg(planned),
                    9, textColour);
        const qreal textWidth = text->boundingRect().width();
        // The text has 10 px on either side, and a ring adds 32: an 8 px gap and its own 24. With
        // text 30 px wide and a countdown, the width is 82 and the pill spans x from -94 to -12,
        // so it ends 12 px left of the anchor and, vertically, 10 px above it.
        const qreal width = std::ceil(textWidth + 20 + (countdown ? 32 : 0));
        const QRectF pill(-width - 12, -38, width, 28);
        addRoundedRect(badge, pill, pill.height() / 2, withAlpha(colours.plate, 248), cosmeticPen(colour, 1.2));
        // Must come before the ring, which is placed from the text's x. In the example the text
        // stands at -84 and the ring spans -46 to -22, leaving 10 px to the pill's right edge.
        text->setPos(pill.left() + 10, pill.center().y() - text->boundingRect().center().y());
        if (countdown) {
            const QRectF ring(textWidth + text->x() + 8, pill.center().y() - 12, 24, 24);
            const TrovaAutoCountdownRing::Style style{
                cosmeticPen(ringTrackColor(colour, mLightTheme), 2.6), Qt::NoBrush,
                cosmeticPen(colour, 2.8, Qt::SolidLine, Qt::RoundCap), 7, textColour};
            new TrovaAutoCountdownRing(ring, remaining, total, style, badge);
        }
    }
}

void TrovaAutoNativeCanvasHost::rebuildParkingCountdownOverlay()
{
    if (!mRuntimeOverlayMode || !mRuntimeOptions.parkingCountdownVisible || !sceneAttached()) {
        mParkingLayer.remove();
        return;
    }
    addParkingRings(mParkingLayer.refill(mAttachedView->scene()));
}

// One ring per vehicle counting its parking down.
void TrovaAutoNativeCanvasHost::addParkingRings(QGraphicsItemGroup *root)
{
    const OverlayPalette &colours = overlayPalette(mLightTheme);
    // In pixels from the vehicle's position: 12 to 42 to its right, and from 30 above it down to
    // its own height.
    const QRectF ring(12, -30, 30, 30);
    // The pens of each participant kind, made once per rebuild.
    QHash<QString, TrovaAutoCountdownRing::Style> styles;
    for (const TrovaAutoRuntimeVehicle &vehicle : mRuntimeVehicles) {
        const double remaining = vehicle.parkingRemainingSeconds;
        const double total = vehicle.parkingTotalSeconds;
        // Written as negated comparisons so that a NaN time is skipped as well as zero and
        // negative ones.
        if (!vehicle.parkingCountdownActive || !(remaining > 0) || !(total > 0))
            continue;
        const QString kind = vehicleKind(vehicle);
        auto style = styles.find(kind);
        if (style == styles.end()) {
            const QColor colour = participantColor(kind);
            // The insert returns an iterator to the new entry, so found and newly made styles are
            // both read through the same variable below.
            style = styles.insert(kind, {cosmeticPen(ringTrackColor(colour, mLightTheme), 3), colours.ringFace,
                                         cosmeticPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap), 8,
                                         itemTextColor(colour, mLightTheme)});
        }
        placeInPixels(new TrovaAutoCountdownRing(ring, remaining, total, *style), root, QPointF(vehicle.x, vehicle.y));
    }
}

void TrovaAutoNativeCanvasHost::rebuildVehicleInfoOverlay()
{
    if (!mRuntimeOverlayMode || !sceneAttached() || mSelectedRuntimeVehicle <= 0) {
        mVehicleInfoLayer.remove();
        return;
    }
    // Points into mRuntimeVehicles, so that list must not change before the bubble is finished.
    const TrovaAutoRuntimeVehicle *vehicle = nullptr;
    for (const TrovaAutoRuntimeVehicle &candidate : mRuntimeVehicles) {
        if (candidate.rawId == mSelectedRuntimeVehicle) {
            vehicle = &candidate;
            break;
        }
    }
    if (!vehicle) {
        // The selected vehicle is no longer in the list. Dropping the selection keeps the bubble
        // from reappearing by itself should the same id turn up again later.
        mSelectedRuntimeVehicle = 0;
        mVehicleInfoLayer.remove();
        return;
    }
    const OverlayPalette &colours = overlayPalette(mLightTheme);
    QGraphicsItemGroup *bubble = mVehicleInfoLayer.refill(mAttachedView->scene());
    // The root itself is the bubble here: it stands at the vehicle in scene coordinates, and its
    // children are laid out in pixels around that point.
    bubble->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    bubble->setPos(vehicle->x, vehicle->y);

    // Numbers only: nothing in it comes from a name.
    const QString row = QStringLiteral("<tr><td align=\"right\">%1</td><td width=\"10\"></td>"
                                       "<td align=\"left\">%2</td></tr>");
    // Speed is converted from m/s to km/h, so 10 shows as 36.0 km/h, while the acceleration is
    // shown unconverted.
    const QString table =
        QStringLiteral("<span style=\"color:%1;font-weight:600;font-size:10px;\">"
                       "<table cellspacing=\"0\" cellpadding=\"0\">%2%3%4</table></span>")
            .arg(
                colours.bubbleText.name(), row.arg(QStringLiteral("ID")).arg(mSelectedRuntimeVehicle),
                row.arg(QStringLiteral("速度")).arg(QStringLiteral("%1 km/h").arg(vehicle->speed * 3.6, 0, 'f', 1)),
                row.arg(QStringLiteral("加速度")).arg(QStringLiteral("%1 m/s²").arg(vehicle->acceleration, 0, 'f', 1)));
    auto *text = new QGraphicsTextItem(bubble);
    text->setHtml(table);
    // Measured after the HTML is set, since the face is fitted to it with 8 px of padding. Text of
    // 80 by 50 gives a face from (-48, -82), 96 by 66, whose bottom edge is 16 px above the
    // vehicle.
    const qreal width = text->boundingRect().width();
    const qreal height = text->boundingRect().height();
    const QRectF face(-width / 2 - 8, -height - 32, width + 16, height + 16);
    addRoundedRect(bubble, face, 6, colours.bubbleFace, cosmeticPen(participantColor(vehicleKind(*vehicle)), 1.2));
    text->setPos(-width / 2, face.top() + 8);
}

void TrovaAutoNativeCanvasHost::rebuildInteractionTtcOverlay()
{
    if (!mRuntimeOverlayMode || !mRuntimeOptions.triggerTtcVisible || !sceneAttached()) {
        mTtcLayer.remove();
        return;
    }
    QGraphicsItemGroup *root = mTtcLayer.refill(mAttachedView->scene());
    const qreal scale = sceneScale();
    const QColor ego = participantColor(QStringLiteral("ego"));
    const OverlayPalette &colours = overlayPalette(mLightTheme);
    QHash<QString, int> labelsAtAnchor;
    for (const QVariant &entry : qAsConst(mInteractionItems)) {
        const QVariantMap item = entry.toMap();
        const QVariantList region = item.value(key(TriggerTtcItem::InteractionRegion)).toList();
        // An item whose actual TTC is available gets no marker at all. The scale and region checks
        // also guard the divisions below.
        if (item.value(key(TriggerTtcItem::ActualTtcAvailable)).toBool() || !(scale > 0) || region.isEmpty())
            continue;
        // The anchor is the mean of the region's corner points, not its centre of area. Metres are
        // divided by the scale and y is negated: at scale 0.5, corners (0,0), (4,0), (4,2) and
        // (0,2) become (0,0), (8,0), (8,-4) and (0,-4), with the anchor at (4,-2).
        QPointF anchor;
        for (const QVariant &point : region) {
            const QVariantMap map = point.toMap();
            anchor += QPointF(map.value(key(TriggerTtcItem::XMeters)).toDouble() / scale,
                              -map.value(key(TriggerTtcItem::YMeters)).toDouble() / scale);
        }
        anchor /= region.size();
        QGraphicsItemGroup *group = addPixelGroup(root, anchor);
        group->setAcceptedMouseButtons(Qt::NoButton);

        const bool locked = item.value(key(TriggerTtcItem::InteractionRegionLocked)).toBool();
        auto *marker = new QGraphicsEllipseItem(-5, -5, 10, 10, group);
        // A locked region shows as a denser dot with a solid, thicker outline, one not locked as a
        // fainter dot with a dashed outline.
        marker->setBrush(withAlpha(TtcRed, locked ? 220 : 120));
        marker->setPen(cosmeticPen(TtcRed, locked ? 2 : 1.4, locked ? Qt::SolidLine : Qt::DashLine));

        bool converted = false;
        const double ttc = item.value(key(TriggerTtcItem::CurrentTtcSeconds)).toDouble(&converted);
        // A missing or non-numeric value fails the conversion, and NaN or infinity fails isfinite.
        // Such an item keeps its marker and a tooltip saying the TTC is pending, but gets no
        // label.
        const bool valid = converted && std::isfinite(ttc);
        const QString seconds = QString::number(ttc, 'f', 2);
        const QString name = item.value(key(TriggerTtcItem::Name)).toString().trimmed();
        // Name and seconds are filled in by one arg call, so a %2 inside a name stays as text
        // instead of being replaced.
        const QString tip = !valid ? QStringLiteral("Interaction TTC 待计算")
                            : !name.isEmpty()
                                ? QStringLiteral("关系“%1”的实时 Interaction TTC：%2 s").arg(name, seconds)
                                : QStringLiteral("实时 Interaction TTC：%1 s").arg(seconds);
        group->setToolTip(plainToolTip(tip));
        if (!valid)
            continue;

        QGraphicsSimpleTextItem *label = addText(group, QStringLiteral("实时 TTC %1 s").arg(seconds), 9, ego);
        // Anchors equal to within rounding at a thousandth of a scene unit share a key, so their
        // labels can be stacked. From here to the end of the loop body this string hides the key()
        // function, so protocol fields have to be read above.
        const QString key =
            QStringLiteral("%1:%2").arg(std::llround(anchor.x() * 1000)).arg(std::llround(anchor.y() * 1000));
        // An anchor not met before gives 0. Items without a valid TTC never reach this count, so
        // they leave no gap in the stack.
        const int stacked = labelsAtAnchor.value(key);
        labelsAtAnchor.insert(key, stacked + 1);
        // Each further label at the same anchor sits 24 px lower: the first spans y 8 to 28, the
        // second 32 to 52. The width is at least 58, so text 30 px wide, which would need 46, is
        // centred in a wider plate.
        const QRectF plate(12, 24 * stacked + 8, std::max(label->boundingRect().width() + 16, qreal(58)), 20);
        addRoundedRect(group, plate, 10, withAlpha(colours.plate, 248), cosmeticPen(ego, 1.4));
        centreOn(label, plate);
    }
}
