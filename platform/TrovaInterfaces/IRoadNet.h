#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QJsonObject>
#include <QPointF>
#include <QString>

// The attributes of a road network: its name, where it comes from, its
// background and its center. One made elsewhere than in a network is empty.
class TROVAINTERFACES_EXPORT IRoadNet
{
public:
    IRoadNet();
    virtual ~IRoadNet();

    virtual long id();
    virtual QString netName();
    // The file the network was read from.
    virtual QString url();
    // The kind of source the network was made from.
    virtual QString type();
    virtual QString bkgUrl();
    // A description of the network.
    virtual QString explain();
    virtual QJsonObject otherAttrs();
    virtual QPointF centerPoint(UnitOfMeasure unit = UnitOfMeasure::Default);
};
