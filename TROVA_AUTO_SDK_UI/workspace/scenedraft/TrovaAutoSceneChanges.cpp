/*
 * Holds the reference states a scene is compared with and counts the changes against them on
 * request. The signals of the drafts and of the signal plan summary set, drop, park and restore
 * these references, while a save replaces those of the obstacles and signal plans.
 * sceneChangeStats() chooses between the continuous and the fragment comparison, and the fragment
 * one goes through a cache of a single result. Only a restored draft and
 * captureSceneElementBaseline() emit sceneChangeStatsChanged here.
 */
#include "TrovaAutoSceneChanges.h"

#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoSceneChangeStats.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceContext.h"

#include <utility>

// The context and the editing state are kept as references and must outlive this object; the
// drafts are needed just for the connections.
TrovaAutoSceneChanges::TrovaAutoSceneChanges(const TrovaAutoWorkspaceContext &context,
                                             const TrovaAutoSceneEditing &editing, TrovaAutoSceneDrafts &drafts)
    : mContext(context)
    , mEditing(editing)
{
    // A fragment draft counts its signal plans from the next summary on.
    connect(&drafts, &TrovaAutoSceneDrafts::draftBegun, this, [this](const QVariantMap &record) {
        // Shares storage with the record until one of them is written to, so the reference costs
        // no deep copy.
        mSceneDraftBaseline = record;
        if (!TrovaAutoDraftRecord(record).continuous())
            resetSignalPlanBaseline();
    });
    // The signal plan and obstacle references stay; they move in captureSceneElementBaseline().
    connect(&drafts, &TrovaAutoSceneDrafts::draftCommitted, this, [this] { mSceneDraftBaseline.clear(); });
    // The first available summary after a reset is the signal plans'
    // reference, also when a read brought the same summary again.
    connect(&editing, &TrovaAutoSceneEditing::signalPlanSummaryTaken, this, [this] {
        const QVariantMap plans = mEditing.signalPlanSummary();
        // Once a reference is held, later summaries are ignored, so that edits add up against the
        // first one. An unavailable summary leaves the wait open.
        if (mSignalPlanBaselineReady || !plans.value(QStringLiteral("available")).toBool())
            return;
        mSignalPlanBaseline = plans;
        mSignalPlanBaselineReady = true;
    });
    // An undo or redo closes the draft and opens it again: what the draft
    // changed before still counts.
    connect(&drafts, &TrovaAutoSceneDrafts::draftSuspended, this, [this] {
        // The scene id is read from the context now, so the signal has to come while the context
        // still names the draft's scene.
        mSuspended = {true, mContext.draftSourceSceneId(), mSceneDraftBaseline, mSignalPlanBaseline,
                      mSignalPlanBaselineReady};
    });
    connect(&drafts, &TrovaAutoSceneDrafts::draftResumed, this, [this](bool reopened) {
        // Emptied before the checks, so references that do not fit are dropped and cannot reach a
        // later resume. A draft parked for scene 12 and resumed on scene 15 restores nothing.
        const Suspended suspended = std::exchange(mSuspended, Suspended());
        if (!reopened || !suspended.active || mContext.draftSourceSceneId() != suspended.sceneId)
            return;
        mSceneDraftBaseline = suspended.sceneDraftBaseline;
        mSignalPlanBaseline = suspended.signalPlanBaseline;
        mSignalPlanBaselineReady = suspended.signalPlanBaselineReady;
        emit sceneChangeStatsChanged();
    });
    connect(&drafts, &TrovaAutoSceneDrafts::draftCancelled, this, [this](bool continuous) {
        mSceneDraftBaseline.clear();
        if (!continuous)
            resetSignalPlanBaseline();
    });
}

