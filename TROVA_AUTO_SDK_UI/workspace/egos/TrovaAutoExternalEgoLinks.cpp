/*
 * Sends link commands for external vehicles to the host and keeps the vehicle list that its
 * answers carry. A successful command gets two messages: one at once, that it was requested, and a
 * later one from a single-shot timer, which reads the status again and tells how that vehicle's
 * link came out. Separately a repeating timer rereads the list without any message. All these
 * paths replace the same list, so the latest answer wins.
 */
#include "TrovaAutoExternalEgoLinks.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

using namespace TrovaAutoHostProtocol;

namespace {

constexpr int RefreshSeconds = 3;

// Data without the key gives an empty list. A status answer like that clears the kept list, while
// a command answer like that is ignored.
QVariantList itemsOf(const QVariantMap &data)
{
    return data.value(QLatin1String(AnswerData::Items)).toList();
}

} // namespace

TrovaAutoExternalEgoLinks::TrovaAutoExternalEgoLinks(TrovaAutoWorkspaceContext &context,
                                                     TrovaAutoWorkspaceMessages &messages)
    : mContext(context)
    , mMessages(messages)
{
    // Set here and not at the start, so the interval reads as 3000 ms even while the timer is
    // stopped.
    mStatusTimer.setInterval(RefreshSeconds * 1000);
    connect(&mStatusTimer, &QTimer::timeout, this, &TrovaAutoExternalEgoLinks::refreshStatus);
}

void TrovaAutoExternalEgoLinks::startStatusRefresh()
{
    // Starting a running QTimer begins its interval anew, so repeated calls would keep pushing the
    // next refresh back.
    if (!mStatusTimer.isActive())
        mStatusTimer.start();
}

void TrovaAutoExternalEgoLinks::replaceItems(const QVariantList &items)
{
    mItems = items;
    emit itemsChanged();
}

int TrovaAutoExternalEgoLinks::reportDelayMs(const QString &commandKey, qlonglong externalEgoId) const
{
    if (commandKey != QLatin1String(Command::ExternalCommunicationTest)
        && commandKey != QLatin1String(Command::ExternalCommunicationStart))
        return 100;
    for (const QVariant &entry : mItems) {
        const QVariantMap item = entry.toMap();
        // A listed time-out of 2000 ms gives a report after 2250 ms; an item with no time-out
        // entry counts as 1000 and gives 1250.
        if (item.value(QLatin1String(ExternalEgoItem::Id)).toLongLong() == externalEgoId)
            return item.value(QLatin1String(ExternalEgoItem::ControlTimeoutMs), 1000).toInt() + 250;
    }
    return 1250;
}

bool TrovaAutoExternalEgoLinks::requestCommand(const QString &commandKey, const QVariantMap &payload)
{
    const bool test = commandKey == QLatin1String(Command::ExternalCommunicationTest);
    // Every command but the test goes under the second title, a stop included.
    const QString title = test ? QStringLiteral("主车连接测试") : QStringLiteral("主车连接");
    TrovaAutoProjectOpenService *service = mContext.service();
    if (!service) {
        const QString message = QStringLiteral("项目命令服务不可用，无法执行外接 TCP/Protobuf 通信命令。");
        mMessages.setUserMessage(message, TrovaAutoMessageWords::Error);
        mMessages.appendOperationLog(title, QStringLiteral("runtime"), QStringLiteral("失败"), message,
                                     TrovaAutoMessageWords::Error);
        return false;
    }
    const TrovaAutoWorkspaceCommandResult result = service->runWorkspaceCommand(commandKey, payload);
    const QString level = !result.level.isEmpty() ? result.level
                          : result.success        ? TrovaAutoMessageWords::Info
                                                  : TrovaAutoMessageWords::Warning;
    // A payload without an id gives 0 here; the later report then still renews the list, but
    // speaks only if an item has the id 0.
    const qlonglong externalEgoId = payload.value(QLatin1String(EgoPayload::ExternalEgoId)).toLongLong();
    const bool opens = test || commandKey == QLatin1String(Command::ExternalCommunicationStart);
    if (result.success) {
        const QVariantList items = itemsOf(result.data);
        // The list is replaced before the delay is worked out, so the vehicle's time-out is read
        // from the newest items.
        if (!items.isEmpty())
            replaceItems(items);
        // Id and title are captured by value because this method has returned by the time the
        // report runs. With this object as the timer's context, Qt drops the call if the object is
        // destroyed first.
        QTimer::singleShot(reportDelayMs(commandKey, externalEgoId), this,
                           [this, externalEgoId, title] { report(externalEgoId, title); });
    }
    // For an accepted test or start the log says only that connecting has begun, since the outcome
    // is not known until the report; a stop or a failure logs the host's own message.
    mMessages.appendOperationLog(title, QStringLiteral("runtime"),
                                 result.success ? QStringLiteral("已请求") : QStringLiteral("失败"),
                                 result.success && opens ? QStringLiteral("已发起连接") : result.message, level);
    mMessages.setUserMessage(result.message, level);
    return result.success;
}

