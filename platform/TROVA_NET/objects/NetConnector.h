#pragma once

#include "NetSection.h"
#include "RoadConnector.h"

#include <IConnector.h>

namespace TROVA_NET {

// A connector of the network as the host API's IConnector.
class NetConnector : public NetSection<IConnector, RoadConnector>
{
public:
    using NetSection::NetSection;

    int gtype() override;
    bool isLink() override;
    QList<ILaneObject *> laneObjects() override;
    // Its from-link and to-link (id 0, or theirs).
    ISection *fromSection(long id) override;
    ISection *toSection(long id) override;
    ILink *castToLink() override;
    IConnector *castToConnector() override;

    ILink *fromLink() override;
    ILink *toLink() override;
    QList<ILaneConnector *> laneConnectors() override;
    // Lane connector by lane connector, as far as both go.
    void setLaneConnectorOtherAtrrs(QList<QJsonObject> lAttrs) override;
};

} // namespace TROVA_NET
