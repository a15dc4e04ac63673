#pragma once

#include <QString>

#include <utility>

namespace Online {

// One colour of a signal phase's colour sequence and how long it lasts.
struct ColorInterval
{
    ColorInterval() = default;
    ColorInterval(QString c, int t) : color(std::move(c)), interval(t) {}

    QString color;
    int interval = 0;
};

} // namespace Online
