/*
 * Holds the workspace's shared values and tells the areas when they change. Most setters return
 * early on an equal value, and those that announce store the new value before they emit, so a slot
 * reads the new state. The draft is kept as the host's record, and the questions about it are
 * answered by reading that record afresh through TrovaAutoDraftRecord. Whether a scene may be
 * edited or a run started is worked out on demand from the project, scene, draft, canvas and run
 * values.
 */
#include "TrovaAutoWorkspaceContext.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoSceneLibraryKeys.h"

#include <QDir>
#include <QFileInfo>

bool TrovaAutoSelectedScene::operator==(const TrovaAutoSelectedScene &other) const
{
    return id == other.id && name == other.name && type == other.type && status == other.status
           && summary == other.summary && warningLevel == other.warningLevel && state == other.state;
}

TrovaAutoWorkspaceContext::TrovaAutoWorkspaceContext(QObject *parent)
    : QObject(parent)
{
}

void TrovaAutoWorkspaceContext::setProjectState(TrovaAutoStateWords::Project state)
{
    if (mProjectState == state)
        return;
    mProjectState = state;
    emit projectStateChanged();
}

void TrovaAutoWorkspaceContext::markProjectDirty()
{
    // Set before the state, so that a slot of projectStateChanged() already finds the mark. It is
    // set even when the state is ProjectDirty already and nothing is announced.
    mProjectDirty = true;
    setProjectState(TrovaAutoStateWords::Project::ProjectDirty);
}

bool TrovaAutoWorkspaceContext::setProjectPath(const QString &path)
{
    if (mProjectPath == path)
        return false;
    mProjectPath = path;
    emit currentProjectPathChanged();
    return true;
}

void TrovaAutoWorkspaceContext::setProjectName(const QString &name)
{
    if (mProjectName == name)
        return;
    mProjectName = name;
    emit currentProjectNameChanged();
}

QString TrovaAutoWorkspaceContext::normalizedProjectPath() const
{
    if (mProjectPath.isEmpty())
        return {};
    // A relative path is resolved against the current directory, and "/work/a/../b" becomes
    // "/work/b". Symbolic links are not followed.
    return QDir::cleanPath(QFileInfo(mProjectPath).absoluteFilePath());
}

void TrovaAutoWorkspaceContext::setFileCommandBusy(bool busy)
{
    mFileCommandBusy = busy;
    emit fileCommandBusyChanged();
}

void TrovaAutoWorkspaceContext::setSelectedScene(const TrovaAutoSelectedScene &scene)
{
    if (scene == mScene)
        return;
    // The differences must be taken before mScene is overwritten. The signals follow once the
    // whole scene is stored, so no slot sees a new name with an old key.
    const bool keyChanged = scene.id != mScene.id;
    const bool nameChanged = scene.name != mScene.name;
    const bool stateChanged = scene.state != mScene.state;
    mScene = scene;
    if (stateChanged)
        emit sceneStateChanged();
    if (nameChanged)
        emit currentSceneNameChanged();
    emit selectedSceneChanged();
    if (keyChanged)
        emit selectedSceneKeyChanged();
}

void TrovaAutoWorkspaceContext::setSceneDraft(const QVariantMap &record, bool silent)
{
    mSceneDraft = record;
    // The page's form and the cards both derive from the record, so they are renewed before the
    // signal, and on a silent change too.
    mSceneDraftForPage.clear();
    mSceneDraftForPageMade = false;
    mSceneDraftCards.take(record);
    if (!silent)
        emit sceneDraftChanged();
}

QVariantMap TrovaAutoWorkspaceContext::sceneDraftForPage() const
{
    // A flag and not an emptiness test, because the page's form of an empty record is itself
    // empty.
    if (!mSceneDraftForPageMade) {
        mSceneDraftForPage = TrovaAutoDraftRecord(mSceneDraft).forPage();
        mSceneDraftForPageMade = true;
    }
    return mSceneDraftForPage;
}

bool TrovaAutoWorkspaceContext::sceneDraftActive() const
{
    return TrovaAutoDraftRecord(mSceneDraft).active();
}

bool TrovaAutoWorkspaceContext::sceneDraftDirty() const
{
    const TrovaAutoDraftRecord draft(mSceneDraft);
    // The dirty mark of a record that is not active does not count.
    return draft.active() && draft.dirty();
}

bool TrovaAutoWorkspaceContext::continuousDraftActive() const
{
    const TrovaAutoDraftRecord draft(mSceneDraft);
    return draft.active() && draft.continuous();
}

qint64 TrovaAutoWorkspaceContext::draftSourceSceneId() const
{
    return TrovaAutoDraftRecord(mSceneDraft).sourceSceneId();
}

QString TrovaAutoWorkspaceContext::draftSceneKey() const
{
    const qint64 sceneId = draftSourceSceneId();
    if (sceneId < 1)
        return {};
    // Source id 12 gives "continuous:12" for an active continuous draft and "scene:12" otherwise,
    // as an empty type names a fragment scene.
    return TrovaAutoSceneLibraryKeys::sceneKey(
        continuousDraftActive() ? QLatin1String(TrovaAutoSceneLibraryKeys::Continuous) : QString(), sceneId);
}

void TrovaAutoWorkspaceContext::setSimulationState(TrovaAutoStateWords::Run state)
{
    if (state == mSimulationState)
        return;
    const TrovaAutoStateWords::Run previous = mSimulationState;
    mSimulationState = state;
    emit runStateChanged(previous, state);
}

void TrovaAutoWorkspaceContext::setSimulationBusy(bool busy)
{
    if (mSimulationBusy == busy)
        return;
    mSimulationBusy = busy;
    emit simulationBusyChanged();
}

bool TrovaAutoWorkspaceContext::sceneEditLocked() const
{
    // The busy flag covers a run command that has not yet moved the state. The stopping states
    // lock the scene as well, since anything but idle does.
    return mSimulationBusy || mSimulationState != TrovaAutoStateWords::Run::SimIdle;
}

bool TrovaAutoWorkspaceContext::runStartAllowed() const
{
    // An open draft blocks the start even when it has no changes.
    return projectOpen() && mScene.state != TrovaAutoStateWords::Scene::NoScene && !mScene.id.isEmpty()
           && !mSimulationBusy && !sceneDraftActive() && !routeDrawingInProgress()
           && mSimulationState == TrovaAutoStateWords::Run::SimIdle;
}

bool TrovaAutoWorkspaceContext::routeDrawingInProgress() const
{
    // Without a canvas no route counts as being drawn, so a start is not held back by it.
    return mCanvas && mCanvas->hasRouteDraftPoints();
}
