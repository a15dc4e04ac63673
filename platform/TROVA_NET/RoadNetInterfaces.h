#pragma once

#include "TrovaNetGlobal.h"

#include <QList>
#include <QtGlobal>

#include <map>
#include <memory>
#include <unordered_map>

class IConnector;
class IConnectorArea;
class ILane;
class ILaneConnector;
class ILink;
class IRoadNet;
class IRouting;

namespace TROVA_NET {

class NetAttributes;
class NetConnector;
class NetConnectorArea;
class NetLane;
class NetLaneConnector;
class NetLink;
class NetRouting;
class RoadConnector;
class RoadLane;
class RoadLaneConnector;
class RoadLink;
class RoadNet;

// The network's objects as the host API's interface objects (ILink,
// IConnector, ILane …), for scripts and plug-ins: each answers from the
// model, and its setters change the model. One interface object stands for
// one model object for as long as this lives; it owns them all, so it must
// not outlive the network, and a network whose content is replaced (moved
// into) needs a new one.
//
// Connector areas are worked out from the connectors: an area holds the
// connectors that leave the same link or enter the same link, and those that
// share a link end with them in turn (a junction). Its id is the smallest
// id among its connectors.
class TROVA_NET_EXPORT RoadNetInterfaces
{
public:
    explicit RoadNetInterfaces(RoadNet &net);
    ~RoadNetInterfaces();
    RoadNetInterfaces(const RoadNetInterfaces &) = delete;
    RoadNetInterfaces &operator=(const RoadNetInterfaces &) = delete;

    RoadNet &net() const { return mNet; }

    IRoadNet *attributes();
    // In id order, as the network keeps them.
    QList<ILink *> links();
    QList<IConnector *> connectors();
    QList<IRouting *> routings();
    // In the order of their ids.
    QList<IConnectorArea *> connectorAreas();

    // Null when there is no such object.
    ILink *link(qint64 id);
    IConnector *connector(qint64 id);
    ILane *lane(qint64 id);
    ILaneConnector *laneConnector(qint64 id);
    IRouting *routing(qint64 id);

    // The interface object of a model object; null for null.
    NetLink *of(RoadLink *link);
    NetConnector *of(RoadConnector *connector);
    NetLane *of(RoadLane *lane);
    NetLaneConnector *of(RoadLaneConnector *laneConnector);

private:
    template <typename Net, typename Model>
    Net *made(std::unordered_map<const Model *, std::unique_ptr<Net>> &made, Model *model);

    RoadNet &mNet;
    std::unique_ptr<NetAttributes> mAttributes;
    std::unordered_map<const RoadLink *, std::unique_ptr<NetLink>> mLinks;
    std::unordered_map<const RoadConnector *, std::unique_ptr<NetConnector>> mConnectors;
    std::unordered_map<const RoadLane *, std::unique_ptr<NetLane>> mLanes;
    std::unordered_map<const RoadLaneConnector *, std::unique_ptr<NetLaneConnector>> mLaneConnectors;
    std::map<qint64, std::unique_ptr<NetRouting>> mRoutings;
    // By id: an area keeps its object while it has the same id.
    std::map<qint64, std::unique_ptr<NetConnectorArea>> mConnectorAreas;
};

} // namespace TROVA_NET
