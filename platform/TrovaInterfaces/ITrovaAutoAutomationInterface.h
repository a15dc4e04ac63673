#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>
#include <QVariantMap>

// The host's automation tools: each runs by name with a map of arguments and
// an optional map of context, and answers with a map.
class TROVAINTERFACES_EXPORT ITrovaAutoAutomationInterface
{
public:
    ITrovaAutoAutomationInterface();
    virtual ~ITrovaAutoAutomationInterface();

    // The version of the tools' contract: their names and maps.
    virtual QString contractVersion() = 0;
    virtual QVariantMap invoke(const QString &toolName, const QVariantMap &arguments,
                               const QVariantMap &context = QVariantMap()) = 0;
};
