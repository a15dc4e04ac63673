#include "ProbeValueHost.h"

#include <sbkconverter.h>

#include <QMetaType>

namespace {

// A lane connector of the host's own network, unknown to the binding.
class HostLaneConnector : public ILaneConnector
{
public:
    int gtype() override { return 0; }
    bool isLane() override { return false; }
    long id() override { return 31; }
};

} // namespace

Online::Location ProbeValueHost::hostLocation()
{
    static HostLaneConnector connector;
    return Online::Location(&connector, QPointF(1, 2), 0.5, 3.0, 1, 90.0);
}

Online::SimuConfig *ProbeValueHost::hostSimuConfig()
{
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
