#pragma once

#include "TrovaModelGlobal.h"

#include <vector>

namespace TROVA_MODEL {

class SimulationNetwork;

// What a signal lamp shows. A lamp that no plan controls stays dark.
enum class LampColour : quint8 { Off, Green, Amber, Red };

// Runs the fixed-time plans: at a time, which colour each lamp shows and
// how long it keeps showing it.
class SignalController
{
public:
    explicit SignalController(const SimulationNetwork &network);

    // Every lamp's colour at `time` (seconds from the start of the run).
    void update(double time);

    LampColour colour(int lamp) const { return mColours[size_t(lamp)]; }
    // Seconds until a green or amber lamp changes.
    double remaining(int lamp) const { return mRemaining[size_t(lamp)]; }
    const std::vector<LampColour> &colours() const { return mColours; }
    // What a lamp that follows a phase (an index) shows: green and amber in
    // the phase's times, red otherwise.
    LampColour phaseColour(int phase) const { return mPhaseColours[size_t(phase)]; }

private:
    const SimulationNetwork &mNetwork;
    std::vector<LampColour> mColours;
    std::vector<double> mRemaining;
    std::vector<LampColour> mPhaseColours;
};

} // namespace TROVA_MODEL
