// The scripts' network interface: links given in 3-D (the heights of their
// center line points are kept; lanes share them and lane connectors run
// evenly from one lane's end to the next lane's start), lane connectors
// given their own lines, where lane connectors cross, and connector
// records.

#include "HostNetInterface.h"

#include "HostMainWindow.h"
#include "HostNetReach.h"

#include <InterfaceUnits.h>
#include <NetConnector.h>
#include <NetLaneConnector.h>
#include <RoadConnector.h>
#include <RoadGeometry.h>
#include <RoadLane.h>
#include <RoadLaneConnector.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <ILaneConnector.h>

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace Units = TROVA_NET::InterfaceUnits;

namespace {

constexpr qreal kDefaultShapeLaneWidth = 3.5;

QList<QPointF> flat(const QList<QVector3D> &points)
{
    QList<QPointF> result;
    result.reserve(points.size());
    for (const QVector3D &point : points)
        result.append(point.toPointF());
    return result;
}

QVector<qreal> heightsOf(const QList<QVector3D> &points, UnitOfMeasure unit)
{
    QVector<qreal> heights;
    heights.reserve(points.size());
    for (const QVector3D &point : points)
        heights.append(Units::metres(point.z(), unit));
    return heights;
}

// Heights above or below the ground within the network's reach.
bool heightsReach(const char *call, const QVector<qreal> &heights)
{
    return std::all_of(heights.begin(), heights.end(),
                       [call](qreal z) { return !std::isfinite(z) || HostNetReach::length(call, std::abs(z)); });
}

// The center line in metres with its heights: false, changing nothing,
// unless the points are at least two, finite and each apart from the one
// before.
bool reshape(TROVA_NET::RoadLink *link, const QList<QVector3D> &points, UnitOfMeasure unit)
{
    QVector<QPointF> line;
    for (const QPointF &point : flat(points)) {
        const QPointF metres = Units::metres(point, unit);
        if (!TROVA_NET::RoadGeometry::isFinite(metres) || (!line.isEmpty() && line.last() == metres))
            return false;
        line.append(metres);
    }
    const QVector<qreal> heights = heightsOf(points, unit);
    if (line.size() < 2 || !std::all_of(heights.begin(), heights.end(), [](qreal z) { return std::isfinite(z); })
        || !HostNetReach::points("link", line) || !heightsReach("link", heights))
        return false;
    link->setCenterLine(line);
    return link->setHeights(heights);
}

// A lane's width from its point map: the mean distance in the plane between
// its "left" and "right" points, pair by pair (in the unit given), else 3.5
// metres; no widths at all when a map has edges of unequal counts.
QList<qreal> laneWidthsOf(const QList<QMap<QString, QList<QVector3D>>> &lanes, UnitOfMeasure unit)
{
    QList<qreal> widths;
    for (const QMap<QString, QList<QVector3D>> &lane : lanes) {
        const QList<QVector3D> left = lane.value(QStringLiteral("left"));
        const QList<QVector3D> right = lane.value(QStringLiteral("right"));
        if (left.size() != right.size())
            return {};
        qreal sum = 0;
        for (int i = 0; i < left.size(); ++i)
            sum += QLineF(left.at(i).toPointF(), right.at(i).toPointF()).length();
        widths.append(left.isEmpty() ? Units::length(kDefaultShapeLaneWidth, unit) : sum / left.size());
    }
    return widths;
}

// A lane connector's lines from its point map, in metres; `fault` says why
// the map makes none (a key other than "center", "left" or "right", or
// lines that do not check).
TROVA_NET::RoadLaneConnectorShape shapeOf(const QMap<QString, QList<QVector3D>> &points, UnitOfMeasure unit,
                                          QString *fault)
{
    TROVA_NET::RoadLaneConnectorShape shape;
    for (auto it = points.begin(); it != points.end(); ++it) {
        QVector<QVector3D> *line = it.key() == QLatin1String("center") ? &shape.center
                                   : it.key() == QLatin1String("left") ? &shape.left
                                   : it.key() == QLatin1String("right") ? &shape.right
                                                                        : nullptr;
        if (!line) {
            *fault = QStringLiteral("a lane connector's points are \"center\", \"left\" or \"right\", not \"%1\".")
                         .arg(it.key());
            return {};
        }
        for (const QVector3D &point : it.value()) {
            const QPointF metres = Units::metres(point.toPointF(), unit);
            const qreal height = Units::metres(point.z(), unit);
            if (!HostNetReach::point("lane connector", metres) || !heightsReach("lane connector", {height})) {
                *fault = QStringLiteral("a lane connector's point lies beyond the network's reach.");
                return {};
            }
            line->append(QVector3D(float(metres.x()), float(metres.y()), float(height)));
        }
    }
    shape.check(fault);
    return shape;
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
    return raised(createLink(flat(lCenterV3), laneCount, linkName, bAddToScene, unit), lCenterV3, unit);
}

ILink *HostNetInterface::createLink3DWithLanesWidth(QList<QVector3D> lCenterV3, QList<qreal> lLaneWidth,
                                                    QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    return raised(createLinkWithLanesWidth(flat(lCenterV3), lLaneWidth, linkName, bAddToScene, unit), lCenterV3,
                  unit);
}

ILink *HostNetInterface::createLink3DWithLaneWidth(QList<QVector3D> lCenterV3, QList<qreal> lLaneWidth,
                                                   QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    return raised(createLinkWithLaneWidth(flat(lCenterV3), lLaneWidth, linkName, bAddToScene, unit), lCenterV3,
                  unit);
}

ILink *HostNetInterface::createLink3DWithLanePoints(QList<QVector3D> lCenterLineV3,
                                                    QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                                    QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    return createLink3DWithLanePointsAndAttrs(lCenterLineV3, lanesWithPoints, {}, {}, linkName, bAddToScene, unit);
}

// One lane for each point map; the lane types and attributes, where given,
// go to the lanes in the same order.
ILink *HostNetInterface::createLink3DWithLanePointsAndAttrs(QList<QVector3D> lCenterLineV3,
                                                            QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                                            QList<QString> lLaneType, QList<QJsonObject> lAttr,
                                                            QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    const QList<qreal> widths = laneWidthsOf(lanesWithPoints, unit);
    if (widths.size() != lanesWithPoints.size() || lLaneType.size() > widths.size() || lAttr.size() > widths.size())
        return nullptr;
    ILink *made = raised(createLinkWithLanesWidth(flat(lCenterLineV3), widths, linkName, bAddToScene, unit),
                         lCenterLineV3, unit);
    if (made) {
        made->setLaneTypes(lLaneType);
        made->setLaneOtherAtrrs(lAttr);
    }
    return made;
}

// One height for each point of the link's center line; otherwise nothing
// changes.
void HostNetInterface::updateLinkV3z(ILink *pILink, QList<qreal> lV3z, UnitOfMeasure unit)
{
    TROVA_NET::RoadLink *link = heldLink(pILink);
    QVector<qreal> heights;
    for (qreal z : lV3z)
        heights.append(Units::metres(z, unit));
    if (link && heightsReach("updateLinkV3z", heights) && link->setHeights(heights))
        changed();
}

// The link takes the points as its center line with their heights, when
// they are at least two distinct finite points.
void HostNetInterface::updateLink3DWithPoints(ILink *pILink, QList<QVector3D> lV3d, UnitOfMeasure unit)
{
    TROVA_NET::RoadLink *link = heldLink(pILink);
    if (link && reshape(link, lV3d, unit))
        changed();
}

// As updateLink3DWithPoints, with one point map for each of its lanes,
// whose widths the maps give; nothing changes when a map is missing or
// gives no width.
void HostNetInterface::updateLinkAndLane3DWithPoints(ILink *pILink, QList<QVector3D> lCenterLineV3,
                                                     QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                                     UnitOfMeasure unit)
{
    TROVA_NET::RoadLink *link = heldLink(pILink);
    const QList<qreal> widths = laneWidthsOf(lanesWithPoints, unit);
    if (!link || widths.size() != link->laneCount() || widths.size() != lanesWithPoints.size()
        || !reshape(link, lCenterLineV3, unit))
        return;
    for (int lane = 0; lane < widths.size(); ++lane)
        link->lanes().at(lane)->setWidth(Units::metres(widths.at(lane), unit));
    changed();
}

// As createConnector: the lane connectors run from their lanes' ends, at
// their heights, so the points given only have to be one list per pair.
// One point map for each pair of lanes: its lane connector keeps the
// "center", "left" and "right" lines given (with their heights); an empty
// map leaves it between its lanes' ends. Any map that does not make a
// shape refuses the whole connector.
IConnector *HostNetInterface::createConnector3DWithPoints(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                                          QList<int> lToLaneNumber,
                                                          QList<QMap<QString, QList<QVector3D>>> laneConnectorWithPoints,
                                                          QString connName, bool bAddToScene, UnitOfMeasure unit)
{
    if (laneConnectorWithPoints.size() != lFromLaneNumber.size())
        return nullptr;
    QVector<TROVA_NET::RoadLaneConnectorShape> shapes;
    for (const QMap<QString, QList<QVector3D>> &points : laneConnectorWithPoints) {
        QString fault;
        shapes.append(shapeOf(points, unit, &fault));
        if (!fault.isEmpty()) {
            qWarning("TROVA_WIN: connector from link %ld to link %ld not made: %s", fromLinkId, toLinkId,
                     qUtf8Printable(fault));
            return nullptr;
        }
    }
    IConnector *made = createConnector(fromLinkId, toLinkId, lFromLaneNumber, lToLaneNumber, connName, bAddToScene);
    TROVA_NET::RoadConnector *connector = made ? network()->connector(made->id()) : nullptr;
    for (int i = 0; connector && i < shapes.size(); ++i) {
        const qint64 fromLaneId = connector->fromLink()->lanes().at(lFromLaneNumber.at(i))->id();
        const qint64 toLaneId = connector->toLink()->lanes().at(lToLaneNumber.at(i))->id();
        for (TROVA_NET::RoadLaneConnector *laneConnector : connector->laneConnectors())
            if (laneConnector->fromLane()->id() == fromLaneId && laneConnector->toLane()->id() == toLaneId
                && !shapes.at(i).isEmpty())
                laneConnector->setShape(shapes.at(i));
    }
    return made;
}

TROVA_NET::RoadLink *HostNetInterface::heldLink(ILink *link) const
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadLink *model = net && link ? net->link(link->id()) : nullptr;
    return model && interfaces()->link(model->id()) == link ? model : nullptr;
}

// The link made, given the heights of the points; null for none.
ILink *HostNetInterface::raised(ILink *link, const QList<QVector3D> &points, UnitOfMeasure unit)
{
    TROVA_NET::RoadLink *model = heldLink(link);
    const QVector<qreal> heights = heightsOf(points, unit);
    if (model && (!heightsReach("link", heights) || !model->setHeights(heights))) {
        network()->removeLink(model->id());
        return nullptr;
    }
    return link;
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
