/*
 * Turns participant kinds and route levels into words and back, using each enum's numeric value as
 * the index into a table of names.
 */
#include "RoadSceneRoute.h"

#include <cstddef>

namespace TROVA_NET {
namespace {

// The order of the words must follow the enum values: "motor" at index 1 stands for the kind of
// value 1.
const char *const KindNames[] = {"ego", "motor", "nonmotor", "pedestrian"};
const char *const LevelNames[] = {"link", "lane", "trajectory"};

// The match is exact, including case; without one, `value` stays as it was.
template<typename Enum, std::size_t Count>
bool fromName(const QString &name, const char *const (&names)[Count], Enum *value)
{
    for (std::size_t i = 0; i < Count; ++i) {
        if (name == QLatin1String(names[i])) {
            *value = Enum(i);
            return true;
        }
    }
    return false;
}

} // namespace

QString RoadSceneRouteWords::kindName(RoadParticipantKind kind)
{
    return QLatin1String(KindNames[int(kind)]);
}

bool RoadSceneRouteWords::kindFromName(const QString &name, RoadParticipantKind *kind)
{
    return fromName(name, KindNames, kind);
}

QString RoadSceneRouteWords::levelName(RoadRouteLevel level)
{
    return QLatin1String(LevelNames[int(level)]);
}

bool RoadSceneRouteWords::levelFromName(const QString &name, RoadRouteLevel *level)
{
    return fromName(name, LevelNames, level);
}

} // namespace TROVA_NET
