// The scripts' network interface: junctions and the paths through the
// network that become routings.

#include "HostNetInterface.h"

#include "HostMainWindow.h"

#include <NetLink.h>
#include <RoadConnector.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <IJunction.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <queue>

namespace {

// Partial paths looked at for one entry link at most: a network with very
// many ways through answers the shortest found by then.
constexpr int kLargestSearch = 200000;

struct PartialPath
{
    qreal length = 0;
    QVector<qint64> links;
    bool operator>(const PartialPath &other) const { return length > other.length; }
};

// Up to `count` shortest paths without a link twice from the entry link to
// each exit link (a link no connector leaves), shortest first.
QHash<qint64, QVector<QVector<qint64>>> pathsFrom(const TROVA_NET::RoadNet &net, qint64 entry, int count)
{
    QHash<qint64, QVector<QVector<qint64>>> found;
    std::priority_queue<PartialPath, std::vector<PartialPath>, std::greater<PartialPath>> open;
    open.push({net.link(entry)->length(), {entry}});
    for (int looked = 0; !open.empty() && looked < kLargestSearch; ++looked) {
        PartialPath path = open.top();
        open.pop();
        const TROVA_NET::RoadLink *last = net.link(path.links.last());
        if (last->toConnectors().isEmpty()) {
            if (path.links.size() > 1 && found[last->id()].size() < count)
                found[last->id()].append(path.links);
            continue;
        }
        for (const TROVA_NET::RoadConnector *connector : last->toConnectors()) {
            const TROVA_NET::RoadLink *next = connector->toLink();
            if (path.links.contains(next->id()) || connector->laneConnectors().isEmpty())
                continue;
            PartialPath longer = path;
            longer.length += connector->length() + next->length();
            longer.links.append(next->id());
            open.push(longer);
        }
    }
    return found;
}

} // namespace

IJunction *HostNetInterface::findJunction(long junctionId)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.junction(junctionId); });
}

QList<IJunction *> HostNetInterface::getAllJunctions()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.junctions(); });
}


// For each entry link (one no connector leads into) and each exit link it
// reaches, up to minPathNum shortest paths. Each entry gets a decision point
// at its start (its first one at 0 m, else a new one, "路径决策点"), whose
// routings become the entry's paths, sharing its vehicles evenly; routings
// that flows follow stay. Keys are (entry, exit) link ids.
QMap<QPair<long, long>, QVector<QList<ILink *>>> HostNetInterface::buildAndApplyPaths(long minPathNum)
{
    QMap<QPair<long, long>, QVector<QList<ILink *>>> result;
    TROVA_NET::RoadNet *net = network();
    if (!net || minPathNum < 1)
        return result;
    const int count = int(std::min<long>(minPathNum, 1000));
    for (const TROVA_NET::RoadLink *entry : net->links()) {
        if (!entry->fromConnectors().isEmpty() || entry->toConnectors().isEmpty())
            continue;
        const QHash<qint64, QVector<QVector<qint64>>> paths = pathsFrom(*net, entry->id(), count);
        if (paths.isEmpty())
            continue;
        qint64 pointId = 0;
        for (const TROVA_NET::RoadDecisionPoint &point : net->decisionPoints())
            if (point.linkId == entry->id() && point.distance == 0 && !pointId)
                pointId = point.id;
        if (!pointId) {
            TROVA_NET::RoadDecisionPoint point;
            point.name = QStringLiteral("路径决策点");
            point.linkId = entry->id();
            pointId = net->addDecisionPoint(point)->id;
        }
        for (const TROVA_NET::RoadRouting &routing : net->routings())
            if (routing.decisionPointId == pointId)
                net->removeRouting(routing.id);
        int routings = 0;
        for (const QVector<QVector<qint64>> &toExit : paths)
            routings += toExit.size();
        QList<qint64> exits = paths.keys();
        std::sort(exits.begin(), exits.end());
        for (qint64 exit : exits) {
            QVector<QList<ILink *>> &applied = result[{long(entry->id()), long(exit)}];
            for (const QVector<qint64> &path : paths.value(exit)) {
                TROVA_NET::RoadRouting routing;
                routing.decisionPointId = pointId;
                routing.ratio = 1.0 / routings;
                routing.linkIds = path;
                net->addRouting(routing);
                QList<ILink *> links;
                for (qint64 id : path)
                    links.append(interfaces()->link(id));
                applied.append(links);
            }
        }
    }
    // The routings applied paths replaced went.
    removed();
    return result;
}

// Every decision point shares its vehicles evenly among its routings again,
// as applied paths do.
void HostNetInterface::reSetDeciPoint()
{
    TROVA_NET::RoadNet *net = network();
    if (!net)
        return;
    QHash<qint64, int> routingsOf;
    for (const TROVA_NET::RoadRouting &routing : net->routings())
        if (routing.decisionPointId)
            ++routingsOf[routing.decisionPointId];
    for (TROVA_NET::RoadRouting routing : net->routings()) {
        if (!routing.decisionPointId)
            continue;
        routing.ratio = 1.0 / routingsOf.value(routing.decisionPointId);
        net->updateRouting(routing);
    }
    changed();
}
