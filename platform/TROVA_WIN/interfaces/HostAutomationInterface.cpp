/*
 * Passes tool calls by name to the attached window's tools, and turns a missing window, a wrong
 * thread or an unknown name into a failed answer with a message for the user.
 */
#include "HostAutomationInterface.h"

#include "HostAnswer.h"
#include "HostMainWindow.h"
#include "TrovaAutoHostProtocol.h"

#include <QThread>

using namespace TrovaAutoHostProtocol;

HostAutomationInterface::HostAutomationInterface() = default;

HostAutomationInterface::~HostAutomationInterface() = default;

void HostAutomationInterface::attach(HostMainWindow *window)
{
    mWindow = window;
}

QString HostAutomationInterface::contractVersion()
{
    return QLatin1String(AutomationTool::ContractVersion);
}

// The tools work on the window: on its thread only.
QVariantMap HostAutomationInterface::invoke(const QString &toolName, const QVariantMap &arguments,
                                            const QVariantMap &context)
{
    // A QPointer is null before attach() and again once the window is destroyed. This test comes
    // first because the next one reads the window's thread.
    if (!mWindow)
        return HostAnswer::fail(QStringLiteral("主机窗口已关闭。"));
    if (QThread::currentThread() != mWindow->thread())
        return HostAnswer::fail(QStringLiteral("自动化工具只在主机窗口的线程上运行。"));
    QVariantMap answer;
    if (!mWindow->automationTools().invoke(toolName, arguments, context, &answer))
        return HostAnswer::fail(QStringLiteral("未知的工具“%1”。").arg(toolName));
    return answer;
}
