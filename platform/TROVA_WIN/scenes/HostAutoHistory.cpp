/*
 * Keeps undo and redo as two stacks of steps, each step holding the whole document state from
 * before and after a change. A change enters through record or recordUiConfig, or between begin
 * and end, which fold several changes into one step; each path stores its step through push. Undo
 * and redo share takeStep, which moves a step between the stacks and hands the state back for the
 * caller to put into effect. The saved state stands apart from the stacks, so being dirty is a
 * comparison of contents, not a count of steps.
 */
#include "HostAutoHistory.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

namespace {

// A setting's key and its values, as the workbench takes it back.
QVariantMap uiConfigState(const QString &configKey, const QVariantMap &values)
{
    // The key goes in after the values, so it replaces a value stored under the same name.
    QVariantMap state = values;
    state.insert(QLatin1String(Payload::ConfigKey), configKey);
    return state;
}

// The keys of the fragment scenes whose content differs from the saved one,
// and of the continuous scenes that run otherwise than saved; a scene the
// file lacks has no routes and runs nothing there.
QStringList changedScenes(const TROVA_NET::RoadSceneLibrary &current, const TROVA_NET::RoadSceneLibrary &saved)
{
    // Only scenes of the current library are walked, so a scene deleted since the save yields no
    // key.
    QStringList keys;
    for (const TROVA_NET::RoadFragmentScene &scene : current.fragmentScenes()) {
        const TROVA_NET::RoadFragmentScene *savedScene = saved.fragmentScene(scene.id);
        if (!scene.sameContent(savedScene ? *savedScene : TROVA_NET::RoadFragmentScene()))
            keys << QLatin1String(SceneLibraryWord::ScenePrefix) + QString::number(scene.id);
    }
    for (const TROVA_NET::RoadContinuousScene &scene : current.continuousScenes()) {
        // A continuous scene reaches the file only by its save: one the file
        // lacks is changed, even with nothing in it yet.
        const TROVA_NET::RoadContinuousScene *savedScene = saved.continuousScene(scene.id);
        if (!savedScene || !scene.runsAs(*savedScene))
            keys << QLatin1String(SceneLibraryWord::ContinuousPrefix) + QString::number(scene.id);
    }
    return keys;
}

} // namespace

bool operator==(const HostDocumentState &a, const HostDocumentState &b)
{
    // A member added to HostDocumentState must be compared here too, or end would discard a
    // transaction that changed nothing else and Dirty would stay false.
    return a.library == b.library && a.runSettings == b.runSettings && a.externalEgos == b.externalEgos
           && a.compositions == b.compositions && a.modelParameters == b.modelParameters;
}

bool operator!=(const HostDocumentState &a, const HostDocumentState &b)
{
    return !(a == b);
}

void HostAutoHistory::reset(const HostDocumentState &saved)
{
    mUndo.clear();
    mRedo.clear();
    mTransaction = {};
    mSaved = saved;
}

void HostAutoHistory::markSaved(const HostDocumentState &saved)
{
    // The stacks stay, so undo still works after a save and can lead back to a state that differs
    // from the saved one.
    mSaved = saved;
}

// Nothing is stored inside a transaction, because end compares the state given to begin with the
// final one and so covers the changes in between.
void HostAutoHistory::record(const QString &label, const HostDocumentState &before, const HostDocumentState &after)
{
    // Even a change that changed nothing is a step: the workbench takes
    // every command back with one undo.
    if (mTransaction.open)
        return;
    push({label, true, before, after, {}});
}

void HostAutoHistory::recordUiConfig(const QString &label, const HostUiConfigChange &change,
                                     const HostDocumentState &current)
{
    // Settings are not part of HostDocumentState, so the comparison in end cannot see them; they
    // have to be collected one by one.
    if (mTransaction.open) {
        mTransaction.uiChanges.append(change);
        return;
    }
    // With changesState false, takeStep leaves the document state alone and gives back only the
    // setting.
    push({label, false, current, current, {change}});
}

