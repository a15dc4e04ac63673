/*
 * Validates the settings of a vehicle under test and compares two sets of them. The check stops at
 * the first unusable value and reports it, so later faults show up only once the earlier ones are
 * mended.
 */
#include "RoadExternalEgo.h"

#include "RoadValueChecks.h"

#include <cmath>

namespace TROVA_NET {

namespace {

// Beyond any road vehicle's top speed (km/h): a faster one would cross the
// network within a few steps.
constexpr double FastestKmh = 1000;

} // namespace

bool RoadExternalEgo::check(QString *error) const
{
    // The id comes first and the name second because the messages further down identify the
    // vehicle by them.
    if (id <= 0)
        return fail(error, tr("A vehicle under test has the id %1; user vehicles have ids above 0.").arg(id));
    if (name.trimmed().isEmpty())
        return fail(error, tr("Vehicle under test %1 has no name.").arg(id));
    // Pairs each value with the word for it in the message, so one loop covers all six.
    const struct
    {
        const char *what;
        double value;
    } positives[] = {{"length", lengthMeters},           {"width", widthMeters},
                     {"height", heightMeters},           {"top speed", maxSpeedKmh},
                     {"acceleration", maxAcceleration}, {"deceleration", maxDeceleration}};
    for (const auto &p : positives) {
        // NaN compares false with everything and would pass the test against 0 alone, hence
        // isfinite as well.
        if (!std::isfinite(p.value) || p.value <= 0)
            return fail(error, tr("Vehicle under test \"%1\" has the %2 %3; it must be above 0.")
                                   .arg(name, QLatin1String(p.what))
                                   .arg(p.value));
    }
    // Exactly 1000 km/h still passes.
    if (maxSpeedKmh > FastestKmh)
        return fail(error, tr("Vehicle under test \"%1\" has the top speed %2 km/h; it must be at most %3 km/h.")
                               .arg(name)
                               .arg(maxSpeedKmh)
                               .arg(FastestKmh));
    // Only a blank address is refused here; whether it can be reached is not tried.
    if (remoteHost.trimmed().isEmpty())
        return fail(error, tr("Vehicle under test \"%1\" has no controller address.").arg(name));
    // The default port 0 fails, so a port has to be set before a vehicle passes.
    if (remotePort < 1 || remotePort > 65535)
        return fail(error, tr("Vehicle under test \"%1\" has the port %2; it must be 1 to 65535.")
                               .arg(name)
                               .arg(remotePort));
    // Both ends of the range are allowed. The message gives the value but not which of the two
    // intervals it belongs to.
    for (int interval : {controlTimeoutMs, reconnectIntervalMs}) {
        if (interval < MinimumIntervalMs || interval > MaximumIntervalMs)
            return fail(error, tr("Vehicle under test \"%1\" has an interval of %2 ms; it must be %3 to %4 ms.")
                                   .arg(name)
                                   .arg(interval)
                                   .arg(MinimumIntervalMs)
                                   .arg(MaximumIntervalMs));
    }
    return true;
}

bool operator==(const RoadExternalEgo &a, const RoadExternalEgo &b)
{
    // Floating-point values are compared exactly, without a tolerance, so the smallest change
    // makes two vehicles differ.
    return a.id == b.id && a.name == b.name && a.lengthMeters == b.lengthMeters && a.widthMeters == b.widthMeters
           && a.heightMeters == b.heightMeters && a.maxSpeedKmh == b.maxSpeedKmh
           && a.maxAcceleration == b.maxAcceleration && a.maxDeceleration == b.maxDeceleration
           && a.remoteHost == b.remoteHost && a.remotePort == b.remotePort
           && a.controlTimeoutMs == b.controlTimeoutMs && a.reconnectIntervalMs == b.reconnectIntervalMs;
}

} // namespace TROVA_NET
