#pragma once

#include "RoadNet.h"
#include "RoadPedestrianNet.h"

// The plaza sample's pedestrian flow (on its one path) at `perHour` an
// hour, or none for 0: the pedestrian network is made again without it.
inline void setPlazaFlow(TROVA_NET::RoadNet &net, qreal perHour)
{
    using namespace TROVA_NET;
    const RoadPedestrianNet &old = net.pedestrians();
    RoadPedestrianNet rebuilt;
    for (const RoadPedestrianLayer &layer : old.layers())
        rebuilt.addLayer(layer);
    for (const RoadPedestrianRegion &region : old.regions())
        rebuilt.addRegion(region);
    for (const RoadPedestrianPath &path : old.paths())
        rebuilt.addPath(path);
    for (const RoadPedestrianType &type : old.types())
        rebuilt.addType(type);
    for (const RoadPedestrianComposition &composition : old.compositions())
        rebuilt.addComposition(composition);
    RoadPedestrianFlow flow = old.flows().first();
    flow.pedestriansPerHour = perHour;
    if (perHour > 0)
        rebuilt.addFlow(flow);
    net.pedestrians() = rebuilt;
}
