#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QList>

class IPedestrianPathPoint;

// A route of the pedestrian network from a start point through middle
// points to an end point; local paths stay within one area.
class TROVAINTERFACES_EXPORT IPedestrianPath
{
public:
    IPedestrianPath();
    virtual ~IPedestrianPath();

    virtual long getId() = 0;
    virtual IPedestrianPathPoint *getPathStartPoint() = 0;
    virtual IPedestrianPathPoint *getPathEndPoint() = 0;
    virtual QList<IPedestrianPathPoint *> getPathMiddlePoints() = 0;
    virtual bool isLocalPath() = 0;
};
