#pragma once

#include "HostSceneDraft.h"
#include "RoadSceneLibrary.h"

#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

class QDataStream;

// Continuous scenes as the workbench reads and sends them: a fragment
// scene's revision (a number that changes with its routes), the segments of
// a continuous scene, a continuous draft's record, and the changes of a
// continuous.draft.update.
namespace HostContinuousScenes {

// The only order in which a continuous scene runs its segments.
inline constexpr char OrderedPolicy[] = "ordered";

// 1 to 2^31: the same for the same routes, in every run of the program.
// Worked out once for the scene's lists as they are stored; any thread may
// ask, so a long change can work it out before it hands its lists over.
qint64 fragmentRevision(const TROVA_NET::RoadFragmentScene &scene);
// Lets go of the lists kept for an undo's redo: another network's history
// brings none of them back.
void forgetReplacedRevisions();
// A route's line in the revision's bytes: as a QDataStream of the default
// byte order and precision writes the vector (its count, then each point's
// x and y as big-endian doubles), only faster.
void writeLine(QDataStream &out, const QVector<QPointF> &line);
// A route's waypoints in the revision's bytes: each as a QDataStream of the
// default byte order and precision writes its fields one after the other
// (position, desired speed, stop time, each control's flag and point, the
// smooth flag), without a count.
void writeWaypoints(QDataStream &out, const QVector<TROVA_NET::RoadSceneWaypoint> &waypoints);

// A segment with the fragment's name and present revision.
QVariantMap segmentItem(const TROVA_NET::RoadContinuousSegment &segment, const TROVA_NET::RoadSceneLibrary &library);
QVariantList segmentItems(const TROVA_NET::RoadContinuousScene &scene, const TROVA_NET::RoadSceneLibrary &library);
// Each fragment scene with its revision, name and the ego routes that can
// drive it (maps of "name" and "value", the route's id).
QVariantList fragmentRevisionItems(const TROVA_NET::RoadSceneLibrary &library);

// The open continuous draft's record (keys of SceneDraft and
// SceneLibraryItem): what it runs and what is still missing.
QVariantMap draftRecord(const HostSceneDraft &draft, const TROVA_NET::RoadSceneLibrary &library);

// Applies the update's keys (segments, infiniteLoop, loopCount,
// sequencePolicy) to `scene`; the reason when a key is unknown or a value
// is not usable (an unknown fragment, an ego route not of the fragment).
QString applyUpdate(const QVariantMap &payload, const TROVA_NET::RoadSceneLibrary &library,
                    TROVA_NET::RoadContinuousScene *scene);

} // namespace HostContinuousScenes
