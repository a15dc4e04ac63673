#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"
#include "_RoutingFLowRatio.h"

#include <QList>
#include <QPolygonF>
#include <QString>

class ILink;
class IRouting;

// A place on a link where passing vehicles choose one of the routings that
// start there, by the routings' flow ratios. One made elsewhere than in a
// network is empty: it answers 0, empty or null.
class TROVAINTERFACES_EXPORT IDecisionPoint
{
public:
    IDecisionPoint();
    virtual ~IDecisionPoint();

    virtual long id();
    virtual QString name();
    virtual ILink *link();
    // From the start of its link.
    virtual qreal distance(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QList<IRouting *> routings();
    // The share each routing takes, by time interval.
    virtual QList<_RoutingFLowRatio> routingFLowRatios();
    // The share of the passing vehicles that choose a routing here at random.
    virtual qreal randomRatio();
    // Tells the host that the routings or their ratios changed during a run.
    virtual void setDynaModified(bool bModified);
    virtual QPolygonF polygon();
};
