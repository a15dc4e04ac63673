#pragma once

#include <QtGlobal>

namespace TROVA_MODEL {

struct SimulationOptions
{
    // The same seed on the same network repeats a run exactly.
    quint64 seed = 1;
    int stepMs = 100;
    // A vehicle closing in on the one ahead with less time to collision is
    // a near miss.
    double nearMissSeconds = 1.5;
    // For tests: from this run time on (ms; none when negative), the first
    // vehicle found following another on its lane runs into it
    // (Simulation::forceCollision).
    qint64 forcedCollisionMs = -1;
    // The run ends by itself after the step that reaches this simulated
    // time (ms; none when 0 or less), however loaded the machine.
    qint64 endMs = 0;
};

} // namespace TROVA_MODEL
