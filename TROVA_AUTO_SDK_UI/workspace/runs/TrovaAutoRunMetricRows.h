#pragma once

#include "TrovaAutoSlicedWalk.h"
#include "TrovaAutoWorkspaceListItem.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>

struct TrovaAutoWorkspaceSnapshot;

// The eleven fixed rows of the run overview: mode, time, accuracy, speed,
// the running participants by kind, and the lamps, obstacles and triggers
// of the selected scene; and the four participant count rows beside them.
namespace TrovaAutoRunMetricRows {

// What the rows take from outside the snapshot.
struct Context
{
    QString modeText;
    QString statusText;
    QVariantMap editorData;
    QString selectedSceneId;
};

// The participants with a script of the first scene of an id, counted anew
// only when the scene's list changed: an unchanged list is the same shared
// one, and a scene of many imported routes is not walked every refresh. A
// list too long for one turn is counted over later turns: the last count
// stands until then, and `counted` gets the new one.
class TriggerCount
{
public:
    explicit TriggerCount(std::function<void(int)> counted = nullptr);
    int of(const QVariantList &scenes, qint64 sceneId);

private:
    std::function<void(int)> mCounted;
    QVariantList mParticipants;
    int mCount = 0;
    QVariantList mCounting;
    int mCountedSoFar = 0;
    TrovaAutoSlicedWalk mWalk;
};

QVector<TrovaAutoWorkspaceListItem> build(const TrovaAutoWorkspaceSnapshot &snapshot, const Context &context,
                                          TriggerCount &triggerCount);

// Writes a trigger count into the rows `build` made; false when they have
// no trigger row.
bool setTriggerCount(QVector<TrovaAutoWorkspaceListItem> &rows, int count);

// The participants of the run by kind, running now and created so far: the
// rows of the evaluation's vehicle count table.
QVector<TrovaAutoWorkspaceListItem> evaluationCountRows(const TrovaAutoWorkspaceSnapshot &snapshot);

} // namespace TrovaAutoRunMetricRows
