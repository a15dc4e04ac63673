/*
 * Keeps a stack of open networks, and the accessors read from the one on top through its
 * interfaces object. Opening pushes a network and closing pops the latest, which makes the
 * previous one current again. When the stack is empty, the first access builds a crossroads sample
 * and leaves it open, so even a plain query can create a network. A separate fixed network lives
 * outside the stack.
 */
#include "ProbeNetwork.h"

#include "ProbeNetworks.h"

#include <RoadNetFile.h>
#include <RoadNetSamples.h>

#include <IBusLine.h>
#include <IBusStation.h>
#include <IConnector.h>
#include <IDecisionPoint.h>
#include <IDispatchPoint.h>
#include <IGuidArrow.h>
#include <IJunction.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <IReduceSpeedArea.h>

#include <deque>

namespace {

// A deque, because adding or removing at the end leaves references to the other elements valid; a
// vector could move the networks as it grows and break the pointers handed out from them.
std::deque<ProbeOpenNetwork> &networks()
{
    static std::deque<ProbeOpenNetwork> opened;
    return opened;
}

TROVA_NET::RoadNetInterfaces &interfaces()
{
    return openNetwork().interfaces;
}

// Returns its argument so that the build can be used inside an expression, as the conditional and
// the static initializer below do.
ProbeOpenNetwork &crossroads(ProbeOpenNetwork &network)
{
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), network.net);
    return network;
}

} // namespace

ProbeOpenNetwork &openNewNetwork()
{
    return networks().emplace_back();
}

// The crossroads built for an empty stack is pushed onto it, so the next call finds the same
// network instead of building another.
ProbeOpenNetwork &openNetwork()
{
    return networks().empty() ? crossroads(openNewNetwork()) : networks().back();
}

// Destroys the latest network, so references into it must no longer be used. Does nothing when
// none is open.
void closeOpenNetwork()
{
    if (!networks().empty())
        networks().pop_back();
}

ProbeOpenNetwork &fixedNetwork()
{
    static ProbeOpenNetwork fixed;
    // The second static exists for its initializer, which runs the build exactly once, on the
    // first call. It must follow the network it fills.
    static ProbeOpenNetwork &built = crossroads(fixed);
    return built;
}

QString ProbeNetwork::open(const QString &path)
{
    // Loads into a local first, so a file that fails to load pushes nothing and the current
    // network stays current.
    TROVA_NET::RoadNet loaded;
    QString error;
    if (!TROVA_NET::RoadNetFile::load(path, loaded, &error))
        return error;
    openNewNetwork().net = std::move(loaded);
    return {};
}

bool ProbeNetwork::openSample(const QString &kind)
{
    // The network is pushed before it is built, so it becomes the current one whatever the build
    // returns.
    return TROVA_NET::RoadNetSamples::build(kind, openNewNetwork().net);
}

QString ProbeNetwork::save(const QString &path)
{
    QString error;
    // The outcome is reported through the error text alone. With no network open, a new crossroads
    // is what gets saved.
    TROVA_NET::RoadNetFile::save(openNetwork().net, path, &error);
    return error;
}

IRoadNet *ProbeNetwork::attributes()
{
    return interfaces().attributes();
}

QList<ILink *> ProbeNetwork::links()
{
    return interfaces().links();
}

QList<IConnector *> ProbeNetwork::connectors()
{
    return interfaces().connectors();
}

QList<IRouting *> ProbeNetwork::routings()
{
    return interfaces().routings();
}

QList<IConnectorArea *> ProbeNetwork::connectorAreas()
{
    return interfaces().connectorAreas();
}

QList<IJunction *> ProbeNetwork::junctions()
{
    return interfaces().junctions();
}

IJunction *ProbeNetwork::junction(long id)
{
    return interfaces().junction(id);
}

ILink *ProbeNetwork::link(long id)
{
    return interfaces().link(id);
}

