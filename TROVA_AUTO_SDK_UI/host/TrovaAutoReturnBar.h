#pragma once

#include <QWidget>

// The small bar at the top of the simulator's own window that leads back to
// the workbench: the title "CORVEX" and the button "TROVA DUDA". A frameless
// tool window of the host window, in the workbench's light or dark look.
class TrovaAutoReturnBar : public QWidget
{
    Q_OBJECT

public:
    explicit TrovaAutoReturnBar(QWidget *hostWindow);

    void applyTheme(bool light);
    // Centred at the top of the host window's frame.
    void placeOnHostWindow();

signals:
    void returnRequested();
};
