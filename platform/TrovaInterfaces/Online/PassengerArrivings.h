#pragma once

namespace Online {

// The passengers that arrive at a bus station within one time window.
struct PassengerArrivings
{
    long passengerArrivingID = 0;
    long startTime = 0;
    long endTime = 0;
    int passengerCount = 0;
};

} // namespace Online
