// The scripts' network interface: the grid and location queries, links,
// lanes and connectors.

#include "HostNetInterface.h"

#include "HostMainWindow.h"
#include "HostNetLookups.h"
#include "HostNetReach.h"

#include <InterfaceUnits.h>
#include <NetConnector.h>
#include <NetGrid.h>
#include <NetLaneConnector.h>
#include <NetLink.h>
#include <RoadConnector.h>
#include <RoadGeometry.h>
#include <RoadLane.h>
#include <RoadLaneConnector.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <IConnector.h>
#include <IConnectorArea.h>
#include <ILink.h>

#include <QHash>
#include <QSet>

#include <cmath>

namespace Units = TROVA_NET::InterfaceUnits;
using HostNetLookups::idsOf;

namespace {

// In metres. createLink turns it into the caller's unit before handing it on, because makeLink
// reads its widths in that unit.
constexpr qreal kDefaultLaneWidth = 3.5;

// The points in metres; empty when one is no number.
QVector<QPointF> metresOf(const QList<QPointF> &points, UnitOfMeasure unit)
{
    QVector<QPointF> line;
    line.reserve(points.size());
    for (QPointF point : points) {
        // One bad point empties the whole line instead of being skipped, so the shape is never
        // silently altered. The callers then refuse it, because isUsableLine wants at least two
        // points.
        if (!TROVA_NET::RoadGeometry::isFinite(point))
            return {};
        line.append(Units::metres(point, unit));
    }
    return line;
}

// At least two points, none the same as the one before it.
bool isUsableLine(const QVector<QPointF> &line)
{
    if (line.size() < 2)
        return false;
    // Only neighbours are compared, so a line may return to an earlier point: A, B, A passes,
    // while A, A, B does not.
    for (int i = 1; i < line.size(); ++i)
        if (line.at(i) == line.at(i - 1))
            return false;
    return true;
}


// Works on its own copy of the list. The point and both distances have to be converted together,
// or a location would mix metres with the caller's unit.
QList<Online::Location> inUnit(QList<Online::Location> places, UnitOfMeasure unit)
{
    for (Online::Location &place : places) {
        place.point = Units::point(place.point, unit);
        place.leastDist = Units::length(place.leastDist, unit);
        place.distToStart = Units::length(place.distToStart, unit);
    }
    return places;
}

} // namespace

// Builds the grid on first use and keeps it until the interfaces object is another one or the grid
// is marked stale. mGrid owns the result and a rebuild destroys the old grid, so the queries here
// fetch the pointer afresh each time and do not store it.
TROVA_NET::NetGrid *HostNetInterface::grid()
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects)
        return nullptr;
    if (!mGrid || mGridInterfaces != objects || mGridStale) {
        mGrid = std::make_unique<TROVA_NET::NetGrid>(*objects);
        mGrid->build(mGridWidth);
        mGridInterfaces = objects;
        mGridStale = false;
    }
    return mGrid.get();
}

void HostNetInterface::buildNetGrid(qreal width, UnitOfMeasure unit)
{
    const qreal metres = Units::metres(width, unit);
    // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false. A
    // refused width leaves the present width and grid in use.
    if (!(metres > 0) || !HostNetReach::length("buildNetGrid", metres))
        return;
    mGridWidth = metres;
    // grid() does not compare widths, so without this flag an existing grid would keep its old
    // cells. If there are no interfaces yet, the width and the flag stay set and a later call to
    // grid() builds from them.
    mGridStale = true;
    grid();
}

// The findSectionOn functions all come through here and differ only in the cell count. Without a
// network the answer is an empty list.
QList<ISection *> HostNetInterface::sectionsAround(QPointF point, int cellCount, UnitOfMeasure unit)
{
    TROVA_NET::NetGrid *cells = grid();
    return cells ? cells->sectionsAround(Units::metres(point, unit), cellCount) : QList<ISection *>();
}

QList<ISection *> HostNetInterface::findSectionOn1Cell(QPointF point, UnitOfMeasure unit)
{
    return sectionsAround(point, 1, unit);
}

QList<ISection *> HostNetInterface::findSectionOn4Cell(QPointF point, UnitOfMeasure unit)
{
    return sectionsAround(point, 4, unit);
}

QList<ISection *> HostNetInterface::findSectionOn9Cell(QPointF point, UnitOfMeasure unit)
{
    return sectionsAround(point, 9, unit);
}

QList<Online::Location> HostNetInterface::locateOnSections(QPointF point, QList<ISection *> lSection,
                                                           qreal referDistance, UnitOfMeasure unit)
{
    // Fetched before anything is converted, since this call may also rebuild the grid. The query
    // itself runs in metres, and inUnit turns the answer back into the caller's unit.
    TROVA_NET::NetGrid *cells = grid();
    if (!cells)
        return {};
    const QPointF metres = Units::metres(point, unit);
    return inUnit(cells->locate(metres, lSection, Units::metres(referDistance, unit)), unit);
}

