/*
 * Hands records out by value or by pointer, reads ids back through the pointers inside them, and
 * looks names up in Qt's and Shiboken's registries.
 */
#include "ProbeValueHost.h"

#include "ProbeNetworks.h"

#include <ILaneConnector.h>

#include <sbkconverter.h>

#include <QMetaType>

Online::Location ProbeValueHost::hostLocation()
{
    return Online::Location(fixedNetwork().interfaces.laneConnector(1), QPointF(1, 2), 0.5, 3.0, 1, 90.0);
}

Online::SimuConfig *ProbeValueHost::hostSimuConfig()
{
    // The one static record is shared, so what a caller writes through the pointer shows in
    // hostThreadCount.
    static Online::SimuConfig config;
    return &config;
}

int ProbeValueHost::hostThreadCount()
{
    return hostSimuConfig()->threadCount;
}

long ProbeValueHost::laneObjectId(const Online::Location &location)
{
    return location.pLaneObject ? location.pLaneObject->id() : -1;
}

long ProbeValueHost::mainLaneConnectorId(const Online::CrossPoint &crossPoint)
{
    return crossPoint.mpMainLaneConnector ? crossPoint.mpMainLaneConnector->id() : -1;
}

void ProbeValueHost::deleteLaneObject(ILaneObject *laneObject)
{
    // Deleting null does nothing; otherwise the caller's pointer dangles afterwards.
    delete laneObject;
}

bool ProbeValueHost::isMetaType(const QString &name)
{
    return QMetaType::type(name.toUtf8().constData()) != QMetaType::UnknownType;
}

bool ProbeValueHost::hasConverter(const QString &name)
{
    return Shiboken::Conversions::getConverter(name.toUtf8().constData()) != nullptr;
}
