#pragma once

#include <IConnectorArea.h>

#include <QVector>
#include <QtGlobal>

namespace TROVA_NET {

class RoadConnector;
class NetObjectLookup;

// A connector area (see RoadNetInterfaces) as the host API's
// IConnectorArea. Its center is that of the rectangle around its
// connectors' outlines; its worker key belongs to a distributed run.
class NetConnectorArea : public IConnectorArea
{
public:
    NetConnectorArea(qint64 id, NetObjectLookup &interfaces);

    // Its connectors, in id order; the first has the area's id.
    void setConnectors(const QVector<RoadConnector *> &connectors) { mConnectors = connectors; }

    long id() override;
    QPointF centerPoint(UnitOfMeasure unit) override;
    QList<IConnector *> allConnector() override;
    int workerKey() override;
    void setWorkerKey(int key) override;

private:
    qint64 mId;
    NetObjectLookup &mInterfaces;
    QVector<RoadConnector *> mConnectors;
    int mWorkerKey = 0;
};

} // namespace TROVA_NET