// One cell and fewer: the point's cell; up to four: four cells; more: nine.
QList<Online::Location> HostNetInterface::locateOnCrid(QPointF point, int cellCount, UnitOfMeasure unit)
{
    TROVA_NET::NetGrid *cells = grid();
    if (!cells)
        return {};
    const QPointF metres = Units::metres(point, unit);
    const int around = cellCount <= 1 ? 1 : cellCount <= 4 ? 4 : 9;
    return inUnit(cells->locateAround(metres, around), unit);
}

// The links in id order, then the connectors in id order.
QList<ISection *> HostNetInterface::sections()
{
    QList<ISection *> result;
    for (ILink *link : links())
        result.append(link);
    for (IConnector *connector : connectors())
        result.append(connector);
    return result;
}

QList<long> HostNetInterface::linkIds()
{
    return idsOf(links());
}

int HostNetInterface::linkCount()
{
    const TROVA_NET::RoadNet *net = network();
    return net ? net->linkCount() : 0;
}

QList<ILink *> HostNetInterface::links()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.links(); });
}

ILink *HostNetInterface::findLink(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.link(id); });
}

ILane *HostNetInterface::findLane(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.lane(id); });
}

QList<QPointF> HostNetInterface::laneCenterPoints(long laneId, UnitOfMeasure unit)
{
    const TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadLane *lane = net ? net->lane(laneId) : nullptr;
    return lane ? Units::points(lane->centerLine(), unit) : QList<QPointF>();
}

QList<QPointF> HostNetInterface::linkCenterPoints(long linkId, UnitOfMeasure unit)
{
    const TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadLink *link = net ? net->link(linkId) : nullptr;
    return link ? Units::points(link->centerLine(), unit) : QList<QPointF>();
}

// The first link of that name, else the first connector; 0 for none.
long HostNetInterface::getIDByItemName(QString name)
{
    const TROVA_NET::RoadNet *net = network();
    // An empty name is turned away first, because it would otherwise match the first item that has
    // no name.
    if (!net || name.isEmpty())
        return 0;
    for (const TROVA_NET::RoadLink *link : net->links())
        if (link->name() == name)
            return long(link->id());
    for (const TROVA_NET::RoadConnector *connector : net->connectors())
        if (connector->name() == name)
            return long(connector->id());
    return 0;
}

// Refused whole (null) for a center line of fewer than two distinct points
// or beyond the network's reach, and for a lane width that is no number or
// not above 0.
ILink *HostNetInterface::makeLink(const QList<QPointF> &centerPoints, const QList<qreal> &laneWidths,
                                  const QString &name, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    const QVector<QPointF> line = metresOf(centerPoints, unit);
    // Every check on the line and the widths comes before addLink, so a refusal leaves no
    // half-made link in the network. A point that is no number has already emptied the line and is
    // caught by isUsableLine.
    if (!net || !isUsableLine(line) || laneWidths.isEmpty() || !HostNetReach::points("link", line))
        return nullptr;
    // The negated comparison catches NaN as well as 0 and negative widths. Only a width above 0
    // goes on to the reach check, which logs its refusal.
    for (qreal width : laneWidths)
        if (!(Units::metres(width, unit) > 0) || !HostNetReach::length("link", Units::metres(width, unit)))
            return nullptr;
    TROVA_NET::RoadLink *link = net->addLink(line);
    if (!link)
        return nullptr;
    link->setName(name);
    // Lanes are added in the order of the list, one for each width.
    for (qreal width : laneWidths)
        net->addLane(link->id(), Units::metres(width, unit));
    // Called once the link has its name and lanes, so whatever follows from it meets the finished
    // link. The return below counts on interfaces() being there whenever network() is.
    changed();
    return interfaces()->of(link);
}

ILink *HostNetInterface::createLink(QList<QPointF> lCenterPoint, int laneCount, QString linkName, bool,
                                    UnitOfMeasure unit)
{
    // The bound also limits the list built below: 1 to 100 lanes are accepted, while 0 and 101
    // give null.
    if (laneCount < 1 || laneCount > 100)
        return nullptr;
    // makeLink converts widths from the caller's unit to metres, so the default goes the other way
    // first. Passing a bare 3.5 would be right only when the unit is metres.
    const qreal width = Units::length(kDefaultLaneWidth, unit);
    QList<qreal> widths;
    for (int lane = 0; lane < laneCount; ++lane)
        widths.append(width);
    return makeLink(lCenterPoint, widths, linkName, unit);
}