IConnector *ProbeNetwork::connector(long id)
{
    return interfaces().connector(id);
}

ILane *ProbeNetwork::lane(long id)
{
    return interfaces().lane(id);
}

ILaneConnector *ProbeNetwork::laneConnector(long id)
{
    return interfaces().laneConnector(id);
}

ISection *ProbeNetwork::linkAsSection(long id)
{
    // The implicit conversion to the base type needs the full ILink definition, hence the include;
    // a null link stays null.
    return interfaces().link(id);
}

ISection *ProbeNetwork::connectorAsSection(long id)
{
    return interfaces().connector(id);
}

ILaneObject *ProbeNetwork::laneAsLaneObject(long id)
{
    return interfaces().lane(id);
}

ILaneObject *ProbeNetwork::laneConnectorAsLaneObject(long id)
{
    return interfaces().laneConnector(id);
}

// Reuses the decision point on the first link or adds one, then hands the routing out through the
// interfaces by its id. For links 3 and 5 with ratio 0.4, it looks for a point on link 3, adds one
// there at distance 0 if there is none, and attaches a routing over 3 and 5 to it. Null when the
// network does not add the routing.
IRouting *ProbeNetwork::addRouting(const QList<long> &linkIds, double ratio)
{
    TROVA_NET::RoadNet &net = openNetwork().net;
    qint64 pointId = 0;
    for (const TROVA_NET::RoadDecisionPoint &point : net.decisionPoints()) {
        // value(0) gives 0 for an empty list instead of reading out of range. There is no break,
        // so of several points on the link the last one is taken.
        if (point.linkId == linkIds.value(0))
            pointId = point.id;
    }
    // An id of 0 stands for no point found, and remains if adding one fails as well.
    if (!pointId) {
        const TROVA_NET::RoadDecisionPoint *point = net.addDecisionPoint({0, QString(), linkIds.value(0), 0});
        pointId = point ? point->id : 0;
    }
    TROVA_NET::RoadRouting routing;
    routing.decisionPointId = pointId;
    routing.ratio = ratio;
    for (long id : linkIds)
        routing.linkIds.append(id);
    const TROVA_NET::RoadRouting *added = net.addRouting(routing);
    return added ? interfaces().routing(added->id) : nullptr;
}

void ProbeNetwork::addFacilities()
{
    // Adds to whichever network is current, so a test has to open its own network before this
    // call, not after it.
    TROVA_NET::RoadNetSamples::addFacilities(openNetwork().net);
}

QList<IBusLine *> ProbeNetwork::busLines()
{
    return interfaces().busLines();
}

QList<IBusStation *> ProbeNetwork::busStations()
{
    return interfaces().busStations();
}

QList<IDecisionPoint *> ProbeNetwork::decisionPoints()
{
    return interfaces().decisionPoints();
}

QList<IDispatchPoint *> ProbeNetwork::dispatchPoints()
{
    return interfaces().dispatchPoints();
}

QList<IGuidArrow *> ProbeNetwork::guideArrows()
{
    return interfaces().guideArrows();
}

QList<IReduceSpeedArea *> ProbeNetwork::reduceSpeedAreas()
{
    return interfaces().reduceSpeedAreas();
}

IBusLine *ProbeNetwork::busLine(long id)
{
    return interfaces().busLine(id);
}

IBusStation *ProbeNetwork::busStation(long id)
{
    return interfaces().busStation(id);
}

IDecisionPoint *ProbeNetwork::decisionPoint(long id)
{
    return interfaces().decisionPoint(id);
}

IDispatchPoint *ProbeNetwork::dispatchPoint(long id)
{
    return interfaces().dispatchPoint(id);
}

IGuidArrow *ProbeNetwork::guideArrow(long id)
{
    return interfaces().guideArrow(id);
}

IReduceSpeedArea *ProbeNetwork::reduceSpeedArea(long id)
{
    return interfaces().reduceSpeedArea(id);
}
