#pragma once

#include <QtGlobal>

namespace TROVA_MODEL {

// Where a run stands in time: the steps taken and the simulated seconds they
// make. The step's length is the run's (a plug-in may change it before the
// first step).
struct RunClock
{
    double time = 0;
    qint64 steps = 0;
    double stepSeconds = 0.1;
    int stepMs = 100;

    qint64 timeMs() const { return steps * stepMs; }
    void setStepMs(int ms)
    {
        stepMs = ms;
        stepSeconds = ms / 1000.0;
    }
    void advance() { time = double(++steps) * stepSeconds; }
};

} // namespace TROVA_MODEL
