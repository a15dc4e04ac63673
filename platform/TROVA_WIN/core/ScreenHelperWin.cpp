/*
 * Reads the primary screen's available area and scale through Qt.
 */
#include "ScreenHelperWin.h"

#include <QGuiApplication>
#include <QScreen>

bool ScreenHelperWin::screenPropties(int &x, int &y, int &width, int &height, double &scale)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect area = screen->availableGeometry();
    x = area.x();
    y = area.y();
    width = area.width();
    height = area.height();
    // 120 logical dpi at a pixel ratio of 2 gives 1.25 * 2 = 2.5.
    scale = screen->logicalDotsPerInch() / 96.0 * screen->devicePixelRatio();
    return true;
}
