#pragma once

#include "HostCommandArea.h"

class HostServerWindow;

// The network's file: open, new, save and save as, the file work done by
// the window as its File menu does it.
class HostFileCommands : private HostCommandArea
{
public:
    HostFileCommands(HostSession &session, HostServerWindow &window);

    void addTo(HostCommandTable &table);

private:
    QVariantMap openNet(const QVariantMap &payload);
    QVariantMap newNet();
    QVariantMap saveNet(const QVariantMap &payload);
    QVariantMap saveNetAs(const QVariantMap &payload);
    QVariantMap saveTo(const QString &path);

    HostServerWindow &mWindow;
};
