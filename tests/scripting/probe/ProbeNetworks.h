#pragma once

#include <RoadNet.h>
#include <RoadNetInterfaces.h>

// The networks the probe opens, each with its interface objects; kept until
// the process ends.
struct ProbeOpenNetwork
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetInterfaces interfaces{net};
};

// The network opened last; a crossroads sample until a test opens another.
ProbeOpenNetwork &openNetwork();
// Makes a new network the open one.
ProbeOpenNetwork &openNewNetwork();
// Closes the open network: its objects retire, and the one opened before
// is the open one again.
void closeOpenNetwork();
// A crossroads sample that no test replaces.
ProbeOpenNetwork &fixedNetwork();
