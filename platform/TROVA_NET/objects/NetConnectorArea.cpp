#include "NetConnectorArea.h"

#include "NetLists.h"

#include <QRectF>

namespace TROVA_NET {

NetConnectorArea::NetConnectorArea(qint64 id, RoadNetInterfaces &interfaces)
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
    QRectF bounds;
    for (const RoadConnector *connector : mConnectors)
        bounds |= connector->polygon().boundingRect();
    return InterfaceUnits::point(bounds.center(), unit);
}

QList<IConnector *> NetConnectorArea::allConnector()
{
    return interfacesOf<IConnector>(mInterfaces, mConnectors);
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
