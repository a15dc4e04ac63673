/*
 * Reads the host's history map into a comparable state, keeps the latest one, and derives from it
 * whether the project counts as dirty. Command answers come in through takeAnswered or
 * takeFromAnswer, and both end in apply, which ignores a state equal to the one held.
 */
#include "TrovaAutoSceneHistory.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoWorkspaceContext.h"

#include <algorithm>

namespace History = TrovaAutoHostProtocol::History;

TrovaAutoHistoryState TrovaAutoHistoryState::fromMap(const QVariantMap &history)
{
    const auto value = [&history](const char *key) { return history.value(QLatin1String(key)); };
    TrovaAutoHistoryState state;
    state.canUndo = value(History::CanUndo).toBool();
    state.canRedo = value(History::CanRedo).toBool();
    // Checked first because a missing key would read as an empty string and wipe the default
    // label.
    if (history.contains(QLatin1String(History::UndoLabel)))
        state.undoLabel = value(History::UndoLabel).toString();
    if (history.contains(QLatin1String(History::RedoLabel)))
        state.redoLabel = value(History::RedoLabel).toString();
    state.dirty = value(History::Dirty).toBool();
    state.dirtySceneKeys = value(History::DirtySceneKeys).toStringList();
    // Sorted so that order makes no difference: "b, a" and "a, b" compare equal.
    std::sort(state.dirtySceneKeys.begin(), state.dirtySceneKeys.end());
    state.otherKeys = history;
    for (const char *known : {History::CanUndo, History::CanRedo, History::UndoLabel, History::RedoLabel,
                              History::Dirty, History::DirtySceneKeys})
        state.otherKeys.remove(QLatin1String(known));
    return state;
}

bool TrovaAutoHistoryState::operator==(const TrovaAutoHistoryState &other) const
{
    return canUndo == other.canUndo && canRedo == other.canRedo && undoLabel == other.undoLabel
           && redoLabel == other.redoLabel && dirty == other.dirty && dirtySceneKeys == other.dirtySceneKeys
           && otherKeys == other.otherKeys;
}

TrovaAutoSceneHistory::TrovaAutoSceneHistory(TrovaAutoWorkspaceContext &context)
    : mContext(context)
{
}

bool TrovaAutoSceneHistory::sceneDirty(const QString &sceneKey) const
{
    return !sceneKey.isEmpty() && state().dirtySceneKeys.contains(sceneKey);
}

void TrovaAutoSceneHistory::apply(const QVariantMap &history)
{
    const TrovaAutoHistoryState state = TrovaAutoHistoryState::fromMap(history);
    // With no state held yet, the first history is taken even if it equals the defaults.
    if (mState && *mState == state)
        return;
    mState = state;
    // Either source suffices: a history with dirty false still gives ProjectDirty while the
    // context's own mark is set.
    if (mContext.projectOpen())
        mContext.setProjectState(state.dirty || mContext.projectDirty() ? TrovaAutoStateWords::Project::ProjectDirty
                                                                        : TrovaAutoStateWords::Project::ProjectOpen);
    emit historyChanged();
}

bool TrovaAutoSceneHistory::takeAnswered(const TrovaAutoHostAnswer &answer)
{
    if (!answer.hasHistory)
        return false;
    apply(answer.history);
    return true;
}

void TrovaAutoSceneHistory::takeFromAnswer(const TrovaAutoHostAnswer &answer)
{
    // A save calls takeAnswered instead, since a missing history must not mark a just saved
    // project dirty.
    if (!takeAnswered(answer))
        mContext.markProjectDirty();
}
