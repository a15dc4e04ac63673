#include "TrovaAutoLampMarker.h"

#include <QPainter>

TrovaAutoLampMarker::TrovaAutoLampMarker(const QBrush &disc, const QPen &outline, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , mDisc(disc)
    , mOutline(outline)
{
}

QPainterPath TrovaAutoLampMarker::shape() const
{
    QPainterPath path;
    path.addEllipse(hitArea());
    return path;
}

void TrovaAutoLampMarker::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(mOutline);
    painter->setBrush(mDisc);
    painter->drawEllipse(discRect());
}
