/*
 * Carries a start request through its gates in order: no route drawing under way, link state
 * reread for a live run, assignments accepted, command taken. Each gate that fails returns false,
 * and nothing is recorded or remembered before the command is taken. The assignments that passed
 * the check, not the raw list from the caller, go into the command and the records.
 */
#include "TrovaAutoRunStart.h"

#include "TrovaAutoEgoAssignments.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoRunCommands.h"
#include "TrovaAutoRunControl.h"
#include "TrovaAutoRunHostCalls.h"
#include "TrovaAutoVehiclesUnderTest.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

namespace RunMode = TrovaAutoHostProtocol::RunMode;

TrovaAutoRunStart::TrovaAutoRunStart(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                     TrovaAutoRunControl &runs, TrovaAutoRunCommands &commands,
                                     TrovaAutoEgoAssignments &assignments, TrovaAutoVehiclesUnderTest &vehicles)
    : mContext(context)
    , mMessages(messages)
    , mRuns(runs)
    , mCommands(commands)
    , mAssignments(assignments)
    , mVehicles(vehicles)
{
}

bool TrovaAutoRunStart::startLiveSimulation(const QVariantList &assignments)
{
    const QString warning = QStringLiteral("warning");
    const QString simulation = QStringLiteral("simulation");
    if (mContext.routeDrawingInProgress()) {
        const QString message = QStringLiteral("正在绘制路径，请先完成或取消绘制后再%1。").arg(QStringLiteral("开始仿真"));
        mMessages.setUserMessage(message, warning);
        mMessages.appendOperationLog(QStringLiteral("仿真启动阻止"), simulation, QStringLiteral("未执行"), message,
                                     warning);
        return false;
    }
    const QString mode = mRuns.simulationMode();
    // Must come before the check, so that the assignments are judged against the vehicles as they
    // are now.
    if (mode == QLatin1String(RunMode::Live))
        refreshLiveLinks();
    const TrovaAutoEgoAssignmentCheck check = mAssignments.check(assignments, mode);
    if (!check.passed()) {
        mMessages.setUserMessage(check.refusal, warning);
        // Some refusals are only shown to the user; the check decides which of them also enter the
        // operation log.
        if (check.logged)
            mMessages.appendOperationLog(QStringLiteral("主车关联"), simulation, QStringLiteral("未执行"),
                                         check.refusal, warning);
        return false;
    }

    // Sent before the command, so listeners hear of a start that startWith may still turn down.
    emit startRequested();
    if (!mCommands.startWith(check.confirmed))
        return false;
    // Reached only once the command was taken, so a failed start leaves the earlier record and
    // remembered choices alone.
    if (mode == QLatin1String(RunMode::Live))
        mAssignments.setLiveRunEgoRecord(check.confirmed);
    mAssignments.remember(check.confirmed, mode);
    qInfo("TROVA DUDA ego assignments started for current run: %d %s", int(check.confirmed.size()),
          qUtf8Printable(mContext.selectedSceneId()));
    return true;
}

// A failed read keeps the vehicles as they were; a read that lists none
// leaves none.
void TrovaAutoRunStart::refreshLiveLinks()
{
    // A missing service ends like a failed read: no signal, and the start goes on to the check.
    TrovaAutoProjectOpenService *service = mContext.service();
    QVariantList items;
    if (!service || !TrovaAutoRunHostCalls::communicationStatus(*service, &items))
        return;
    mVehicles.takeExternalEgoItems(items);
    emit externalEgoItemsReplaced();
}