QString HostAutoHistory::begin(const QString &label, const HostDocumentState &current)
{
    // Transactions do not nest: a second begin is refused and the open one goes on under its own
    // label.
    if (mTransaction.open)
        return QStringLiteral("历史事务“%1”尚未结束，不能开始新的事务。").arg(mTransaction.label);
    mTransaction.open = true;
    mTransaction.label = label;
    mTransaction.before = current;
    mTransaction.uiChanges.clear();
    return {};
}

QString HostAutoHistory::end(const HostDocumentState &current)
{
    if (!mTransaction.open)
        return QStringLiteral("没有进行中的历史事务。");
    // Only the first and last states are compared. A transaction that changes something and
    // changes it back, with no settings recorded, leaves no step, and the redo stack survives.
    Step step{mTransaction.label, mTransaction.before != current, mTransaction.before, current, mTransaction.uiChanges};
    mTransaction = {};
    if (step.changesState || !step.uiChanges.isEmpty())
        push(std::move(step));
    return {};
}

QString HostAutoHistory::undo(HostDocumentState *state, QVariantList *uiConfigStates, QString *label, bool drop)
{
    return takeStep(true, !drop, state, uiConfigStates, label);
}

QString HostAutoHistory::redo(HostDocumentState *state, QVariantList *uiConfigStates, QString *label)
{
    return takeStep(false, true, state, uiConfigStates, label);
}

QString HostAutoHistory::takeStep(bool back, bool keep, HostDocumentState *state, QVariantList *uiConfigStates,
                                  QString *label)
{
    if (mTransaction.open)
        return (back ? QStringLiteral("历史事务“%1”进行中，不能撤销。")
                     : QStringLiteral("历史事务“%1”进行中，不能重做。"))
            .arg(mTransaction.label);
    QList<Step> &from = back ? mUndo : mRedo;
    if (from.isEmpty())
        return back ? QStringLiteral("没有可撤销的操作。") : QStringLiteral("没有可重做的操作。");
    Step step = from.takeLast();
    if (step.changesState)
        *state = back ? step.before : step.after;
    // Undone, the first change's values come last, so they are the ones
    // that stay.
    for (int i = 0; i < step.uiChanges.size(); ++i) {
        // With three changes undo reads indexes 2, 1, 0 and redo 0, 1, 2. A setting that went from
        // 1 to 2 to 3 thus yields 2 then 1 on undo, and 2 then 3 on redo.
        const HostUiConfigChange &change = step.uiChanges.at(back ? step.uiChanges.size() - 1 - i : i);
        uiConfigStates->append(uiConfigState(change.configKey, back ? change.before : change.after));
    }
    *label = step.label;
    // The step is appended directly because push would clear the remaining redo steps. With keep
    // false it ends up in neither stack.
    if (keep)
        (back ? mRedo : mUndo).append(std::move(step));
    return {};
}

QVariantMap HostAutoHistory::state(const HostDocumentState &current) const
{
    // Matches the refusal in takeStep while a transaction is open; the labels below still name the
    // top steps.
    const bool stepsOpen = !mTransaction.open;
    return {{QLatin1String(History::CanUndo), stepsOpen && !mUndo.isEmpty()},
            {QLatin1String(History::CanRedo), stepsOpen && !mRedo.isEmpty()},
            {QLatin1String(History::UndoLabel),
             mUndo.isEmpty() ? QStringLiteral("撤销") : QStringLiteral("撤销：") + mUndo.last().label},
            {QLatin1String(History::RedoLabel),
             mRedo.isEmpty() ? QStringLiteral("重做") : QStringLiteral("重做：") + mRedo.last().label},
            {QLatin1String(History::Dirty), current != mSaved},
            {QLatin1String(History::DirtySceneKeys), changedScenes(current.library, mSaved.library)}};
}

void HostAutoHistory::push(Step step)
{
    mUndo.append(std::move(step));
    // The undone steps start from a state that the new step has replaced, so they can no longer
    // follow it.
    mRedo.clear();
    // The 101st step pushes out the oldest. The redo stack needs no limit of its own, since its
    // steps come from this one.
    while (mUndo.size() > MaximumSteps)
        mUndo.removeFirst();
}
