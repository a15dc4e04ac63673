#pragma once

namespace Online::Junction {

// A time interval of junction flows.
struct FlowTimeInterval
{
    long timeId = 0;
    long startTime = 0;
    long endTime = 0;
};

} // namespace Online::Junction
