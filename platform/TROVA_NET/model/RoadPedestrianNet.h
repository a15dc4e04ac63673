#pragma once

#include "NestedIds.h"
#include "RoadPedestrianRecords.h"
#include "TrovaNetGlobal.h"

#include <QCoreApplication>
#include <QPolygonF>
#include <QVector>

#include <functional>
#include <map>

namespace TROVA_NET {

// The pedestrian network kept with a road network: layers, regions (areas,
// crosswalks with their lamps, sidewalks, stairs), paths, pedestrian types
// and compositions, pedestrian flows, and the heat-map and evaluation
// settings. Every kind of record has ids of its own, above 0; a crosswalk's
// lamps and a path's points have ids unique among all of their kind. Lists
// come in id order.
//
// The add functions take the record with the id to give (0 for the next
// free one, likewise for the lamps and points inside it) and return it as
// added; updateRegion replaces the region of its id by the same rules. Both
// refuse (null, with the reason) a taken id, a reference to a record that
// is not there (a layer, a path, a type, a composition) and a shape its kind
// cannot take, so these records are always usable. Values are checked by
// check(), which RoadNet::check() calls.
class TROVA_NET_EXPORT RoadPedestrianNet
{
    Q_DECLARE_TR_FUNCTIONS(RoadPedestrianNet)

public:
    // "rectangle", "ellipse", "triangle", "polygon", "fan", "crosswalk",
    // "sidewalk", "stair": the words of the file.
    static QString kindName(RoadPedestrianRegionKind kind);
    // False for any other word.
    static bool kindFromName(const QString &name, RoadPedestrianRegionKind *kind);
    // The area a region covers, in metres: its corners, an ellipse's and a
    // fan's curves sampled, the band of a crosswalk, sidewalk or stair.
    static QPolygonF outline(const RoadPedestrianRegion &region);

    const RoadPedestrianLayer *addLayer(const RoadPedestrianLayer &layer, QString *error = nullptr);
    const RoadPedestrianRegion *addRegion(RoadPedestrianRegion region, QString *error = nullptr);
    const RoadPedestrianRegion *updateRegion(RoadPedestrianRegion region, QString *error = nullptr);
    const RoadPedestrianPath *addPath(RoadPedestrianPath path, QString *error = nullptr);
    const RoadPedestrianType *addType(const RoadPedestrianType &type, QString *error = nullptr);
    // Each type at most once; the shares are kept in type id order.
    const RoadPedestrianComposition *addComposition(RoadPedestrianComposition composition, QString *error = nullptr);
    const RoadPedestrianFlow *addFlow(const RoadPedestrianFlow &flow, QString *error = nullptr);
    // Start, end and decision points; their settings name paths and
    // compositions, which check() and updateNodeSettings look for.
    const RoadPedestrianNode *addNode(const RoadPedestrianNode &node, QString *error = nullptr);

    // What scripts change. Each refuses (null or false, with the reason) as
    // the adds do; a removal also while something uses the record: a layer
    // with regions on it or a stair to it, a point a path starts or ends
    // at, a path a flow or a point's settings name, a composition a flow or
    // a start point sends. A region goes with its lamps.
    const RoadPedestrianLayer *updateLayer(const RoadPedestrianLayer &layer, QString *error = nullptr);
    bool removeLayer(qint64 id, QString *error = nullptr);
    bool removeRegion(qint64 id);
    // The point's settings, from `node`; its place and kind stay.
    const RoadPedestrianNode *updateNodeSettings(const RoadPedestrianNode &node, QString *error = nullptr);
    bool removeNode(qint64 id, QString *error = nullptr);
    bool removePath(qint64 id, QString *error = nullptr);
    const RoadPedestrianComposition *updateComposition(RoadPedestrianComposition composition,
                                                       QString *error = nullptr);
    bool removeComposition(qint64 id, QString *error = nullptr);

