/*
 * Gives the decision point neutral default bodies, so that a derived class overrides just the
 * methods it can answer. The object keeps no state of its own.
 */
#include "ITollDecisionPoint.h"

ITollDecisionPoint::ITollDecisionPoint() = default;

ITollDecisionPoint::~ITollDecisionPoint() = default;

long ITollDecisionPoint::id()
{
    return 0;
}

QString ITollDecisionPoint::name()
{
    return {};
}

ILink *ITollDecisionPoint::link()
{
    return nullptr;
}

qreal ITollDecisionPoint::distance()
{
    return 0.0;
}

QList<ITollRouting *> ITollDecisionPoint::routings()
{
    return {};
}

QList<Online::TollStation::DynaTollDisInfo> ITollDecisionPoint::tollDisInfoList()
{
    return {};
}

// The list is dropped: tollDisInfoList() still answers empty after this call.
void ITollDecisionPoint::updateTollDisInfoList(const QList<Online::TollStation::DynaTollDisInfo> &) {}

QPolygonF ITollDecisionPoint::polygon()
{
    return {};
}
