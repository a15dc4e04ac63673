/*
 * Holds the open network with the simulation, draft, history and egos that belong to it. Adopting
 * another network replaces it and resets what depended on the old one, in a fixed order. The rest
 * derives answers from that state: the document state the history compares, the reason a draft
 * command is refused, and what manual driving may use.
 */
#include "HostSession.h"

#include "HostAnswer.h"
#include "HostContinuousScenes.h"
#include "HostEgos.h"
#include "HostSceneItems.h"
#include "HostTrajectoryBatches.h"
#include "NetCallbacks.h"
#include "RoadNetInterfaces.h"
#include "SimulationRunner.h"
#include "TrovaAutoHostProtocol.h"

#include <QFileInfo>

using namespace TrovaAutoHostProtocol;

HostSession::HostSession(std::shared_ptr<NetCallbacks> callbacks, QObject *parent)
    : QObject(parent)
    , mCallbacks(std::move(callbacks))
    , mEgos(new HostEgos(this))
{
}

HostSession::~HostSession() = default;

void HostSession::adopt(TROVA_NET::RoadNet &&net)
{
    // The interface objects answer from the network they were made for; a
    // run's plug-in calls use them until the run has ended. A result still
    // to be written is written for the network it belongs to.
    if (mSimulation.resultPending())
        mSimulation.writeResult(mNet.filePath());
    mSimulation.reset();
    // The callbacks must let go of the interfaces before these are destroyed, and get new ones
    // only once mNet holds the new network.
    mCallbacks->setInterfaces(nullptr);
    mInterfaces.reset();
    mNet = std::move(net);
    mInterfaces = std::make_unique<TROVA_NET::RoadNetInterfaces>(mNet);
    mCallbacks->setInterfaces(mInterfaces.get());
    mOpen = true;
    ++mToken;
    // Slots connected directly run now: they see the new network and token, but the draft and
    // history are still the old ones.
    emit adopted();
    mEgos->closeAll();
    mSimulation.reset();
    mDraft.close();
    mHistory.reset(documentState());
    HostContinuousScenes::forgetReplacedRevisions();
    HostSceneItems::forgetReplacedRouteItems();
    HostTrajectoryBatches::forgetReplacedBatchItems();
    applyRunSettingsSpeed();
}

bool HostSession::hasTemporaryPath() const
{
    // Only the last suffix counts, in either case: "a.road.TMP" is temporary, "a.tmp.road" is not.
    return QFileInfo(mNet.filePath()).suffix().compare(QLatin1String("tmp"), Qt::CaseInsensitive) == 0;
}

HostDocumentState HostSession::documentState() const
{
    return {mNet.sceneLibrary(), mNet.runSettings(), mNet.externalEgos(), mNet.vehicleCompositions(),
            mNet.modelParameters()};
}

QVariantMap HostSession::historyData(QVariantMap data) const
{
    data.insert(QLatin1String(AnswerData::History), mHistory.state(documentState()));
    return data;
}

QString HostSession::draftRefusal(bool changes, DraftKind kind) const
{
    // The order matters: the draft's kind is asked only once a draft is known to be open.
    if (!mOpen)
        return QStringLiteral("当前没有打开的路网。");
    if (!mDraft.isOpen())
        return QStringLiteral("当前没有打开的场景草稿。");
    if (kind == DraftKind::Fragment && mDraft.continuous())
        return QStringLiteral("当前打开的是连续场景草稿，不是片段式场景草稿。");
    if (kind == DraftKind::Continuous && !mDraft.continuous())
        return QStringLiteral("当前打开的是片段式场景草稿，不是连续场景草稿。");
    if (changes && mSimulation.active())
        return QStringLiteral("仿真运行或暂停期间不能修改场景。");
    return {};
}

QVariantMap HostSession::draftAnswer(const QString &message) const
{
    return HostAnswer::make(true, message, historyData(HostSceneItems::draftRecord(mDraft, mNet)), true);
}

HostManualDrive::Run HostSession::manualDriveRun() const
{
    HostManualDrive::Run run;
    run.vehicles = mSimulation.drivenVehicles();
    run.session = mToken;
    run.generation = mSimulation.generation();
    // A paused live run stays available, while a paused preview does not.
    run.available = mSimulation.active() && (mSimulation.live() || !mSimulation.paused());
    run.preview = mSimulation.active() && !mSimulation.live();
    return run;
}

void HostSession::setMultiplier(int multiplier)
{
    mSimulation.setMultiplier(multiplier);
    emit multiplierChanged(multiplier);
}

void HostSession::applyRunSettingsSpeed()
{
    const int multiplier = mNet.runSettings().multiplier;
    // A stored value outside the allowed range is ignored, not clamped: if the limit were 10, a
    // stored 50 would clamp to 10, differ, and leave the current speed. An active run keeps its
    // speed too.
    if (!mSimulation.active() && multiplier == TROVA_MODEL::SimulationRunner::clampedMultiplier(multiplier))
        setMultiplier(multiplier);
}
