#include "SignalController.h"

#include "SimulationNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {

SignalController::SignalController(const SimulationNetwork &network)
    : mNetwork(network)
    , mColours(network.lamps.size(), LampColour::Off)
    , mRemaining(network.lamps.size(), std::numeric_limits<double>::infinity())
    , mPhaseColours(network.phases.size(), LampColour::Red)
{
}

void SignalController::update(double time)
{
    for (const SimulationNetwork::Plan &plan : mNetwork.plans) {
        for (int i = plan.lampBegin; i < plan.lampEnd; ++i) {
            const int lamp = mNetwork.planLamps[size_t(i)];
            mColours[size_t(lamp)] = LampColour::Red;
            mRemaining[size_t(lamp)] = std::numeric_limits<double>::infinity();
        }
        std::fill(mPhaseColours.begin() + plan.phaseBegin, mPhaseColours.begin() + plan.phaseEnd, LampColour::Red);
        double local = std::fmod(time - plan.offset, plan.cycle);
        if (local < 0)
            local += plan.cycle;
        double start = 0;
        for (int p = plan.phaseBegin; p < plan.phaseEnd; ++p) {
            const SimulationNetwork::Phase &phase = mNetwork.phases[size_t(p)];
            const double greenEnd = start + phase.green;
            const double amberEnd = greenEnd + phase.amber;
            start = amberEnd + phase.clearance;
            if (local >= start)
                continue;
            // The running phase; in its clearance time every lamp stays red.
            if (local < amberEnd) {
                const bool green = local < greenEnd;
                mPhaseColours[size_t(p)] = green ? LampColour::Green : LampColour::Amber;
                for (int i = phase.lampBegin; i < phase.lampEnd; ++i) {
                    const int lamp = mNetwork.phaseLamps[size_t(i)];
                    mColours[size_t(lamp)] = green ? LampColour::Green : LampColour::Amber;
                    mRemaining[size_t(lamp)] = (green ? greenEnd : amberEnd) - local;
                }
            }
            break;
        }
    }
}

} // namespace TROVA_MODEL
