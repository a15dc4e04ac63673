#pragma once

#include <QList>

class IParkingDecisionPoint;
class IParkingRegion;
class IParkingRouting;
class ITollDecisionPoint;
class ITollLane;
class ITollRouting;

// The open reference network's toll stations and car parks as the host
// hands them out.
class ProbeTollParking
{
public:
    // Place the sample toll station or car park (as trova-sample-net
    // --toll and --car-park do); the number of toll lanes or regions.
    static int addTollStation();
    static int addCarPark();

    static QList<ITollLane *> tollLanes();
    static QList<ITollDecisionPoint *> tollDecisionPoints();
    static QList<ITollRouting *> tollRoutings();
    static QList<IParkingRegion *> parkingRegions();
    static QList<IParkingDecisionPoint *> parkingDecisionPoints();
    static QList<IParkingRouting *> parkingRoutings();
    // The parking regions of the network of the probe's last run
    // (ProbeSimulation), whose stalls answer from that run.
    static QList<IParkingRegion *> runParkingRegions();
};
