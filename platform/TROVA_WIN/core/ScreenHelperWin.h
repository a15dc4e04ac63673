#pragma once

#include "TROVA_WIN.h"

class TROVA_WIN_EXPORT ScreenHelperWin
{
public:
    // The primary screen's available area and its scale against 96 dpi.
    // False, with every value untouched, when there is no screen.
    static bool screenPropties(int &x, int &y, int &width, int &height, double &scale);
};
