/*
 * Builds small road networks in code and offers them by name. One table ties each name to a
 * description and a builder function, and the listing, the description lookup and the building all
 * read it. A builder gets a newly created network and works in order: links with their lanes
 * first, then the connectors and lamps, which refer to those by id. Geometry is in metres with y
 * growing downwards on screen.
 */
#include "RoadNetSamples.h"

#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadSignalLamp.h"

#include <QtMath>

namespace TROVA_NET {
namespace RoadNetSamples {
namespace {

constexpr qreal LaneWidth = 3.5;

struct Kind
{
    const char *name;
    const char *description;
    void (*build)(RoadNet &);
};

// Both lanes must be there before the link goes to `connect`, which looks them up by position.
RoadLink *addTwoLaneLink(RoadNet &net, const QString &name, const QVector<QPointF> &centerLine)
{
    RoadLink *link = net.addLink(centerLine);
    link->setName(name);
    net.addLane(link->id(), LaneWidth);
    net.addLane(link->id(), LaneWidth);
    return link;
}

// Joins lane i of `from` to lane i of `to` for each given lane number.
void connect(RoadNet &net, const RoadLink *from, const RoadLink *to, const QVector<int> &laneNumbers,
             const QString &name)
{
    RoadConnector *connector = net.addConnector(from->id(), to->id());
    connector->setName(name);
    // The numbers index the lane lists directly, so each must exist on both links: 0 or 1 for the
    // two-lane links made here.
    for (int number : laneNumbers)
        net.addLaneConnector(connector->id(), from->lanes()[number]->id(), to->lanes()[number]->id());
}

void buildStraight(RoadNet &net)
{
    net.setName(QStringLiteral("Straight road"));
    addTwoLaneLink(net, QStringLiteral("Main road"), {{0, 0}, {200, 0}});
}

// Arms counted clockwise on screen from the west; each quarter turn maps
// (x, y) to (-y, x).
QPointF turned(QPointF p, int quarterTurns)
{
    // With one turn the west arm's outer end (-165, 3.5) becomes (-3.5, -165), the top of the
    // screen, which is the north arm.
    for (int i = 0; i < quarterTurns; ++i)
        p = QPointF(-p.y(), p.x());
    return p;
}

void buildCrossroads(RoadNet &net)
{
    const QString arms[] = {QStringLiteral("West"), QStringLiteral("North"), QStringLiteral("East"),
                            QStringLiteral("South")};
    constexpr qreal junctionHalf = 15;
    constexpr qreal armEnd = junctionHalf + 150;
    constexpr qreal side = LaneWidth; // from the road's axis to a link's center line

    net.setName(QStringLiteral("Crossroads"));
    QVector<RoadLink *> entries;
    QVector<RoadLink *> exits;
    for (int k = 0; k < 4; ++k) {
        // Point order sets the driving direction: an approach runs from the arm's end to the
        // junction, an exit the other way. The west approach heads east at y = 3.5, so traffic
        // keeps to the right.
        entries.append(addTwoLaneLink(net, arms[k] + QStringLiteral(" approach"),
                                      {turned({-armEnd, side}, k), turned({-junctionHalf, side}, k)}));
        exits.append(addTwoLaneLink(net, arms[k] + QStringLiteral(" exit"),
                                    {turned({-junctionHalf, -side}, k), turned({-armEnd, -side}, k)}));
    }
    // Lane 0 is the outer lane: right turns keep to it, left turns to the inner one.
    for (int k = 0; k < 4; ++k) {
        const auto name = [&](int to) { return arms[k] + QStringLiteral(" to ") + arms[to]; };
        // From the west (k = 0), k + 1 is north, a left turn; k + 2 is east, straight on; k + 3 is
        // south, a right turn.
        connect(net, entries[k], exits[(k + 1) % 4], {1}, name((k + 1) % 4));
        connect(net, entries[k], exits[(k + 2) % 4], {0, 1}, name((k + 2) % 4));
        connect(net, entries[k], exits[(k + 3) % 4], {0}, name((k + 3) % 4));
    }
    for (int k = 0; k < 4; ++k) {
        for (const RoadLane *lane : entries[k]->lanes()) {
            // The lane's full length as the distance puts the lamp at the junction end of the
            // approach.
            RoadSignalLamp *lamp = net.addSignalLampOnLane(lane->id(), lane->length());
            lamp->setName(QStringLiteral("%1 signal %2").arg(arms[k]).arg(lane->number() + 1));
        }
    }
}

void buildRing(RoadNet &net)
{
    constexpr qreal radius = 50;
    constexpr int stepDegrees = 5;
    constexpr int gapDegrees = 5; // at each end of a section, room for its connector

    net.setName(QStringLiteral("Ring road"));
    QVector<RoadLink *> sections;
    for (int k = 0; k < 4; ++k) {
        QVector<QPointF> arc;
        // Section 0 runs from 5 to 85 degrees in 17 points and section 1 starts at 95, which
        // leaves 10 degrees, about 8.7 m of arc, for the joint. The step has to divide the 80
        // degrees evenly, or a section would stop short of its end.
        for (int degrees = k * 90 + gapDegrees; degrees <= (k + 1) * 90 - gapDegrees; degrees += stepDegrees) {
            const qreal a = qDegreesToRadians(qreal(degrees));
            arc.append(QPointF(radius * qCos(a), radius * qSin(a)));
        }
        sections.append(addTwoLaneLink(net, QStringLiteral("Ring section %1").arg(k + 1), arc));
    }
    // The remainder joins the last section to the first and so closes the ring.
    for (int k = 0; k < 4; ++k)
        connect(net, sections[k], sections[(k + 1) % 4], {0, 1},
                QStringLiteral("Ring joint %1").arg(k + 1));
}

const Kind AllKinds[] = {
    {"straight", "one road of two lanes, 200 m long", buildStraight},
    {"crossroads", "four two-way arms meeting at a junction, with connectors and signal lamps", buildCrossroads},
    {"ring", "a ring road of four curved sections joined by connectors", buildRing},
};

const Kind *findKind(const QString &name)
{
    for (const Kind &kind : AllKinds) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

} // namespace

QStringList kinds()
{
    QStringList names;
    for (const Kind &kind : AllKinds)
        names.append(QString::fromLatin1(kind.name));
    return names;
}

QString description(const QString &kind)
{
    const Kind *found = findKind(kind);
    return found ? QString::fromLatin1(found->description) : QString();
}

bool build(const QString &kind, RoadNet &net)
{
    const Kind *found = findKind(kind);
    if (!found)
        return false;
    // Building apart and moving the result in replaces everything `net` held; an unknown kind has
    // already returned and leaves it untouched.
    RoadNet built;
    found->build(built);
    net = std::move(built);
    return true;
}

} // namespace RoadNetSamples
} // namespace TROVA_NET
