#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QVariantList>
#include <QVector>

class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsSimpleTextItem;

// What every overlay family of the canvas draws with: the participant
// colours, the two themes' colours, pens, text and the conversion of the
// workbench's point maps (scene x, negated scene y) to scene points.
namespace TrovaAutoCanvasPaint {

// The one colour table of participant kinds.
QColor participantColor(const QString &kind);

// Colours that follow the canvas theme.
struct OverlayPalette
{
    QColor labelText;
    QColor labelPlate;
    QColor obstacleStripeA;
    QColor obstacleStripeB;
    QColor obstacleOutline;
    QColor highlightedObstacleOutline;
    QColor plate;
    QColor ringFace;
    QColor bubbleFace;
    QColor bubbleText;
    QColor markerOutline;
    QColor knobFace;
};
const OverlayPalette &overlayPalette(bool light);
// Text drawn in an item's colour: darker on the light canvas, lighter on the dark.
QColor itemTextColor(const QColor &itemColor, bool light);
// The faint ring behind a countdown arc.
QColor ringTrackColor(const QColor &itemColor, bool light);
QColor withAlpha(QColor color, int alpha);

// A pen whose width is in device pixels at any zoom.
QPen cosmeticPen(const QColor &color, qreal width, Qt::PenStyle style = Qt::SolidLine,
                 Qt::PenCapStyle cap = Qt::SquareCap, Qt::PenJoinStyle join = Qt::BevelJoin);
QPen roundCosmeticPen(const QColor &color, qreal width, Qt::PenStyle style = Qt::SolidLine);

// (x, -y) of a map with "x" and "y", or of their values.
QPointF workbenchToScene(const QVariantMap &point);
QPointF workbenchToScene(const QVariant &x, const QVariant &y);
QVector<QPointF> toScenePoints(const QVariantList &points);
QPainterPath polylinePath(const QVector<QPointF> &points);
// An arc from twelve o'clock, clockwise, for the share remaining / total (0 to 1).
QPainterPath countdownArc(const QRectF &rect, double remaining, double total);

// A group at a scene position whose content is sized in pixels.
QGraphicsItemGroup *addPixelGroup(QGraphicsItem *parent, const QPointF &position);
// Puts an item sized in pixels at a scene position under the parent. The
// scene files an item that ignores transformations apart, and moves it
// there at a cost that grows with the scene: the flag comes first.
void placeInPixels(QGraphicsItem *item, QGraphicsItem *parent, const QPointF &position);
// Plain (never rich) text in a bold face of that pixel size.
QGraphicsSimpleTextItem *addText(QGraphicsItem *parent, const QString &text, int pixelSize, const QColor &color);
// A tooltip that shows the text as it is, whatever markup it holds.
QString plainToolTip(const QString &text);

} // namespace TrovaAutoCanvasPaint
