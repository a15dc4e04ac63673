#pragma once

#include "Online/TollStation/DynaTollDisInfo.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QPolygonF>
#include <QString>

class ILink;
class ITollRouting;

// The place on a link where vehicles choose a toll lane, and how they are
// spread over its toll routings. The base class answers 0 or empty.
class TROVAINTERFACES_EXPORT ITollDecisionPoint
{
public:
    ITollDecisionPoint();
    virtual ~ITollDecisionPoint();

    virtual long id();
    virtual QString name();
    virtual ILink *link();
    virtual qreal distance();
    virtual QList<ITollRouting *> routings();
    virtual QList<Online::TollStation::DynaTollDisInfo> tollDisInfoList();
    virtual void updateTollDisInfoList(const QList<Online::TollStation::DynaTollDisInfo> &);
    virtual QPolygonF polygon();
};
