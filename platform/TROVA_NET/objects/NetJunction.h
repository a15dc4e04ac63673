#pragma once

#include <IJunction.h>

#include <QVector>
#include <QtGlobal>

namespace TROVA_NET {

class RoadConnector;
class NetObjectLookup;

// A junction of the network as the host API's IJunction: the connectors of
// one connector area (see RoadNetInterfaces), the links they join, and one
// turning for each connector. Its id is the area's. The network file keeps
// no junction records, so a name given by a script lasts as long as the
// object; until then the junction is called after its id.
class NetJunction : public IJunction
{
public:
    NetJunction(qint64 id, NetObjectLookup &interfaces);

    // Its connectors, in id order; the first has the junction's id.
    void setConnectors(const QVector<RoadConnector *> &connectors) { mConnectors = connectors; }

    long getId() override;
    QString name() override;
    void setName(QString strName) override;
    // The links that enter it, then those that leave it, each once in id
    // order.
    QList<ILink *> getJunctionLinks() override;
    QList<IConnector *> getJunctionConnectors() override;
    // In connector order, numbered from 1; a turning's id is its
    // connector's.
    QList<Online::Junction::TurnningBaseInfo> getAllTurningInfo() override;
    // A default record for an id that is no turning of this junction.
    Online::Junction::TurnningBaseInfo getTurningInfo(long turningId) override;

private:
    Online::Junction::TurnningBaseInfo turning(int index);

    qint64 mId;
    NetObjectLookup &mInterfaces;
    QVector<RoadConnector *> mConnectors;
};

// The compass point a vehicle comes from when it drives along `heading`
// (scene frame, y downwards): "west" for a heading to the east.
QString approachDirection(const QPointF &heading);
// "straight", "left", "right" or "u-turn" for a drive that turns from
// heading `in` to heading `out`.
QString turnType(const QPointF &in, const QPointF &out);

} // namespace TROVA_NET