void TrovaAutoExternalEgoLinks::report(qlonglong externalEgoId, const QString &title)
{
    // Fetched again and not carried over from the request, as the service may be gone once the
    // delay has passed.
    TrovaAutoProjectOpenService *service = mContext.service();
    if (!service)
        return;
    const TrovaAutoWorkspaceCommandResult result =
        service->runWorkspaceCommand(QLatin1String(Command::ExternalCommunicationStatus), QVariantMap());
    if (!result.success) {
        mMessages.setUserMessage(result.message, TrovaAutoMessageWords::Warning);
        return;
    }
    replaceItems(itemsOf(result.data));
    // A vehicle that has left the list in the meantime gets no message; the list itself is already
    // renewed.
    for (const QVariant &entry : qAsConst(mItems)) {
        const QVariantMap item = entry.toMap();
        if (item.value(QLatin1String(ExternalEgoItem::Id)).toLongLong() != externalEgoId)
            continue;
        const QString state = item.value(QLatin1String(ExternalEgoItem::CommunicationState)).toString();
        const QString statusText = item.value(QLatin1String(ExternalEgoItem::CommunicationStatusText)).toString();
        const QString lastError = item.value(QLatin1String(ExternalEgoItem::CommunicationLastError)).toString();
        // A recorded error counts as a failure whatever the state says. The state is matched by
        // part and without regard to case, so a word such as ConnectFailed would count too.
        const bool failed = !lastError.isEmpty() || state.contains(QLatin1String("failed"), Qt::CaseInsensitive)
                            || state.contains(QLatin1String("error"), Qt::CaseInsensitive);
        // An open link alone is not logged as a success: the controller program must be online as
        // well, otherwise the host's status text is logged.
        const bool connected = !failed && item.value(QLatin1String(ExternalEgoItem::CommunicationConnected)).toBool()
                               && item.value(QLatin1String(ExternalEgoItem::AlgorithmOnline)).toBool();
        const QString level = failed ? TrovaAutoMessageWords::Warning : TrovaAutoMessageWords::Info;
        mMessages.setUserMessage(statusText, level);
        mMessages.appendOperationLog(title, QStringLiteral("runtime"), state,
                                     connected ? QStringLiteral("连接成功") : statusText, level);
        return;
    }
}

// The status answer is the whole list: one that lists nothing empties it.
bool TrovaAutoExternalEgoLinks::refreshStatus()
{
    TrovaAutoProjectOpenService *service = mContext.service();
    // Failures here stay silent because the timer calls this every three seconds, and a message
    // each time would bury the others. The timer keeps running without a project; its calls just
    // end here.
    if (!service || !mContext.projectOpen())
        return false;
    const TrovaAutoWorkspaceCommandResult result =
        service->runWorkspaceCommand(QLatin1String(Command::ExternalCommunicationStatus), QVariantMap());
    if (!result.success)
        return false;
    const QVariantList items = itemsOf(result.data);
    // Compared first so that a refresh with no news does not make listeners rebuild their view.
    if (items != mItems)
        replaceItems(items);
    return true;
}

// The interval is part of the simulation configuration, written as 3 s.
bool TrovaAutoExternalEgoLinks::setRefreshSeconds(int seconds)
{
    if (!mContext.sceneEditLocked() && seconds >= 1 && seconds <= 60) {
        emit refreshSecondsAccepted();
        return true;
    }
    mMessages.setUserMessage(QStringLiteral("请在停止仿真后设置通信状态刷新间隔，范围为 1–60 秒。"),
                             TrovaAutoMessageWords::Warning);
    return false;
}