    QVector<RoadPedestrianLayer> layers() const;
    QVector<RoadPedestrianRegion> regions() const;
    QVector<RoadPedestrianPath> paths() const;
    QVector<RoadPedestrianType> types() const;
    QVector<RoadPedestrianComposition> compositions() const;
    QVector<RoadPedestrianFlow> flows() const;
    QVector<RoadPedestrianNode> nodes() const;
    // The flows the start points' settings make, with ids after the flows'.
    QVector<RoadPedestrianFlow> configuredFlows() const;

    // Null when there is no such record.
    const RoadPedestrianLayer *layer(qint64 id) const;
    const RoadPedestrianRegion *region(qint64 id) const;
    const RoadPedestrianPath *path(qint64 id) const;
    const RoadPedestrianType *type(qint64 id) const;
    const RoadPedestrianComposition *composition(qint64 id) const;
    const RoadPedestrianFlow *flow(qint64 id) const;
    const RoadPedestrianNode *node(qint64 id) const;
    // The crosswalk that holds the lamp, the path that holds the point.
    const RoadPedestrianRegion *crosswalkOfLamp(qint64 lampId) const { return region(mLampIds.owner(lampId)); }
    const RoadPedestrianPath *pathOfPoint(qint64 pointId) const { return path(mPointIds.owner(pointId)); }

    RoadPedestrianHeatmapSettings heatmapSettings() const { return mHeatmap; }
    void setHeatmapSettings(const RoadPedestrianHeatmapSettings &settings) { mHeatmap = settings; }
    RoadPedestrianEvaluationSettings evaluationSettings() const { return mEvaluation; }
    void setEvaluationSettings(const RoadPedestrianEvaluationSettings &settings) { mEvaluation = settings; }

    bool isEmpty() const;
    // Whether every value is usable: finite points, widths, radii, speeds,
    // weights and times, none below 0 and sizes above 0 where 0 means
    // nothing; flows that end after they start, at most MaximumPedestriansPer
    // Hour; recording windows and intervals that make sense; crosswalk lamps
    // whose phase is there (`phaseExists`). The first fault goes to `error`.
    bool check(const std::function<bool(qint64)> &phaseExists, QString *error = nullptr) const;

private:
    const RoadPedestrianRegion *storeRegion(RoadPedestrianRegion region, bool adding, QString *error);
    // Whether the region's shape, layers and lamps can be kept.
    bool takeRegion(const RoadPedestrianRegion &region, QString *error) const;
    // Whether the settings name only paths and compositions there are.
    bool takeNodeSettings(const RoadPedestrianNode &node, QString *error) const;
    bool takeComposition(const RoadPedestrianComposition &composition, QString *error) const;
    // What uses the path or composition, for the refusal; empty for nothing.
    QString pathUse(qint64 pathId) const;

    std::map<qint64, RoadPedestrianLayer> mLayers;
    std::map<qint64, RoadPedestrianRegion> mRegions;
    std::map<qint64, RoadPedestrianPath> mPaths;
    std::map<qint64, RoadPedestrianType> mTypes;
    std::map<qint64, RoadPedestrianComposition> mCompositions;
    std::map<qint64, RoadPedestrianFlow> mFlows;
    std::map<qint64, RoadPedestrianNode> mNodes;
    NestedIds mLampIds;
    NestedIds mPointIds;
    qint64 mNextLayerId = 1;
    qint64 mNextRegionId = 1;
    qint64 mNextPathId = 1;
    qint64 mNextTypeId = 1;
    qint64 mNextCompositionId = 1;
    qint64 mNextFlowId = 1;
    qint64 mNextNodeId = 1;
    RoadPedestrianHeatmapSettings mHeatmap;
    RoadPedestrianEvaluationSettings mEvaluation;
};

TROVA_NET_EXPORT bool operator==(const RoadPedestrianNet &a, const RoadPedestrianNet &b);

} // namespace TROVA_NET
