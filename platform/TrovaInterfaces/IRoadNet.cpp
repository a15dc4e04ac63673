/*
 * Answers each attribute query with an empty value, so a bare road network can be created and read
 * without a host.
 */
#include "IRoadNet.h"

IRoadNet::IRoadNet() = default;

IRoadNet::~IRoadNet() = default;

long IRoadNet::id()
{
    return 0;
}

QString IRoadNet::netName()
{
    return {};
}

QString IRoadNet::url()
{
    return {};
}

QString IRoadNet::type()
{
    return {};
}

QString IRoadNet::bkgUrl()
{
    return {};
}

QString IRoadNet::explain()
{
    return {};
}

QJsonObject IRoadNet::otherAttrs()
{
    return {};
}

QPointF IRoadNet::centerPoint(UnitOfMeasure)
{
    // This is the point (0, 0) whatever the unit, the same as a real center at the origin.
    return {};
}
