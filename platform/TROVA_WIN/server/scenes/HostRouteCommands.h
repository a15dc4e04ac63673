#pragma once

#include "HostCommandArea.h"

// The routes of a fragment draft's participants, placed on the network's
// lanes and links: previewed point by point, then made.
class HostRouteCommands : private HostCommandArea
{
public:
    explicit HostRouteCommands(HostSession &session);

    void addTo(HostCommandTable &table);

private:
    QVariantMap preview(const QVariantMap &payload);
    QVariantMap create(const QVariantMap &payload);
};
