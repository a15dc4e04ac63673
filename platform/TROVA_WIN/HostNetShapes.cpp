// The scripts' network interface: links given in 3-D (the network keeps
// them in the plane: heights are not kept), where lane connectors cross, and
// connector records.

#include "HostNetInterface.h"

#include "HostMainWindow.h"

#include <InterfaceUnits.h>
#include <NetConnector.h>
#include <NetLaneConnector.h>
#include <RoadConnector.h>
#include <RoadGeometry.h>
#include <RoadLaneConnector.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <ILaneConnector.h>

#include <QLineF>

#include <cmath>

namespace Units = TROVA_NET::InterfaceUnits;

namespace {

QList<QPointF> flat(const QList<QVector3D> &points)
{
    QList<QPointF> result;
    result.reserve(points.size());
    for (const QVector3D &point : points)
        result.append(point.toPointF());
    return result;
}

// The first point where the lines cross, with the distance along `line` to
// it and the index of its segment there; false when they do not cross.
bool firstCrossing(const QVector<QPointF> &line, const QVector<QPointF> &other, QPointF *point, qreal *distance,
                   int *segment)
{
    qreal along = 0;
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QLineF piece(line.at(i), line.at(i + 1));
        for (int j = 0; j + 1 < other.size(); ++j) {
            if (piece.intersects(QLineF(other.at(j), other.at(j + 1)), point) == QLineF::BoundedIntersection) {
                *distance = along + QLineF(line.at(i), *point).length();
                *segment = i;
                return true;
            }
        }
        along += piece.length();
    }
    return false;
}

} // namespace

// Whether the link leads into a junction: the connectors from its end, and
// those that share a link end with them, are more than one.
bool HostNetInterface::judgeLinkToCross(long linkId)
{
    const TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadLink *link = net ? net->link(linkId) : nullptr;
    if (!link || link->toConnectors().isEmpty())
        return false;
    for (const QVector<TROVA_NET::RoadConnector *> &group :
         TROVA_NET::RoadNetInterfaces::connectorAreaGroups(net->connectors()))
        if (group.contains(link->toConnectors().first()))
            return group.size() > 1;
    return false;
}

ILink *HostNetInterface::createLink3D(QList<QVector3D> lCenterV3, int laneCount, QString linkName, bool bAddToScene,
                                      UnitOfMeasure unit)
{
    return createLink(flat(lCenterV3), laneCount, linkName, bAddToScene, unit);
}

ILink *HostNetInterface::createLink3DWithLanesWidth(QList<QVector3D> lCenterV3, QList<qreal> lLaneWidth,
                                                    QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    return createLinkWithLanesWidth(flat(lCenterV3), lLaneWidth, linkName, bAddToScene, unit);
}

ILink *HostNetInterface::createLink3DWithLaneWidth(QList<QVector3D> lCenterV3, QList<qreal> lLaneWidth,
                                                   QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    return createLinkWithLaneWidth(flat(lCenterV3), lLaneWidth, linkName, bAddToScene, unit);
}

// The link takes the points as its center line, when they are at least two
// distinct finite points.
void HostNetInterface::updateLink3DWithPoints(ILink *pILink, QList<QVector3D> lV3d, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadLink *link = net && pILink ? net->link(pILink->id()) : nullptr;
    if (!link || interfaces()->link(link->id()) != pILink || lV3d.size() < 2)
        return;
    QVector<QPointF> line;
    for (const QPointF &point : flat(lV3d)) {
        const QPointF metres = Units::metres(point, unit);
        if (!TROVA_NET::RoadGeometry::isFinite(metres) || (!line.isEmpty() && line.last() == metres))
            return;
        line.append(metres);
    }
    link->setCenterLine(line);
    changed();
}

// The lane connectors of the network whose center lines cross the given
// one's, connector by connector in id order, each at the first crossing
// along the given one (in metres). Lane connectors from the same lane or into the same lane part or
// meet there, and do not cross.
QList<Online::CrossPoint> HostNetInterface::crossPoints(ILaneConnector *pLaneConnector)
{
    QList<Online::CrossPoint> result;
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadLaneConnector *main = net && pLaneConnector ? net->laneConnector(pLaneConnector->id()) : nullptr;
    if (!main || interfaces()->laneConnector(main->id()) != pLaneConnector)
        return result;
    const QVector<QPointF> line = main->centerLine();
    for (TROVA_NET::RoadConnector *connector : net->connectors()) {
        for (TROVA_NET::RoadLaneConnector *other : connector->laneConnectors()) {
            if (other == main || other->fromLane() == main->fromLane() || other->toLane() == main->toLane())
                continue;
            Online::CrossPoint crossing;
            if (firstCrossing(line, other->centerLine(), &crossing.mCrossPoint, &crossing.mrDistance,
                              &crossing.mrSegmIndex)) {
                crossing.mpMainLaneConnector = pLaneConnector;
                crossing.mpLaneConnector = interfaces()->of(other);
                result.append(crossing);
            }
        }
    }
    return result;
}

// The connector of the record's id takes its name, speed limit (when above
// 0) and other attributes.
IConnector *HostNetInterface::updateConnector(_Connector connector)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadConnector *model = net ? net->connector(connector.connID) : nullptr;
    if (!model)
        return nullptr;
    model->setName(connector.connName);
    if (std::isfinite(connector.limitSpeed) && connector.limitSpeed > 0)
        model->setSpeedLimit(connector.limitSpeed);
    if (!connector.otherAttrsJson.isEmpty())
        model->setOtherAttrs(connector.otherAttrsJson);
    changed();
    return interfaces()->of(model);
}
