#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QPointF>

class IConnector;

// An area of the road network where connectors meet, such as a junction.
// The host's network owns every area; the interface is abstract.
class TROVAINTERFACES_EXPORT IConnectorArea
{
public:
    IConnectorArea();
    virtual ~IConnectorArea();

    virtual long id() = 0;
    virtual QPointF centerPoint(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<IConnector *> allConnector() = 0;
    // The key of the worker that simulates the area in a distributed run.
    virtual int workerKey() = 0;
    virtual void setWorkerKey(int key) = 0;
};
