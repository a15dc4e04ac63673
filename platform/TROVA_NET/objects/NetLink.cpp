/*
 * Answers the host API's calls about a link by reading or changing the link's model object, with
 * nothing cached here. Model objects that go out, such as lanes and connectors, are first turned
 * into interface objects by the shared lookup. Lengths and points are converted to the caller's
 * unit on the way out, while speeds are converted to km/h on the way in and checked before the
 * model gets them.
 */
#include "NetLink.h"

#include "CenterLineQueries.h"
#include "NetLists.h"
#include "NetObjectLookup.h"
#include "RoadConnector.h"
#include "RoadLane.h"

#include <IConnector.h>
#include <ILane.h>
#include <NetItemType.h>

#include <cmath>

namespace TROVA_NET {
namespace {

// 0 counts as usable. The finite test is needed for infinity, which would pass the comparison
// alone.
bool isUsableSpeed(qreal kmh)
{
    return std::isfinite(kmh) && kmh >= 0;
}

} // namespace

int NetLink::gtype()
{
    return NetItemType::GLinkType;
}

bool NetLink::isLink()
{
    return true;
}

QList<ILaneObject *> NetLink::laneObjects()
{
    return mInterfaces.ofEach<ILaneObject>(mModel.lanes());
}

// Id 0 means the first incoming connector. With connectors 7 and 9, id 0 gives 7, id 9 gives 9,
// and id 8 gives null, which the lookup hands on as null.
ISection *NetLink::fromSection(long id)
{
    return mInterfaces.of(withIdOrFirst(mModel.fromConnectors(), id));
}

ISection *NetLink::toSection(long id)
{
    return mInterfaces.of(withIdOrFirst(mModel.toConnectors(), id));
}

ILink *NetLink::castToLink()
{
    return this;
}

IConnector *NetLink::castToConnector()
{
    return nullptr;
}

QJsonObject NetLink::otherAttr()
{
    return mModel.otherAttrs();
}

qreal NetLink::width(UnitOfMeasure unit)
{
    return InterfaceUnits::length(mModel.width(), unit);
}

int NetLink::laneCount()
{
    return mModel.laneCount();
}

QString NetLink::linkType()
{
    return mModel.linkType();
}

void NetLink::setLimitSpeed(qreal speed, UnitOfMeasure unit)
{
    const qreal kmh = InterfaceUnits::kmh(speed, unit);
    if (isUsableSpeed(kmh))
        mModel.setSpeedLimit(kmh);
}

void NetLink::setType(QString type)
{
    mModel.setLinkType(type);
}

void NetLink::setMinSpeed(qreal speed, UnitOfMeasure unit)
{
    const qreal kmh = InterfaceUnits::kmh(speed, unit);
    if (isUsableSpeed(kmh))
        mModel.setMinSpeed(kmh);
}

QList<ILane *> NetLink::lanes()
{
    return mInterfaces.ofEach<ILane>(mModel.lanes());
}

QList<IConnector *> NetLink::fromConnectors()
{
    return mInterfaces.ofEach<IConnector>(mModel.fromConnectors());
}

QList<IConnector *> NetLink::toConnectors()
{
    return mInterfaces.ofEach<IConnector>(mModel.toConnectors());
}

QList<QVector3D> NetLink::centerBreakPoint3Ds(UnitOfMeasure unit)
{
    return InterfaceUnits::points3D(mModel.centerLine(), mModel.heights(), unit);
}

// Takes its heights from the same list as the center line, as the right edge does.
QList<QVector3D> NetLink::leftBreakPoint3Ds(UnitOfMeasure unit)
{
    return InterfaceUnits::points3D(mModel.leftEdge(), mModel.heights(), unit);
}

QList<QVector3D> NetLink::rightBreakPoint3Ds(UnitOfMeasure unit)
{
    return InterfaceUnits::points3D(mModel.rightEdge(), mModel.heights(), unit);
}

void NetLink::setLaneTypes(QList<QString> lType)
{
    const QVector<RoadLane *> lanes = mModel.lanes();
    // The shorter list ends the loop: with three lanes and two types, lanes 0 and 1 change and
    // lane 2 keeps its type.
    for (int i = 0; i < lanes.size() && i < lType.size(); ++i)
        lanes[i]->setActionType(lType[i]);
}

void NetLink::setLaneOtherAtrrs(QList<QJsonObject> lAttrs)
{
    const QVector<RoadLane *> lanes = mModel.lanes();
    for (int i = 0; i < lanes.size() && i < lAttrs.size(); ++i)
        lanes[i]->setOtherAttrs(lAttrs[i]);
}

qreal NetLink::distToStartPoint(QPointF p, UnitOfMeasure unit)
{
    return CenterLineQueries::distToStartPoint(mModel.centerLine(), p, unit);
}

bool NetLink::getPointAndIndexByDist(qreal dist, QPointF &outPoint, int &outIndex, UnitOfMeasure unit)
{
    return CenterLineQueries::pointAndIndexByDist(mModel.centerLine(), dist, outPoint, outIndex, unit);
}

bool NetLink::getPointByDist(qreal dist, QPointF &outPoint, UnitOfMeasure unit)
{
    // The query needs somewhere to put the segment index, which this call drops.
    int segment = 0;
    return CenterLineQueries::pointAndIndexByDist(mModel.centerLine(), dist, outPoint, segment, unit);
}

} // namespace TROVA_NET
