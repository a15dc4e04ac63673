#pragma once

namespace TrovaAutonomous {

// The kind of an externally driven vehicle. Values are part of the interface.
enum class AutoVehiType {
    Null = 0,
    AV = 1,
    EV = 2,
    SV = 3,
    HV = 4,
    RV = 5,
    NV = 6,
    MV = 7
};

} // namespace TrovaAutonomous
