// Junctions drawn by the user and evaluation areas.

#include "RoadNet.h"

#include "RecordMaps.h"
#include "RoadNetIds.h"

#include <cmath>

namespace TROVA_NET {
namespace {

// The finite tests are needed besides the size tests, because an infinite width is also above 0. A
// flat rectangle of 10 by 0, or one drawn backwards with a negative width, is not usable either.
bool isUsableArea(const QRectF &area)
{
    return std::isfinite(area.x()) && std::isfinite(area.y()) && std::isfinite(area.width())
        && std::isfinite(area.height()) && area.width() > 0 && area.height() > 0;
}

// Both the junction map and the evaluation area map are passed here, so their records must stay
// the same type as RoadNamedArea. An unknown id gives false and adds nothing.
bool giveName(std::map<qint64, RoadNamedArea> &areas, qint64 id, const QString &name)
{
    const auto found = areas.find(id);
    if (found == areas.end())
        return false;
    found->second.name = name;
    return true;
}

} // namespace

// A junction with a null area counts as not drawn and needs no area. A drawn one shares its number
// range with the connectors: with next ids 3 for junctions and 8 for connectors, chooseId is
// offered 8, and an id held by a connector is taken.
const RoadJunction *RoadNet::addJunction(const RoadJunction &junction, QString *error)
{
    const bool drawn = !junction.area.isNull();
    const auto taken = [&](qint64 id) { return mJunctions.count(id) > 0 || (drawn && mConnectors.count(id) > 0); };
    RoadJunction added = junction;
    added.id = chooseId(junction.id, std::max(mNextJunctionId, drawn ? mNextConnectorId : 1), taken, tr("junction"),
                        error);
    if (!added.id)
        return nullptr;
    // QRectF is null only when width and height are both 0, so an area of 10 by 0 counts as drawn
    // and is refused here. The counters move after this check, so a refusal uses up no id.
    if (drawn && !isUsableArea(junction.area))
        return refuse(error, tr("Junction %1 has no usable area.").arg(added.id));
    advance(mNextJunctionId, added.id);
    if (drawn)
        advance(mNextConnectorId, added.id);
    return &(mJunctions[added.id] = added);
}

bool RoadNet::renameJunction(qint64 id, const QString &name)
{
    return giveName(mJunctions, id, name);
}

bool RoadNet::removeJunction(qint64 id)
{
    return mJunctions.erase(id) > 0;
}

QVector<RoadJunction> RoadNet::junctions() const
{
    return values(mJunctions);
}

const RoadJunction *RoadNet::junction(qint64 id) const
{
    return find(mJunctions, id);
}

const RoadEvaluationArea *RoadNet::addEvaluationArea(const RoadEvaluationArea &area, QString *error)
{
    RoadEvaluationArea added = area;
    added.id = chooseId(area.id, mNextEvaluationAreaId, holds(mEvaluationAreas), tr("evaluation area"), error);
    if (!added.id)
        return nullptr;
    // Unlike a junction, an evaluation area must have a usable area; a null one is refused too.
    if (!isUsableArea(area.area))
        return refuse(error, tr("Evaluation area %1 has no usable area.").arg(added.id));
    advance(mNextEvaluationAreaId, added.id);
    return &(mEvaluationAreas[added.id] = added);
}

bool RoadNet::renameEvaluationArea(qint64 id, const QString &name)
{
    return giveName(mEvaluationAreas, id, name);
}

bool RoadNet::removeEvaluationArea(qint64 id)
{
    return mEvaluationAreas.erase(id) > 0;
}

QVector<RoadEvaluationArea> RoadNet::evaluationAreas() const
{
    return values(mEvaluationAreas);
}

const RoadEvaluationArea *RoadNet::evaluationArea(qint64 id) const
{
    return find(mEvaluationAreas, id);
}

} // namespace TROVA_NET
