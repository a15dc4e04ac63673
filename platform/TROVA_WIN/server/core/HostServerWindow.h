#pragma once

#include <QRectF>
#include <QString>

// What the command server asks of the window it serves: the file work the
// window's menus do too, the user's choice of a file, and where the network
// is drawn.
class HostServerWindow
{
public:
    // Each returns an empty text on success, else the reason.
    virtual QString loadNetwork(const QString &path) = 0;
    virtual QString saveNetwork(const QString &path) = 0;
    // A blank network under a temporary name.
    virtual void newNetwork() = 0;
    // The network file the user chooses to open or save as; empty when the
    // user cancels.
    virtual QString chooseNetworkToOpen() = 0;
    virtual QString chooseSavePath() = 0;
    // The drawn network's bounds; null when nothing is drawn.
    virtual QRectF networkBounds() const = 0;

protected:
    ~HostServerWindow() = default;
};