ILink *HostNetInterface::createLinkWithLaneWidth(QList<QPointF> lCenterPoint, QList<qreal> lLaneWidth,
                                                 QString linkName, bool, UnitOfMeasure unit)
{
    return makeLink(lCenterPoint, lLaneWidth, linkName, unit);
}

ILink *HostNetInterface::createLinkWithLanesWidth(QList<QPointF> lCenterPoint, QList<qreal> lLaneWidth,
                                                  QString linkName, bool, UnitOfMeasure unit)
{
    return makeLink(lCenterPoint, lLaneWidth, linkName, unit);
}

// The link of the record's id takes its name, type, speeds (those above 0)
// and other attributes, the center line given (when usable) and, lane by
// lane of the same id, width, action type, emergency flag and attributes.
ILink *HostNetInterface::updateLink(_Link link, QList<_Lane> lLane, QList<QPointF> lPoint, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadLink *model = net ? net->link(link.linkID) : nullptr;
    if (!model)
        return nullptr;
    const QVector<QPointF> line = metresOf(lPoint, unit);
    // The test is on lPoint, not on line, to tell two cases apart. An empty lPoint means that the
    // center line stays, while a filled one holding a bad point also yields an empty line but must
    // be refused.
    if (!lPoint.isEmpty() && (!isUsableLine(line) || !HostNetReach::points("updateLink", line)))
        return nullptr;
    // Checked for all lanes before the first setter runs, so a refused record changes nothing. A
    // width that is no finite number is not a refusal: it passes here and the later loop leaves
    // that lane's width alone.
    for (const _Lane &lane : lLane) {
        if (std::isfinite(lane.width) && !HostNetReach::length("updateLink", Units::metres(lane.width, unit)))
            return nullptr;
    }
    // Name and type are written as they stand, even when empty, so a record should start from the
    // link's present values. Speeds not above 0 and empty attributes instead leave the link's own
    // in place.
    model->setName(link.linkName);
    model->setLinkType(link.linkType);
    if (std::isfinite(link.limitSpeed) && link.limitSpeed > 0)
        model->setSpeedLimit(Units::kmh(link.limitSpeed, unit));
    if (std::isfinite(link.minSpeed) && link.minSpeed > 0)
        model->setMinSpeed(Units::kmh(link.minSpeed, unit));
    if (!link.otherAttrsJson.isEmpty())
        model->setOtherAttrs(link.otherAttrsJson);
    if (!line.isEmpty())
        model->setCenterLine(line);
    for (const _Lane &lane : lLane) {
        TROVA_NET::RoadLane *target = net->lane(lane.laneID);
        // Lane ids are looked up in the whole network, so this check keeps a record from changing
        // another link's lane. Such a lane is passed over and the rest are still updated, though
        // its width was already part of the check above.
        if (!target || target->link() != model)
            continue;
        if (std::isfinite(lane.width) && lane.width > 0)
            target->setWidth(Units::metres(lane.width, unit));
        // Unlike the width and attributes, these two are overwritten for every lane matched, so
        // the record must carry the values that are to remain.
        target->setActionType(lane.actionType);
        target->setEmergencyLane(lane.emergencyLane);
        if (!lane.otherAttrsJson.isEmpty())
            target->setOtherAttrs(lane.otherAttrsJson);
    }
    changed();
    return interfaces()->of(model);
}

// Only links of the open network move: a link given is looked for among
// them before it is used, so one the network no longer holds is passed
// over. An offset that is no number moves none.
void HostNetInterface::moveLinks(QList<ILink *> lLink, QPointF offset, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    const QPointF by = Units::metres(offset, unit);
    if (!net || !TROVA_NET::RoadGeometry::isFinite(by))
        return;
    // Maps each interface object to its link, so a pointer from the script is only compared as a
    // key and never followed. That matters when its link has since been removed.
    QHash<ILink *, TROVA_NET::RoadLink *> held;
    for (TROVA_NET::RoadLink *model : net->links())
        held.insert(interfaces()->of(model), model);
    // Moved all or none: no link may leave the network's reach.
    QHash<TROVA_NET::RoadLink *, QVector<QPointF>> moved;
    for (ILink *link : lLink) {
        TROVA_NET::RoadLink *model = held.value(link);
        // A link listed twice is moved by one offset, not two, and an unknown pointer comes back
        // from held as null.
        if (!model || moved.contains(model))
            continue;
        // The offset goes onto a copy of the center line, so the link itself stays put while the
        // others are still being checked.
        QVector<QPointF> line = model->centerLine();
        for (QPointF &point : line)
            point += by;
        if (!HostNetReach::points("moveLinks", line))
            return;
        moved.insert(model, line);
    }
    // Reached only when every line has passed. If the third of three links would go out of reach,
    // the return above comes first and the first two have not moved either.
    for (auto it = moved.cbegin(); it != moved.cend(); ++it)
        it.key()->setCenterLine(it.value());
    // When none of the given links belongs to the network, nothing is reported as changed.
    if (!moved.isEmpty())
        changed();
}

