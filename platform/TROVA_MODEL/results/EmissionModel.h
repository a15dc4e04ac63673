#pragma once

#include "TrovaModelGlobal.h"

#include <QStringList>

namespace TROVA_MODEL {

// What a motor vehicle emits each second, from its speed and acceleration
// through its specific power (README.md, "Emissions"). Non-motor vehicles
// emit nothing.
class TROVA_MODEL_EXPORT EmissionModel
{
public:
    // The pollutants it knows: "CO2", "NOx", "CO", "PM".
    static QStringList pollutants();
    // Vehicle specific power, kW/t, at `speed` m/s and `acceleration` m/s².
    static double specificPower(double speed, double acceleration);
    // Grams per second of the pollutant (an index into pollutants()).
    static double gramsPerSecond(int pollutant, double speed, double acceleration);
};

} // namespace TROVA_MODEL
