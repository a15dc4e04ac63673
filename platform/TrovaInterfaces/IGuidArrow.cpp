/*
 * Gives the fallback answers of an arrow that no network placed; the unit argument is ignored,
 * since zero is zero in every unit.
 */
#include "IGuidArrow.h"

IGuidArrow::IGuidArrow() = default;

IGuidArrow::~IGuidArrow() = default;

long IGuidArrow::id()
{
    return 0;
}

ILane *IGuidArrow::lane()
{
    return nullptr;
}

qreal IGuidArrow::length(UnitOfMeasure)
{
    return 0;
}

qreal IGuidArrow::distToTerminal(UnitOfMeasure)
{
    return 0;
}

// Straight is an ordinary arrow type too, so this answer alone does not mark an arrow as empty.
Online::GuideArrowType IGuidArrow::arrowType()
{
    return Online::Straight;
}

QPolygonF IGuidArrow::polygon()
{
    return {};
}
