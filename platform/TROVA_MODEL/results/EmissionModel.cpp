#include "EmissionModel.h"

#include <algorithm>

namespace TROVA_MODEL {

namespace {

// Per pollutant: grams per second standing still, and grams per second
// for each kW/t of positive specific power.
struct Rate
{
    const char *name;
    double idle;
    double perPower;
};

constexpr Rate kRates[] = {
    {"CO2", 1.0, 0.55},
    {"NOx", 0.001, 0.0006},
    {"CO", 0.005, 0.003},
    {"PM", 0.00005, 0.00002},
};

} // namespace

QStringList EmissionModel::pollutants()
{
    QStringList names;
    for (const Rate &rate : kRates)
        names.append(QString::fromLatin1(rate.name));
    return names;
}

double EmissionModel::specificPower(double speed, double acceleration)
{
    return speed * (1.1 * acceleration + 0.132) + 0.000302 * speed * speed * speed;
}

double EmissionModel::gramsPerSecond(int pollutant, double speed, double acceleration)
{
    if (pollutant < 0 || pollutant >= int(std::size(kRates)))
        return 0;
    const Rate &rate = kRates[pollutant];
    return rate.idle + rate.perPower * std::max(0.0, specificPower(speed, acceleration));
}

} // namespace TROVA_MODEL
