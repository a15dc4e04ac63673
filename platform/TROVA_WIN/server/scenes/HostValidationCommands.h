#pragma once

#include "HostCommandArea.h"

// Checks the stored scenes against the network as it is now.
class HostValidationCommands : private HostCommandArea
{
public:
    explicit HostValidationCommands(HostSession &session);

    void addTo(HostCommandTable &table);

private:
    QVariantMap validate(const QVariantMap &payload);
};
