#pragma once

namespace TROVA_MODEL {

// The limits of the evaluation rules (README.md, "Evaluating a run").
namespace RunEvaluationLimits {
// Safety: TTC, PET and clearance below these are warned of; a departure
// from the lane or a turn against the route counts once it lasts this long.
inline constexpr double TtcSec = 2.0;
inline constexpr double PetSec = 1.5;
inline constexpr double ClearanceM = 1.0;
inline constexpr double LaneDepartureM = 0.2;
inline constexpr double LaneDepartureSec = 0.5;
inline constexpr double WrongWayDeg = 90;
inline constexpr double WrongWaySec = 1.0;
// Efficiency: the front within this of the route's end completes it,
// unless it left the route's roads for this long before; moving backwards
// faster than this is reversing (m/s).
inline constexpr double MissionReachM = 3.0;
inline constexpr double OffRoadsSec = 1.0;
inline constexpr double ReverseSpeed = 0.1;
// Comfort, absolute values.
inline constexpr double Acceleration = 3.0;
inline constexpr double Jerk = 6.0;
inline constexpr double LateralAcceleration = 2.5;
inline constexpr double LateralJerk = 1.0;
inline constexpr double YawRate = 0.5;
// Rates of change (jerks, the yaw rate) are taken over this window.
inline constexpr double RateWindowSec = 0.5;
inline constexpr double PassScore = 60.0;
} // namespace RunEvaluationLimits

// The types of the key events of an evaluation.
namespace RunEvaluationEvent {
inline constexpr char Collision[] = "collision";
inline constexpr char RedLight[] = "redLight";
inline constexpr char Ttc[] = "ttc";
inline constexpr char Pet[] = "pet";
inline constexpr char LaneDeparture[] = "laneDeparture";
inline constexpr char WrongWay[] = "wrongWay";
inline constexpr char Clearance[] = "clearance";
inline constexpr char Reverse[] = "reverse";
inline constexpr char LongitudinalAcceleration[] = "longitudinalAcceleration";
inline constexpr char LongitudinalJerk[] = "longitudinalJerk";
inline constexpr char LateralAcceleration[] = "lateralAcceleration";
inline constexpr char LateralJerk[] = "lateralJerk";
inline constexpr char YawRate[] = "yawRate";
// A driven vehicle's move beyond its own acceleration or deceleration.
inline constexpr char VehicleLimit[] = "vehicleLimit";
} // namespace RunEvaluationEvent

} // namespace TROVA_MODEL
