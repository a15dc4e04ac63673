#pragma once

#include "TrovaAutoSceneChangeStats.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class TrovaAutoSceneDrafts;
class TrovaAutoSceneEditing;
class TrovaAutoWorkspaceContext;

// What counts as changed in the scene (the draft bar's statistics): the
// draft against the draft as it began, the obstacles against the obstacles
// at the last save, the signal plans against the plans at the last save or
// when the draft began. It keeps those references and follows the drafts.
class TrovaAutoSceneChanges : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneChanges(const TrovaAutoWorkspaceContext &context, const TrovaAutoSceneEditing &editing,
                          TrovaAutoSceneDrafts &drafts);

    QVariantList sceneChangeStats() const;

    // The obstacles and the signal plans as they are now: the network was
    // saved.
    void captureSceneElementBaseline();
    // The obstacles of the first full snapshot of a project.
    void captureObstaclesOnce();
    // No references: another project, or shutdown.
    void clear();

signals:
    void sceneChangeStatsChanged();

private:
    void resetSignalPlanBaseline();

    // The references of a draft closed for a host step, taken up again
    // when the same scene's draft opens after it.
    struct Suspended
    {
        bool active = false;
        qint64 sceneId = 0;
        QVariantMap sceneDraftBaseline;
        QVariantMap signalPlanBaseline;
        bool signalPlanBaselineReady = false;
    };

    // The last rows of a fragment scene and what they were counted from: a
    // snapshot that leaves the draft, the plans and the obstacles as they
    // were (shared, not copied anew) has them counted already.
    struct Counted
    {
        TrovaAutoSceneChangeStats::FragmentState reference;
        TrovaAutoSceneChangeStats::FragmentState current;
        qint64 sceneId = 0;
        QVariantList rows;
    };
    QVariantList countedRows(const TrovaAutoSceneChangeStats::FragmentState &reference,
                             const TrovaAutoSceneChangeStats::FragmentState &current, qint64 sceneId) const;

    const TrovaAutoWorkspaceContext &mContext;
    const TrovaAutoSceneEditing &mEditing;
    QVariantMap mSceneDraftBaseline;
    QVariantList mObstacleBaseline;
    bool mObstacleBaselineCaptured = false;
    QVariantMap mSignalPlanBaseline;
    bool mSignalPlanBaselineReady = false;
    Suspended mSuspended;
    mutable std::optional<Counted> mCounted;
};
