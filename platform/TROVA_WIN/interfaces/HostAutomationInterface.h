#pragma once

#include "TROVA_WIN.h"

#include <QPointer>

#include <ITrovaAutoAutomationInterface.h>

class HostMainWindow;

// The automation interface over the window's automation tools
// (HostAutomationTools), the same tools the agent gateway serves. A tool of
// no name the host knows is answered with "success" false and the reason.
class TROVA_WIN_EXPORT HostAutomationInterface : public ITrovaAutoAutomationInterface
{
public:
    HostAutomationInterface();
    ~HostAutomationInterface() override;

    void attach(HostMainWindow *window);

    QString contractVersion() override;
    QVariantMap invoke(const QString &toolName, const QVariantMap &arguments,
                       const QVariantMap &context = QVariantMap()) override;

private:
    QPointer<HostMainWindow> mWindow;
};
