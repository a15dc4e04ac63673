/*
 * Asks the host to switch its agent service on or off, or to report on it, and keeps the last
 * status it answered. Both requests end with a message to the user when the context has no command
 * service. Both pass the host's data through one private step, which signals only when the status
 * differs from the one kept.
 */
#include "TrovaAutoAiGateway.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

using namespace TrovaAutoHostProtocol;

TrovaAutoAiGateway::TrovaAutoAiGateway(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages)
    : mContext(context)
    , mMessages(messages)
{
}

void TrovaAutoAiGateway::take(const QVariantMap &status)
{
    // An equal status stops here, so repeated refreshes that bring nothing new raise no signal.
    if (status == mStatus)
        return;
    mStatus = status;
    emit statusChanged();
}

bool TrovaAutoAiGateway::configure(bool enabled, int port)
{
    TrovaAutoProjectOpenService *service = mContext.service();
    if (!service) {
        mMessages.setUserMessage(QStringLiteral("项目命令服务不可用，无法设置智能体接入服务。"),
                                 TrovaAutoMessageWords::Error);
        return false;
    }
    if (port < 1 || port > 65535) {
        mMessages.setUserMessage(QStringLiteral("智能体接入端口须为 1—65535。"), TrovaAutoMessageWords::Warning);
        return false;
    }
    const TrovaAutoWorkspaceCommandResult result = service->runWorkspaceCommand(
        QLatin1String(Command::AutomationGatewayConfigure),
        {{QLatin1String(AgentGateway::Enabled), enabled}, {QLatin1String(AgentGateway::Port), port}});
    // Taken even when the command failed, as long as data came with it; taking an empty answer
    // would wipe the status already known.
    if (!result.data.isEmpty())
        take(result.data);
    mMessages.setUserMessage(result.message, result.level);
    return result.success;
}

bool TrovaAutoAiGateway::refresh()
{
    TrovaAutoProjectOpenService *service = mContext.service();
    if (!service) {
        mMessages.setUserMessage(QStringLiteral("项目命令服务不可用，无法读取智能体接入状态。"),
                                 TrovaAutoMessageWords::Error);
        return false;
    }
    const TrovaAutoWorkspaceCommandResult result =
        service->runWorkspaceCommand(QLatin1String(Command::AutomationGatewayStatus), QVariantMap());
    // A failed read leaves the old status in place and shows the host's message; a successful one
    // says nothing to the user.
    if (!result.success) {
        mMessages.setUserMessage(result.message, result.level);
        return false;
    }
    take(result.data);
    return true;
}
