#include "TrovaAutoTrajectoryRead.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoWorkspaceContext.h"

using namespace TrovaAutoHostProtocol;

namespace {

// Often enough for a moving bar. Each step repaints the whole window,
// which on a machine without a graphics card costs tens of milliseconds of
// the processor: ten a second took a third of a preview's time.
constexpr int PollMs = 250;

QVariantMap idle()
{
    return {{QLatin1String(TrajectoryImport::Reading), false},
            {QLatin1String(TrajectoryImport::BytesRead), 0},
            {QLatin1String(TrajectoryImport::BytesTotal), 0}};
}

} // namespace

TrovaAutoTrajectoryRead::TrovaAutoTrajectoryRead(TrovaAutoWorkspaceContext &context)
    : mContext(context)
    , mProgress(idle())
{
    mPoll.setInterval(PollMs);
    connect(&mPoll, &QTimer::timeout, this, &TrovaAutoTrajectoryRead::poll);
}

void TrovaAutoTrajectoryRead::begin()
{
    mPoll.start();
}

void TrovaAutoTrajectoryRead::end()
{
    mPoll.stop();
    setProgress(idle());
}

bool TrovaAutoTrajectoryRead::cancel()
{
    if (!mContext.service() || !mProgress.value(QLatin1String(TrajectoryImport::Reading)).toBool())
        return false;
    return mContext.service()->runWorkspaceCommand(QLatin1String(Command::TrajectoryReadCancel), {}).success;
}

void TrovaAutoTrajectoryRead::poll()
{
    if (!mContext.service())
        return;
    const TrovaAutoWorkspaceCommandResult answer =
        mContext.service()->runWorkspaceCommand(QLatin1String(Command::TrajectoryReadProgress), {});
    if (answer.success)
        setProgress(answer.data);
}

void TrovaAutoTrajectoryRead::setProgress(const QVariantMap &progress)
{
    if (progress == mProgress)
        return;
    mProgress = progress;
    emit progressChanged();
}
