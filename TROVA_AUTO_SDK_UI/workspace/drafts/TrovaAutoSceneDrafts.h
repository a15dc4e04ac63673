#pragma once

#include "TrovaAutoDraftHostCalls.h"
#include "TrovaAutoStateWords.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

class TrovaAutoSceneHistory;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The scene drafts: the host's working copy of a scene that every change
// goes to. The workbench opens one for a new or the selected scene, sends
// changes and checkpoints, and ends it by a commit or a cancel; it keeps the
// host's record of the draft (in the context) and changes nothing in it
// itself. Also whether the scene's work is saved, and the unsaved-scene
// gate's diagnostics.
class TrovaAutoSceneDrafts : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneDrafts(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                         TrovaAutoSceneHistory &history);

    // The selected scene differs from its file.
    bool selectedSceneDirty() const;
    TrovaAutoStateWords::SceneSave sceneSaveState() const;
    // A new or changed scene, or a route being drawn.
    bool sceneWorkUnsaved() const;
    // Whether editing may go on; else `reason` says why (no project, no
    // scene, a run).
    bool sceneEditBlockReason(QString *reason = nullptr) const;
    void reportUnsavedGate(const QString &scope, const QString &action, const QString &decision);

    // A draft of a new scene in the folder; on success the draft is open.
    TrovaAutoDraftAnswer beginNewDraft(bool continuous, const QString &name, qint64 folderId);
    bool beginEditSelectedScene();
    bool updateSceneDraft(const QVariantMap &payload);
    // Makes the draft's changes a step of the host's history.
    bool checkpointSceneDraft(const QString &historyLabel, bool refreshSnapshot);
    void rereadSceneDraft();
    bool commitSceneDraft() { return commitSceneDraftInternal(false); }
    bool commitSceneDraftInternal(bool silent);
    bool cancelSceneDraft();
    bool cancelSceneDraftInternal(bool silent);
    // The host takes no history step under an open draft: a clean one is
    // closed for the step and the selected scene's opened again after it.
    // Between the two the draft counts as the one that went on.
    bool closeForHostStep();
    void reopenAfterHostStep();
    // Drops a draft of a stored scene that holds no change, before an
    // action that leaves the scene; false (with the user told) when the
    // draft has changes or the cancel failed.
    bool discardCleanSceneDraft(const QString &action, bool keepCanvasToolSession, bool silent);
    // The host's draft record; a silent change is not announced.
    void takeSceneDraft(const QVariantMap &record, bool silent);
    // The open draft's scene was renamed, or its changes counted.
    void renameOpenDraft(const QString &name);
    void markOpenDraftDirty(bool dirty);

    // Hides the route on the canvas while the draft is open: ending the
    // draft shows it again, unless the user had hidden it before.
    void hideRouteForDraft(qint64 routingId);
    // Another project, or shutdown: no route is hidden for a draft.
    void forgetDraftHiddenRoutes() { mDraftHiddenRouteIds.clear(); }

    // Leaves the canvas's drawing and lamp-binding tools.
    void endCanvasToolSession();
    bool ensureCanvasToolEditSession();

signals:
    // A draft was begun: its record is what its changes are counted against.
    void draftBegun(const QVariantMap &record);
    // The open draft closes for a host step, and is opened again after it
    // (`reopened` false when it could not be).
    void draftSuspended();
    void draftResumed(bool reopened);
    // A draft was committed into the scene of the key (empty: none known).
    void draftCommitted(const QString &sceneKey);
    // A draft was cancelled; `newScene` when it was a new scene's.
    void draftCancelled(bool continuous, bool newScene);
    // A checkpoint named the scene a continuous draft makes.
    void draftSceneIdentified(const QString &sceneKey);
    // The network's signal plan is to be read again.
    void signalPlanWanted();

private:
    void takeBegunSceneDraft(const QVariantMap &record);
    void showDraftHiddenRoutes();

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneHistory &mHistory;
    QSet<qint64> mDraftHiddenRouteIds;
};
