#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoSceneLibraryKeys.h"

#include <limits>

// Construction, the state words and the properties computed from them.

namespace History = TrovaAutoHostProtocol::History;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;

TrovaAutoWorkspaceController::TrovaAutoWorkspaceController(QObject *parent)
    : QObject(parent)
{
    resetSignalPlanSummary();
    resetSceneValidationSummary(QString());
    resetTrajectoryImportSummary();
    resetEgoConfigSummary();
    resetEgoExternalControlSummary();
    resetBasicPropertiesData();
    if (!mSceneDraftData.isEmpty()) {
        mSceneDraftData.clear();
        emit sceneDraftChanged();
    }
    resetRunData();
    resetResultOutputConfig();
    setManualDriveState(QVariantMap());

    mCommunicationStatusTimer.setTimerType(Qt::CoarseTimer);
    mCommunicationStatusTimer.setInterval(mCommunicationStatusRefreshSeconds * 1000);
    connect(&mCommunicationStatusTimer, &QTimer::timeout, this,
            &TrovaAutoWorkspaceController::refreshExternalCommunicationStatus);

    connect(this, &TrovaAutoWorkspaceController::workspaceSnapshotChanged, this,
            &TrovaAutoWorkspaceController::externalCommunicationItemsChanged);
    connect(this, &TrovaAutoWorkspaceController::sceneDraftChanged, this,
            &TrovaAutoWorkspaceController::simulationControlsChanged);
    connect(this, &TrovaAutoWorkspaceController::sceneDraftChanged, this,
            &TrovaAutoWorkspaceController::sceneSaveStateChanged);
    connect(this, &TrovaAutoWorkspaceController::sceneDraftChanged, this,
            &TrovaAutoWorkspaceController::sceneChangeStatsChanged);
    connect(this, &TrovaAutoWorkspaceController::sceneDraftChanged, this, [this] {
        if (mCanvasController)
            mCanvasController->setSceneDraft(mSceneDraftData);
    });
    connect(this, &TrovaAutoWorkspaceController::workspaceSnapshotChanged, this,
            &TrovaAutoWorkspaceController::sceneChangeStatsChanged);
    connect(this, &TrovaAutoWorkspaceController::signalPlanSummaryChanged, this,
            &TrovaAutoWorkspaceController::sceneChangeStatsChanged);
}

// The models and the timer go with the object; the service and the canvas
// controller belong to the UI bridge.
TrovaAutoWorkspaceController::~TrovaAutoWorkspaceController() = default;

bool TrovaAutoWorkspaceController::selectedSceneDirty() const
{
    return !mSelectedSceneId.isEmpty()
           && mAutoHistory.value(QLatin1String(History::DirtySceneKeys)).toStringList().contains(mSelectedSceneId);
}

QString TrovaAutoWorkspaceController::sceneSaveState() const
{
    if (sceneDraftActive()) {
        if (draftSourceSceneId() <= 0)
            return QStringLiteral("SceneNew");
        const bool cleanNew =
            mSceneDraftData.value(QLatin1String(SceneDraft::NewlyCreated)).toBool() && !sceneDraftDirty();
        return sceneDraftDirty() || (!cleanNew && selectedSceneDirty()) ? QStringLiteral("SceneDirty")
                                                                        : QStringLiteral("SceneSaved");
    }
    if (mSelectedSceneId.isEmpty())
        return QStringLiteral("NoScene");
    return selectedSceneDirty() ? QStringLiteral("SceneDirty") : QStringLiteral("SceneSaved");
}

bool TrovaAutoWorkspaceController::sceneEditLocked() const
{
    return mSimulationBusy || mSimulationState != QLatin1String("SimIdle");
}

bool TrovaAutoWorkspaceController::sceneDraftActive() const
{
    return mSceneDraftData.value(QLatin1String(SceneDraft::Active)).toBool();
}

qint64 TrovaAutoWorkspaceController::draftSourceSceneId() const
{
    return mSceneDraftData.value(QLatin1String(TrovaAutoHostProtocol::SceneDraft::SourceSceneId)).toLongLong();
}

bool TrovaAutoWorkspaceController::sceneDraftDirty() const
{
    return sceneDraftActive() && mSceneDraftData.value(QLatin1String(SceneDraft::Dirty)).toBool();
}

bool TrovaAutoWorkspaceController::continuousDraftActive() const
{
    return sceneDraftActive()
           && mSceneDraftData.value(QLatin1String(SceneDraft::DraftType)).toString()
                  == QLatin1String(TrovaAutoSceneLibraryKeys::Continuous);
}

void TrovaAutoWorkspaceController::setProjectState(const QString &state)
{
    if (mProjectState == state)
        return;
    mProjectState = state;
    emit projectStateChanged();
}

void TrovaAutoWorkspaceController::setProjectSummary(const QString &summary)
{
    if (mProjectSummary == summary)
        return;
    mProjectSummary = summary;
    emit projectSummaryChanged();
}

void TrovaAutoWorkspaceController::setTriggerTtcItems(const QVariantList &items)
{
    if (mTriggerTtcItems == items)
        return;
    mTriggerTtcItems = items;
    emit triggerTtcItemsChanged();
}

void TrovaAutoWorkspaceController::setContinuousRuntimeData(const QVariantMap &data)
{
    if (mContinuousRuntimeData == data)
        return;
    mContinuousRuntimeData = data;
    emit continuousRuntimeChanged();
}

QString TrovaAutoWorkspaceController::nextAvailableItemName(const QString &prefix, const QVariantList &items,
                                                            const QString &separator)
{
    int highest = 0;
    for (const QVariant &item : items) {
        const QString name = item.toMap().value(QStringLiteral("name")).toString().trimmed();
        if (!name.startsWith(prefix))
            continue;
        bool isNumber = false;
        const int number = name.mid(prefix.size()).trimmed().toInt(&isNumber, 10);
        if (isNumber && number > highest)
            highest = number;
    }
    // Past the largest number there is no next one; the name repeats it.
    const qint64 next = highest == std::numeric_limits<int>::max() ? highest : qint64(highest) + 1;
    return prefix + separator + QString::number(next);
}
