// The pedestrian network: what scripts change, the start, end and decision
// points and the flows a start point's settings make.

#include "RoadPedestrianNet.h"

#include "RecordStore.h"
#include "RoadGeometry.h"
#include "RoadValueChecks.h"

#include <algorithm>

namespace TROVA_NET {
namespace {

QString nodeName(qint64 id)
{
    return RoadPedestrianNet::tr("Pedestrian point %1").arg(id);
}

// An empty list passes. A ratio of 0 is allowed, but its path must exist all the same. The first
// offence found ends the check and is the one reported.
bool checkDistributions(const QString &subject, const QVector<RoadPedestrianDistribution> &distributions,
                        const std::function<bool(qint64)> &pathExists, QString *error)
{
    for (const RoadPedestrianDistribution &d : distributions) {
        if (d.duration <= 0)
            return fail(error, RoadPedestrianNet::tr("%1 has a distribution of %2 s; an interval lasts above 0 s.")
                                   .arg(subject)
                                   .arg(d.duration));
        for (auto it = d.pathRatios.cbegin(); it != d.pathRatios.cend(); ++it) {
            if (it.value() < 0)
                return fail(error, RoadPedestrianNet::tr("%1 gives path %2 the ratio %3, below 0.")
                                       .arg(subject)
                                       .arg(it.key())
                                       .arg(it.value()));
            if (!pathExists(it.key()))
                return fail(error,
                            RoadPedestrianNet::tr("%1 names the unknown pedestrian path %2.").arg(subject).arg(it.key()));
        }
    }
    return true;
}

// The paths a start point's pedestrians take in a distribution's interval
// and their shares; the paths that start at it, equally, without one.
QMap<int, int> ratiosAt(const RoadPedestrianNode &node, const QVector<RoadPedestrianPath> &paths,
                        const RoadPedestrianDistribution *distribution)
{
    // A distribution is taken as it stands, even with no ratios at all, in which case nobody sets
    // off in its interval. Only a start point without distributions falls back to equal shares:
    // three paths starting there get 1 each, so a third of the pedestrians each.
    if (distribution)
        return distribution->pathRatios;
    QMap<int, int> ratios;
    for (const RoadPedestrianPath &path : paths) {
        if (path.startNodeId == node.id)
            ratios.insert(int(path.id), 1);
    }
    return ratios;
}

} // namespace

// The check runs inside store and has its own error parameter, so the messages about place and
// radius name the id of the record that store hands to it.
const RoadPedestrianNode *RoadPedestrianNet::addNode(const RoadPedestrianNode &node, QString *error)
{
    const auto check = [](const RoadPedestrianNode &n, QString *e) {
        if (!RoadGeometry::isFinite(n.position))
            return fail(e, tr("%1 is not at a finite place.").arg(nodeName(n.id)));
        return checkAmount(nodeName(n.id), tr("a radius of %1 m"), n.radius, true, e);
    };
    return store(mNodes, mNextNodeId, node, true, tr("pedestrian point"), {}, check, error);
}

const RoadPedestrianLayer *RoadPedestrianNet::updateLayer(const RoadPedestrianLayer &layer, QString *error)
{
    // NaN and infinite heights are refused; negative ones are allowed.
    const auto check = [](const RoadPedestrianLayer &l, QString *e) {
        return std::isfinite(l.height)
                   ? true
                   : fail(e, tr("Pedestrian layer %1 has a height that is not a finite number.").arg(l.id));
    };
    return store(mLayers, mNextLayerId, layer, false, tr("pedestrian layer"), {}, check, error);
}

bool RoadPedestrianNet::removeLayer(qint64 id, QString *error)
{
    // A stair touches two layers, its own and the one it ends on, and either keeps the layer. The
    // end layer is read for stairs only, since it has no meaning for other kinds of region.
    for (const auto &[regionId, region] : mRegions) {
        if (region.layerId == id || (region.kind == RoadPedestrianRegionKind::Stair && region.stair.endLayerId == id))
            return fail(error, tr("Pedestrian region %1 lies on pedestrian layer %2.").arg(regionId).arg(id));
    }
    return removeRecord(mLayers, id) || fail(error, tr("There is no pedestrian layer %1.").arg(id));
}

// Nothing is asked about users of the region. Its crosswalk lamps have ids of their own, which are
// passed along so that removeRecord can deal with them together with the region.
bool RoadPedestrianNet::removeRegion(qint64 id)
{
    return removeRecord(mRegions, id,
                        {{&mLampIds, tr("crosswalk lamp"), [](RoadPedestrianRegion &r) { return NestedIds::of(r.lamps); }}});
}

// Only checks; the node is stored by the caller. The settings are tested first and the kind of the
// point last, so an unknown path is reported before the fact that the point may not have such
// settings at all.
bool RoadPedestrianNet::takeNodeSettings(const RoadPedestrianNode &node, QString *error) const
{
    const QString subject = nodeName(node.id);
    const auto pathExists = [this](qint64 id) { return path(id) != nullptr; };
    for (const RoadPedestrianGeneration &g : node.generations) {
        if (g.duration <= 0 || g.count < 0)
            return fail(error, tr("%1 sets off %2 pedestrians in %3 s; an interval lasts above 0 s and sets off "
                                  "none or more.")
                                   .arg(subject)
                                   .arg(g.count)
                                   .arg(g.duration));
        // The duration was found to be above 0 just before, so the division is sound. 20
        // pedestrians in 60 s make 1200 an hour. The count becomes a qreal before it is
        // multiplied, which keeps a large count from overflowing an integer.
        if (qreal(g.count) * 3600 / g.duration > RoadPedestrianFlow::MaximumPedestriansPerHour)
            return fail(error, tr("%1 sets off more than %2 pedestrians an hour.")
                                   .arg(subject)
                                   .arg(RoadPedestrianFlow::MaximumPedestriansPerHour));
        if (!composition(g.compositionId))
            return fail(error,
                        tr("%1 sends the unknown pedestrian composition %2.").arg(subject).arg(g.compositionId));
    }
    if (!checkDistributions(subject, node.distributions, pathExists, error))
        return false;
    for (const QVector<RoadPedestrianDistribution> &distributions : node.decisions) {
        if (!checkDistributions(subject, distributions, pathExists, error))
            return false;
    }
    if (node.kind != RoadPedestrianNodeKind::Start && !(node.generations.isEmpty() && node.distributions.isEmpty()))
        return fail(error, tr("%1 is no start point; only a start point sets off pedestrians.").arg(subject));
    if (node.kind != RoadPedestrianNodeKind::Decision && !node.decisions.isEmpty())
        return fail(error, tr("%1 is no decision point.").arg(subject));
    return true;
}

// Takes only the generations, distributions and decisions from the argument; its place, radius and
// kind are ignored. The kind that takeNodeSettings tests is therefore the stored one, and a call
// cannot turn a point into a start point.
const RoadPedestrianNode *RoadPedestrianNet::updateNodeSettings(const RoadPedestrianNode &node, QString *error)
{
    const RoadPedestrianNode *old = this->node(node.id);
    if (!old)
        return refuse(error, tr("There is no pedestrian point %1.").arg(node.id));
    RoadPedestrianNode updated = *old;
    updated.generations = node.generations;
    updated.distributions = node.distributions;
    updated.decisions = node.decisions;
    if (!takeNodeSettings(updated, error))
        return nullptr;
    return &(mNodes[node.id] = updated);
}

bool RoadPedestrianNet::removeNode(qint64 id, QString *error)
{
    for (const auto &[pathId, path] : mPaths) {
        if (path.startNodeId == id || path.endNodeId == id)
            return fail(error, tr("Pedestrian path %1 starts or ends at pedestrian point %2.").arg(pathId).arg(id));
    }
    return removeRecord(mNodes, id) || fail(error, tr("There is no pedestrian point %1.").arg(id));
}

// Returns the sentence that says what uses the path, or an empty string when nothing does.
// removePath passes that sentence on as its error.
QString RoadPedestrianNet::pathUse(qint64 pathId) const
{
    for (const auto &[flowId, flow] : mFlows) {
        if (flow.pathId == pathId)
            return tr("Pedestrian flow %1 walks pedestrian path %2.").arg(flowId).arg(pathId);
    }
    const auto names = [pathId](const QVector<RoadPedestrianDistribution> &distributions) {
        // A path that is named with a ratio of 0 still counts as used, because only the key is
        // looked for. Removing it would leave a distribution with an unknown path, which
        // checkDistributions refuses.
        return std::any_of(distributions.cbegin(), distributions.cend(),
                           [pathId](const RoadPedestrianDistribution &d) { return d.pathRatios.contains(int(pathId)); });
    };
    for (const auto &[nodeId, node] : mNodes) {
        if (names(node.distributions) || std::any_of(node.decisions.cbegin(), node.decisions.cend(), names))
            return tr("%1 shares pedestrians out to pedestrian path %2.").arg(nodeName(nodeId)).arg(pathId);
    }
    return {};
}

bool RoadPedestrianNet::removePath(qint64 id, QString *error)
{
    const QString use = pathUse(id);
    if (!use.isEmpty())
        return fail(error, use);
    return removeRecord(mPaths, id, {{&mPointIds, tr("pedestrian path point"),
                                      [](RoadPedestrianPath &p) { return NestedIds::of(p.points); }}})
           || fail(error, tr("There is no pedestrian path %1.").arg(id));
}

const RoadPedestrianComposition *RoadPedestrianNet::updateComposition(RoadPedestrianComposition composition,
                                                                      QString *error)
{
    // The shares are sorted before store runs the check, so takeComposition sees them in order of
    // type and they are kept that way.
    std::sort(composition.shares.begin(), composition.shares.end(),
              [](const auto &a, const auto &b) { return a.typeId < b.typeId; });
    return store(
        mCompositions, mNextCompositionId, std::move(composition), false, tr("pedestrian composition"), {},
        [this](const RoadPedestrianComposition &c, QString *e) { return takeComposition(c, e); }, error);
}

// Both the flows and the generation intervals of the points can send a composition, so both are
// searched; configuredFlows copies the id from the latter into the flows it makes.
bool RoadPedestrianNet::removeComposition(qint64 id, QString *error)
{
    for (const auto &[flowId, flow] : mFlows) {
        if (flow.compositionId == id)
            return fail(error, tr("Pedestrian flow %1 sends pedestrian composition %2.").arg(flowId).arg(id));
    }
    for (const auto &[nodeId, node] : mNodes) {
        for (const RoadPedestrianGeneration &g : node.generations) {
            if (g.compositionId == id)
                return fail(error, tr("%1 sends pedestrian composition %2.").arg(nodeName(nodeId)).arg(id));
        }
    }
    return removeRecord(mCompositions, id) || fail(error, tr("There is no pedestrian composition %1.").arg(id));
}

QVector<RoadPedestrianNode> RoadPedestrianNet::nodes() const
{
    return values(mNodes);
}

const RoadPedestrianNode *RoadPedestrianNet::node(qint64 id) const
{
    return find(mNodes, id);
}

// Each generation interval's pedestrians, spread evenly over it, go to the
// paths of the distribution intervals it overlaps by their ratios; past the
// last distribution interval the last one holds.
QVector<RoadPedestrianFlow> RoadPedestrianNet::configuredFlows() const
{
    QVector<RoadPedestrianFlow> flows;
    // Numbering goes on after the highest stored flow, so the flows made here can be listed beside
    // the stored ones without a clash. They are not stored, and a repeated call on an unchanged
    // network gives the same ids.
    qint64 nextId = mFlows.empty() ? 1 : mFlows.rbegin()->first + 1;
    const QVector<RoadPedestrianPath> allPaths = paths();
    for (const auto &[nodeId, node] : mNodes) {
        // Times are seconds from 0. The generation intervals follow one another, each starting
        // where the last one ended.
        qreal start = 0;
        for (const RoadPedestrianGeneration &g : node.generations) {
            const qreal end = start + g.duration;
            const qreal perHour = qreal(g.count) * 3600 / g.duration;
            qreal from = 0;
            // The distribution intervals are walked from 0 again for each generation interval. The
            // loop runs once even without distributions; then `last` is true and the null `d` is
            // not read for its duration.
            for (int i = 0; i < std::max(1, int(node.distributions.size())); ++i) {
                const RoadPedestrianDistribution *d = node.distributions.isEmpty() ? nullptr : &node.distributions[i];
                const bool last = i + 1 >= node.distributions.size();
                // With distributions of 40 s and 30 s, a generation from 0 to 60 s gets the
                // windows 0 to 40 and 40 to 60, and the next one, from 60 to 120 s, falls wholly
                // to the second distribution. The max keeps `to` from going back when the
                // generation ends before the last distribution begins.
                const qreal to = last ? std::max(end, from) : from + d->duration;
                const qreal windowStart = std::max(start, from);
                const qreal windowEnd = std::min(end, to);
                // Has to come before the `continue` below, or a skipped window would shift all the
                // distribution intervals after it.
                from = to;
                const QMap<int, int> ratios = ratiosAt(node, allPaths, d);
                qreal sum = 0;
                for (int ratio : ratios)
                    sum += ratio;
                // No overlap, no ratio above 0 or no pedestrians gives no flow; the test on the
                // sum also guards the division below.
                if (windowEnd <= windowStart || sum <= 0 || perHour <= 0)
                    continue;
                for (auto it = ratios.cbegin(); it != ratios.cend(); ++it) {
                    // Each path gets its part of the hourly rate: at 1200 an hour, ratios 1 and 3
                    // give flows of 300 and 900. A path with ratio 0 gets no flow.
                    if (it.value() > 0)
                        flows.append({nextId++, nodeName(nodeId), it.key(), g.compositionId,
                                      perHour * it.value() / sum, windowStart, windowEnd});
                }
            }
            start = end;
        }
    }
    return flows;
}

} // namespace TROVA_NET