ILaneConnector *HostNetInterface::findLaneConnector(long fromLaneId, long toLaneId)
{
    const TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadLane *from = net ? net->lane(fromLaneId) : nullptr;
    if (!from)
        return nullptr;
    // Only connectors leading out of the first lane are searched, so the direction matters. An
    // unknown target lane needs no check of its own, as it simply matches none.
    for (TROVA_NET::RoadLaneConnector *laneConnector : from->toLaneConnectors())
        if (laneConnector->toLane()->id() == toLaneId)
            return interfaces()->of(laneConnector);
    return nullptr;
}

ILaneConnector *HostNetInterface::findLaneConnector(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.laneConnector(id); });
}

QList<long> HostNetInterface::connectorIds()
{
    return idsOf(connectors());
}

int HostNetInterface::connectorCount()
{
    const TROVA_NET::RoadNet *net = network();
    return net ? net->connectorCount() : 0;
}

QList<IConnector *> HostNetInterface::connectors()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.connectors(); });
}

IConnector *HostNetInterface::findConnector(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.connector(id); });
}

IConnectorArea *HostNetInterface::findConnectorArea(long id)
{
    for (IConnectorArea *area : allConnectorArea())
        if (area->id() == id)
            return area;
    return nullptr;
}

IConnector *HostNetInterface::findConnectorByLinkIds(long fromLinkId, long toLinkId)
{
    const TROVA_NET::RoadNet *net = network();
    // The order of the ids gives the direction, from the first link to the second.
    return net ? interfaces()->of(net->connectorBetween(fromLinkId, toLinkId)) : nullptr;
}

QList<IConnectorArea *> HostNetInterface::allConnectorArea()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.connectorAreas(); });
}

// Lane numbers count from the link's right edge, from 0 (as ILane.number()
// answers); the two lists pair them one by one. Refused whole when the
// lists differ in length or name a lane the links do not have.
IConnector *HostNetInterface::createConnector(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                              QList<int> lToLaneNumber, QString connName, bool)
{
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadLink *from = net ? net->link(fromLinkId) : nullptr;
    const TROVA_NET::RoadLink *to = net ? net->link(toLinkId) : nullptr;
    // Needs two different links and at least one lane pair. Comparing the list sizes here lets the
    // loops below index both lists with the same i.
    if (!from || !to || from == to || lFromLaneNumber.isEmpty() || lFromLaneNumber.size() != lToLaneNumber.size())
        return nullptr;
    // All numbers are checked before addConnector, so a bad pair cannot leave a connector with
    // only some of its lanes. On a link of three lanes, 0 to 2 are valid and 3 is refused.
    for (int i = 0; i < lFromLaneNumber.size(); ++i)
        if (lFromLaneNumber.at(i) < 0 || lFromLaneNumber.at(i) >= from->laneCount() || lToLaneNumber.at(i) < 0
            || lToLaneNumber.at(i) >= to->laneCount())
            return nullptr;
    TROVA_NET::RoadConnector *connector = net->addConnector(fromLinkId, toLinkId);
    if (!connector)
        return nullptr;
    connector->setName(connName);
    // Pairs go by position: from lanes 0, 1 and to lanes 1, 2 join 0 to 1 and 1 to 2. The numbers
    // are turned into lane ids here, because addLaneConnector takes ids.
    for (int i = 0; i < lFromLaneNumber.size(); ++i)
        net->addLaneConnector(connector->id(), from->lanes().at(lFromLaneNumber.at(i))->id(),
                              to->lanes().at(lToLaneNumber.at(i))->id());
    changed();
    return interfaces()->of(connector);
}

ILaneConnector *HostNetInterface::createLaneConnector(IConnector *pIConnector, long fromLaneId, long toLaneId)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadConnector *connector = net && pIConnector ? net->connector(pIConnector->id()) : nullptr;
    // A matching id is not enough: the object must be the very one this network hands out for that
    // connector, so one with the same id from elsewhere is refused.
    if (!connector || interfaces()->of(connector) != pIConnector)
        return nullptr;
    // The lane ids are not checked here. When the network makes no lane connector of them, the
    // null is passed on and nothing is reported as changed.
    TROVA_NET::RoadLaneConnector *made = net->addLaneConnector(connector->id(), fromLaneId, toLaneId);
    if (!made)
        return nullptr;
    changed();
    return interfaces()->of(made);
}
