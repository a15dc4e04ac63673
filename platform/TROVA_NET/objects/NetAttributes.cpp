/*
 * Answers from the network model it refers to, apart from the fixed id and the empty description,
 * and keeps no copy, so the model must outlive it. Only the center point is converted, to the
 * caller's unit.
 */
#include "NetAttributes.h"

#include "InterfaceUnits.h"
#include "RoadNet.h"

namespace TROVA_NET {

NetAttributes::NetAttributes(RoadNet &net)
    : mNet(net)
{
}

// The file keeps one network, with the id 1.
long NetAttributes::id()
{
    return 1;
}

QString NetAttributes::netName()
{
    return mNet.name();
}

QString NetAttributes::url()
{
    return mNet.filePath();
}

QString NetAttributes::type()
{
    return mNet.sourceType();
}

QString NetAttributes::bkgUrl()
{
    return mNet.backgroundUrl();
}

QString NetAttributes::explain()
{
    return {};
}

QJsonObject NetAttributes::otherAttrs()
{
    return mNet.otherAttrs();
}

QPointF NetAttributes::centerPoint(UnitOfMeasure unit)
{
    return InterfaceUnits::point(mNet.centerPoint(), unit);
}

} // namespace TROVA_NET
