/*
 * Copies saved car-following settings onto one vehicle type, overwriting just those of its values
 * for which a usable number was saved. The saved values are looked up once; then either the
 * non-motor keys or the keys of the chosen motor model are read, each through one helper that
 * checks the number before storing it.
 */
#include "ModelParameterEffects.h"

#include <cmath>

namespace TROVA_MODEL {

namespace {

// The saved value of the key when it is a finite number within the range.
void take(const QVariantMap &saved, const char *key, double minimum, double *target)
{
    const QVariant value = saved.value(QLatin1String(key));
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (value.isValid() && isNumber && std::isfinite(number) && number >= minimum)
        *target = number;
}

} // namespace

void applyModelParameters(const TROVA_NET::RoadModelParameters &parameters, SimulationNetwork::VehicleType *type)
{
    const QVariantMap saved = parameters.values.value(QStringLiteral("following"));
    if (saved.isEmpty())
        return;
    if (type->nonMotor) {
        take(saved, "nonmotor.spaceBetween", 0, &type->minGap);
        take(saved, "nonmotor.safeTimeInterval", 0, &type->timeHeadway);
        take(saved, "nonmotor.maxAcce", 0.1, &type->maxAcceleration);
        take(saved, "nonmotor.desireDece", 0.1, &type->comfortableDeceleration);
        // The hardest braking must not be weaker than the comfortable one: a saved 6 over a
        // maximum of 5 lifts the maximum to 6.
        type->maxDeceleration = std::max(type->maxDeceleration, type->comfortableDeceleration);
        return;
    }
    switch (parameters.motorModelIndex) {
    case 0:
        take(saved, "motor.spaceBetween", 0, &type->minGap);
        take(saved, "motor.safeTimeInterval", 0, &type->timeHeadway);
        break;
    case 1:
        take(saved, "ovm.hc", 0, &type->minGap);
        break;
    case 2:
        take(saved, "w74.AXAdd", 0, &type->minGap);
        break;
    default:
        take(saved, "w99.CC0", 0, &type->minGap);
        take(saved, "w99.CC1", 0, &type->timeHeadway);
        break;
    }
}

} // namespace TROVA_MODEL
