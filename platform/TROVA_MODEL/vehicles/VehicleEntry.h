#pragma once

#include "Random.h"
#include "SimulationNetwork.h"

namespace TROVA_MODEL {

// A vehicle about to enter: its type, its speed factor, the connector it
// heads for (-1: it plans its way once it is on a link), and what sends it:
// the bus line it serves, the dispatch point (-1: none).
struct Arrival
{
    int type;
    double speedFactor;
    int nextConnector;
    int busLine = -1;
    int dispatchPoint = -1;
};

// How the vehicles that a flow or a dispatch time sends enter the network:
// the slot of the vehicle that entered, -1 when there is no room for it yet.
class VehicleEntry
{
public:
    // At the start of the flow's link or dispatch point.
    virtual int enter(int flow, const Arrival &arrival) = 0;
    // At the start of one path (a dispatch point's lane or lane connector).
    virtual int enterPath(int path, const Arrival &arrival) = 0;

protected:
    ~VehicleEntry() = default;
};

// A connector leaving the link, each as likely as the others; -1 at an exit.
inline int pickConnector(const SimulationNetwork &network, Random &random, int link)
{
    const SimulationNetwork::Link &l = network.links[size_t(link)];
    const int count = l.connectorEnd - l.connectorBegin;
    return count > 0 ? network.linkConnectors[size_t(l.connectorBegin + random.below(count))] : -1;
}

} // namespace TROVA_MODEL
