#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

class IConnector;
class ILaneObject;
class ILink;

// A road of the network: a link or a connector. The host's network owns
// every section; the interface is abstract. Lengths, heights and points come
// in the unit asked for; Default lets the host choose.
class TROVAINTERFACES_EXPORT ISection
{
public:
    ISection();
    virtual ~ISection();

    virtual long sectionId() = 0;
    virtual long id() = 0;
    // The network item type code of the section (NetItemType).
    virtual int gtype() = 0;
    // Whether the section is a link (and not a connector).
    virtual bool isLink() = 0;
    virtual QString name() = 0;
    virtual void setName(QString name) = 0;
    virtual qreal v3z(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal length(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // The lanes of a link, the lane connectors of a connector.
    virtual QList<ILaneObject *> laneObjects() = 0;
    // The section before or after this one with that id; 0 asks for the
    // first of them.
    virtual ISection *fromSection(long id = 0) = 0;
    virtual ISection *toSection(long id = 0) = 0;
    virtual void setOtherAttr(QJsonObject otherAttr) = 0;
    // This section as a link or as a connector; null when it is the other.
    virtual ILink *castToLink() = 0;
    virtual IConnector *castToConnector() = 0;
    virtual QPolygonF polygon() = 0;
    // The keys of the worker that simulates the section in a distributed
    // run, and of the worker it comes from.
    virtual int workerKey() = 0;
    virtual void setWorkerKey(int key) = 0;
    virtual int fromWorkerKey() = 0;
    virtual void setFromWorkerKey(int key) = 0;
    virtual QList<QPointF> centerBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QPointF> leftBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QPointF> rightBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
};
