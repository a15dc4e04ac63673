#include "TrovaAutoCanvasPaint.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QFont>
#include <QGraphicsItemGroup>
#include <QGraphicsSimpleTextItem>
#include <QPolygonF>
#include <QTextDocument>

#include <algorithm>

namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;

namespace TrovaAutoCanvasPaint {

QColor participantColor(const QString &kind)
{
    if (kind == QLatin1String("ego"))
        return QColor(0x2f, 0x9b, 0xff);
    if (kind == QLatin1String("motor"))
        return QColor(0x65, 0xc4, 0x66);
    if (kind == QLatin1String("nonmotor"))
        return QColor(0xff, 0xb4, 0x3b);
    if (kind == QLatin1String("pedestrian"))
        return QColor(0xa5, 0x6c, 0xff);
    if (kind == QLatin1String("obstacle"))
        return QColor(0x9a, 0xa6, 0xb2);
    return QColor(0x2b, 0x8c, 0xff);
}

namespace {

// Each colour of the light theme beside that of the dark one.
OverlayPalette makePalette(bool light)
{
    const auto pick = [light](const char *lightColour, const char *darkColour) {
        return QColor(QLatin1String(light ? lightColour : darkColour));
    };
    OverlayPalette colours;
    colours.labelText = pick("#202020", "#f4f9ff");
    colours.labelPlate = pick("#ffffff", "#071827");
    colours.obstacleStripeA = pick("#d8dbe0", "#4b525b");
    colours.obstacleStripeB = pick("#8b929c", "#737b85");
    colours.obstacleOutline = pick("#6f7782", "#a5acb5");
    colours.highlightedObstacleOutline = pick("#7f8791", "#c3c9d0");
    colours.plate = pick("#ffffff", "#071827");
    colours.ringFace = pick("#ffffff", "#071827");
    colours.bubbleFace = pick("#f8fcff", "#071827");
    colours.bubbleText = pick("#0d3551", "#d9f2ff");
    colours.markerOutline = pick("#4a4a4a", "#e6fff0");
    colours.knobFace = pick("#ffffff", "#06111d");
    return colours;
}

} // namespace

const OverlayPalette &overlayPalette(bool light)
{
    static const OverlayPalette lightPalette = makePalette(true);
    static const OverlayPalette darkPalette = makePalette(false);
    return light ? lightPalette : darkPalette;
}

QColor itemTextColor(const QColor &itemColor, bool light)
{
    return light ? itemColor.darker(115) : itemColor.lighter(115);
}

QColor ringTrackColor(const QColor &itemColor, bool light)
{
    return withAlpha(itemColor, light ? 55 : 70);
}

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QPen cosmeticPen(const QColor &color, qreal width, Qt::PenStyle style, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPen pen(QBrush(color), width, style, cap, join);
    pen.setCosmetic(true);
    return pen;
}

QPen roundCosmeticPen(const QColor &color, qreal width, Qt::PenStyle style)
{
    return cosmeticPen(color, width, style, Qt::RoundCap, Qt::RoundJoin);
}

QPointF workbenchToScene(const QVariantMap &point)
{
    // An import brings a million points: each is read in one pass.
    static thread_local TrovaAutoProtocolKeys::MapReader<RoutePoint::X, RoutePoint::Y> fields;
    fields.read(point);
    return workbenchToScene(fields.value<RoutePoint::X>(), fields.value<RoutePoint::Y>());
}

QPointF workbenchToScene(const QVariant &x, const QVariant &y)
{
    return QPointF(x.toDouble(), -y.toDouble());
}

QVector<QPointF> toScenePoints(const QVariantList &points)
{
    QVector<QPointF> scenePoints;
    scenePoints.reserve(points.size());
    for (const QVariant &point : points)
        scenePoints << workbenchToScene(*TrovaAutoProtocolKeys::MapIn(point));
    return scenePoints;
}

QPainterPath polylinePath(const QVector<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    return path;
}

QPainterPath countdownArc(const QRectF &rect, double remaining, double total)
{
    const double share = std::min(1.0, std::max(0.0, remaining / total));
    QPainterPath arc;
    arc.arcMoveTo(rect, 90);
    arc.arcTo(rect, 90, -360 * share);
    return arc;
}

QGraphicsItemGroup *addPixelGroup(QGraphicsItem *parent, const QPointF &position)
{
    auto *group = new QGraphicsItemGroup;
    placeInPixels(group, parent, position);
    return group;
}

void placeInPixels(QGraphicsItem *item, QGraphicsItem *parent, const QPointF &position)
{
    item->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    item->setPos(position);
    item->setParentItem(parent);
}

QGraphicsSimpleTextItem *addText(QGraphicsItem *parent, const QString &text, int pixelSize, const QColor &color)
{
    // Laying the text out is the dear part: it is done once, with the final
    // font, before the item joins the scene.
    auto *item = new QGraphicsSimpleTextItem;
    QFont font = item->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    item->setFont(font);
    item->setBrush(color);
    item->setText(text);
    item->setParentItem(parent);
    return item;
}

QString plainToolTip(const QString &text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace TrovaAutoCanvasPaint
