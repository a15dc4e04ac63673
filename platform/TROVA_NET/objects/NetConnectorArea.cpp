/*
 * Answers for a group of connectors last given by setConnectors(), which it points to but does not
 * own.
 */
#include "NetConnectorArea.h"

#include "InterfaceUnits.h"
#include "NetObjectLookup.h"
#include "RoadConnector.h"

#include <QRectF>

namespace TROVA_NET {

NetConnectorArea::NetConnectorArea(qint64 id, NetObjectLookup &interfaces)
    : mId(id)
    , mInterfaces(interfaces)
{
}

long NetConnectorArea::id()
{
    return long(mId);
}

QPointF NetConnectorArea::centerPoint(UnitOfMeasure unit)
{
    // Uniting a null rectangle with another gives the other, so this start does not pull the
    // center towards the origin.
    QRectF bounds;
    for (const RoadConnector *connector : mConnectors)
        bounds |= connector->polygon().boundingRect();
    return InterfaceUnits::point(bounds.center(), unit);
}

QList<IConnector *> NetConnectorArea::allConnector()
{
    return mInterfaces.ofEach<IConnector>(mConnectors);
}

int NetConnectorArea::workerKey()
{
    return mWorkerKey;
}

void NetConnectorArea::setWorkerKey(int key)
{
    mWorkerKey = key;
}

} // namespace TROVA_NET
