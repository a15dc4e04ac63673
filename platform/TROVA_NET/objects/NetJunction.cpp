/*
 * Describes a junction from its connectors: each one gives a turning, and their from-links and
 * to-links give the junction's links. A turning's direction and type are worked out from link
 * center lines on each call, while the name is looked up in the network by the junction's id.
 * Until setConnectors() has run, the lists come back empty and getTurningInfo() finds nothing. The
 * order given there also sets the turning numbers.
 */
#include "NetJunction.h"

#include "NetConnector.h"
#include "NetLink.h"
#include "RoadConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "NetObjectLookup.h"

#include <QLineF>

#include <set>

namespace TROVA_NET {

namespace {

// Below this angle between the headings a turning goes straight on; above
// 180 degrees less it turns back.
constexpr qreal StraightDegrees = 30.0;

QPointF heading(const QVector<QPointF> &line, bool atEnd)
{
    // One point has no direction. The null heading returned then counts as "west" in
    // approachDirection(), as both its tests let zero through.
    if (line.size() < 2)
        return {};
    return atEnd ? line.last() - line.at(line.size() - 2) : line.at(1) - line.first();
}

} // namespace

QString approachDirection(const QPointF &heading)
{
    // The longer component decides, and a tie goes to the x axis: (3, 3) gives "west", (1, 3)
    // gives "north".
    if (qAbs(heading.x()) >= qAbs(heading.y()))
        return heading.x() >= 0 ? QStringLiteral("west") : QStringLiteral("east");
    return heading.y() >= 0 ? QStringLiteral("north") : QStringLiteral("south");
}

QString turnType(const QPointF &in, const QPointF &out)
{
    const qreal angle = QLineF(QPointF(), in).angleTo(QLineF(QPointF(), out));
    // QLineF counts angles anticlockwise on screen (y downwards): a turn to
    // the left is between 0 and 180 degrees.
    const qreal turned = angle > 180.0 ? angle - 360.0 : angle;
    // From (1, 0) to (0, -1) is 90, a left; to (0, 1) is 270, which became -90, a right. Exactly
    // 30 is already a turn, and exactly 150 is not yet a u-turn.
    if (qAbs(turned) < StraightDegrees)
        return QStringLiteral("straight");
    if (qAbs(turned) > 180.0 - StraightDegrees)
        return QStringLiteral("u-turn");
    return turned > 0 ? QStringLiteral("left") : QStringLiteral("right");
}

NetJunction::NetJunction(qint64 id, NetObjectLookup &interfaces)
    : mId(id)
    , mInterfaces(interfaces)
{
}

long NetJunction::getId()
{
    return long(mId);
}

QString NetJunction::name()
{
    const RoadJunction *kept = mInterfaces.net().junction(mId);
    return kept && !kept->name.isEmpty() ? kept->name : QStringLiteral("Junction %1").arg(mId);
}

// Kept by the network, with a name record for a connector area's junction.
void NetJunction::setName(QString strName)
{
    RoadNet &net = mInterfaces.net();
    if (!net.renameJunction(mId, strName))
        net.addJunction({mId, strName, QRectF()});
}

QList<ILink *> NetJunction::getJunctionLinks()
{
    // The sets drop repeated links and put the ids in order.
    std::set<qint64> entering;
    std::set<qint64> leaving;
    for (const RoadConnector *connector : mConnectors) {
        entering.insert(connector->fromLink()->id());
        leaving.insert(connector->toLink()->id());
    }
    QList<ILink *> links;
    for (const std::set<qint64> *ids : {&entering, &leaving}) {
        for (qint64 id : *ids) {
            ILink *link = mInterfaces.link(id);
            // A link can both enter and leave; it then keeps its place among the entering ones.
            // Connectors 5 to 7 and 7 to 9 give 5, 7, 9.
            if (!links.contains(link))
                links.append(link);
        }
    }
    return links;
}

QList<IConnector *> NetJunction::getJunctionConnectors()
{
    return mInterfaces.ofEach<IConnector>(mConnectors);
}

QList<Online::Junction::TurnningBaseInfo> NetJunction::getAllTurningInfo()
{
    QList<Online::Junction::TurnningBaseInfo> turnings;
    for (int i = 0; i < mConnectors.size(); ++i)
        turnings.append(turning(i));
    return turnings;
}

Online::Junction::TurnningBaseInfo NetJunction::getTurningInfo(long turningId)
{
    for (int i = 0; i < mConnectors.size(); ++i) {
        if (mConnectors.at(i)->id() == turningId)
            return turning(i);
    }
    return {};
}

Online::Junction::TurnningBaseInfo NetJunction::turning(int index)
{
    RoadConnector *connector = mConnectors.at(index);
    RoadLink *from = connector->fromLink();
    RoadLink *to = connector->toLink();
    // The turn is measured from the last segment of the from-link to the first segment of the
    // to-link, so bends farther away don't count.
    const QPointF in = heading(from->centerLine(), true);
    Online::Junction::TurnningBaseInfo info;
    info.turningId = long(connector->id());
    info.turningNum = index + 1;
    info.strTurningName = QStringLiteral("%1 - %2").arg(from->name(), to->name());
    info.fromLink = mInterfaces.of(from);
    info.toLink = mInterfaces.of(to);
    info.strDirection = approachDirection(in);
    info.strTurnType = turnType(in, heading(to->centerLine(), false));
    info.connectors = {mInterfaces.of(connector)};
    return info;
}

} // namespace TROVA_NET