// Without an open continuous draft nothing of a continuous scene counts as
// changed.
QVariantList TrovaAutoSceneChanges::sceneChangeStats() const
{
    using namespace TrovaAutoSceneLibraryKeys;
    if (mContext.continuousDraftActive())
        return TrovaAutoSceneChangeStats::continuousRows(mSceneDraftBaseline, mContext.sceneDraft());
    const QString selected = mContext.selectedSceneId();
    // Comparing two empty scenes yields the three rows, all unmodified.
    if (selected.startsWith(QLatin1String(ContinuousPrefix)))
        return TrovaAutoSceneChangeStats::continuousRows({}, {});
    // Without a draft both draft sides are empty, so the vehicle, pedestrian and trigger rows are
    // zero while signal plans and obstacles still count.
    const bool draftOpen = mContext.sceneDraftActive();
    const qint64 sceneId = draftOpen ? mContext.draftSourceSceneId() : idOfKey(selected, ScenePrefix);
    const TrovaAutoSceneChangeStats::FragmentState reference{
        draftOpen ? mSceneDraftBaseline : QVariantMap(), mSignalPlanBaselineReady ? mSignalPlanBaseline : QVariantMap(),
        mObstacleBaseline};
    const TrovaAutoSceneChangeStats::FragmentState current{draftOpen ? mContext.sceneDraft() : QVariantMap(),
                                                           mEditing.signalPlanSummary(),
                                                           mEditing.scene().obstacleItems};
    return countedRows(reference, current, sceneId);
}

namespace {

// Compares storage, not content, and so takes constant time. Equal data in separate storage only
// costs a recount.
bool sharedState(const TrovaAutoSceneChangeStats::FragmentState &a, const TrovaAutoSceneChangeStats::FragmentState &b)
{
    return a.draft.isSharedWith(b.draft) && a.signalPlan.isSharedWith(b.signalPlan)
           && a.obstacles.isSharedWith(b.obstacles);
}

} // namespace

// The cache keeps its own copies of both sides. They hold the storage alive, and a write elsewhere
// detaches from it, so shared storage means unchanged data.
QVariantList TrovaAutoSceneChanges::countedRows(const TrovaAutoSceneChangeStats::FragmentState &reference,
                                                const TrovaAutoSceneChangeStats::FragmentState &current,
                                                qint64 sceneId) const
{
    if (!mCounted || mCounted->sceneId != sceneId || !sharedState(mCounted->reference, reference)
        || !sharedState(mCounted->current, current))
        mCounted = Counted{reference, current, sceneId, TrovaAutoSceneChangeStats::fragmentRows(reference, current, sceneId)};
    return mCounted->rows;
}

void TrovaAutoSceneChanges::captureSceneElementBaseline()
{
    mObstacleBaseline = mEditing.scene().obstacleItems;
    mObstacleBaselineCaptured = true;
    const QVariantMap plans = mEditing.signalPlanSummary();
    // If the plans are unavailable, the former signal plan reference stays in force.
    if (plans.value(QStringLiteral("available")).toBool()) {
        mSignalPlanBaseline = plans;
        mSignalPlanBaselineReady = true;
    }
    emit sceneChangeStatsChanged();
    qInfo("TROVA DUDA scene element change baseline captured: obstacles=%d signalReady=%s",
          int(mObstacleBaseline.size()), mSignalPlanBaselineReady ? "true" : "false");
}

void TrovaAutoSceneChanges::captureObstaclesOnce()
{
    // captureSceneElementBaseline() sets the flag too, so a reference taken at a save is not
    // overwritten here. Only clear() opens it again.
    if (mObstacleBaselineCaptured)
        return;
    mObstacleBaseline = mEditing.scene().obstacleItems;
    mObstacleBaselineCaptured = true;
}

void TrovaAutoSceneChanges::clear()
{
    mSceneDraftBaseline.clear();
    mObstacleBaseline.clear();
    mObstacleBaselineCaptured = false;
    resetSignalPlanBaseline();
    // Also lets go of the lists the cache keeps alive.
    mCounted.reset();
}

void TrovaAutoSceneChanges::resetSignalPlanBaseline()
{
    // Map and flag go together: the flag is what lets the next available summary become the
    // reference.
    mSignalPlanBaseline.clear();
    mSignalPlanBaselineReady = false;
}
