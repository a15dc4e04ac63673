#pragma once

#include <QVariantList>
#include <QVariantMap>

// What changed in a scene against a reference: per object type of a
// fragment scene how many objects were added, removed and changed, or for a
// continuous scene which of its settings changed. Rows are maps with
// "label" and "added", "removed", "changed", or "label" and "modified".
namespace TrovaAutoSceneChangeStats {

// One side of a fragment scene's comparison: the draft record (empty when
// no draft is open), the signal plan summary and the obstacle rows.
struct FragmentState
{
    QVariantMap draft;
    QVariantMap signalPlan;
    QVariantList obstacles;
};

// The seven rows of a fragment scene; only the obstacles of scene `sceneId`
// count, none when it is 0 or less.
QVariantList fragmentRows(const FragmentState &reference, const FragmentState &current, qint64 sceneId);

// The three rows of a continuous scene, its draft as it began against the
// draft now.
QVariantList continuousRows(const QVariantMap &reference, const QVariantMap &current);

} // namespace TrovaAutoSceneChangeStats
