#pragma once

#include "Online/DispatchInterval.h"
#include "Online/DispatchTime.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QPolygonF>
#include <QString>

class IConnector;
class ILaneConnector;
class ILink;
class ISection;
class IVehicle;

// A place at the start of a road (a link, or a lane connector of a
// connector) where the host sends vehicles into the network: by dispatch
// intervals, each sending a number of vehicles of a composition, and by
// dispatch times, each sending one vehicle of a type. One made elsewhere than
// in a network is empty: it answers 0, false, empty or null, and changes
// nothing.
class TROVAINTERFACES_EXPORT IDispatchPoint
{
public:
    IDispatchPoint();
    virtual ~IDispatchPoint();

    virtual long id();
    virtual QString name();
    // Its link or its connector.
    virtual ISection *road();
    virtual ILink *link();
    virtual IConnector *connector();
    virtual ILaneConnector *laneConnector();
    // Tells the host that the intervals or times changed during a run.
    virtual void setDynaModified(bool bModified);
    // An interval of `interval` seconds after the last one; its id, or 0
    // when it was refused.
    virtual long addDispatchInterval(long vehiCompId, int interval, int vehiCount, bool bForce = true);
    // A composition id of 0 keeps the composition.
    virtual bool updateDispatchInterval(long departureIntervald, int vehiCount, long vehiCompId = 0);
    virtual void removeDispatchIntervals();
    virtual QList<Online::DispatchInterval> dispatchIntervals();
    // One vehicle of the type at that time (seconds from the start of a
    // run) on that lane; its id, or 0 when it was refused.
    virtual long addDispatchTime(long vehiTypeCode, qreal time, int laneNumber = 0);
    virtual bool updateDispatchTime(long departureTimeId, qreal time, long vehiTypeCode, int laneNumber);
    virtual bool removeDispatchTime(long departureTimeId);
    virtual void removeDispatchTimes();
    virtual QList<Online::DispatchTime> dispatchTimes();
    // Whether it sends vehicles by its intervals (0) or by its times (1).
    virtual int dispatchMode();
    virtual void setDispatchMode(int mode);
    virtual QList<IVehicle *> lIVehiclesDispatched();
    virtual QString tag();
    virtual void setTag(QString tag);
    virtual QPolygonF polygon();
};
