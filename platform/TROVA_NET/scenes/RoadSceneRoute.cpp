#include "RoadSceneRoute.h"

#include <QCoreApplication>

#include <cstddef>

namespace TROVA_NET {
namespace {

const char *const KindNames[] = {"ego", "motor", "nonmotor", "pedestrian"};
const char *const LevelNames[] = {"link", "lane", "trajectory"};
const char *const KindLabels[] = {QT_TRANSLATE_NOOP("RoadSceneRouteWords", "ego vehicles"),
                                  QT_TRANSLATE_NOOP("RoadSceneRouteWords", "motor vehicles"),
                                  QT_TRANSLATE_NOOP("RoadSceneRouteWords", "non-motor vehicles"),
                                  QT_TRANSLATE_NOOP("RoadSceneRouteWords", "pedestrians")};
const char *const LevelLabels[] = {QT_TRANSLATE_NOOP("RoadSceneRouteWords", "link"),
                                   QT_TRANSLATE_NOOP("RoadSceneRouteWords", "lane"),
                                   QT_TRANSLATE_NOOP("RoadSceneRouteWords", "trajectory")};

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

QString RoadSceneRouteWords::kindLabel(RoadParticipantKind kind)
{
    return QCoreApplication::translate("RoadSceneRouteWords", KindLabels[int(kind)]);
}

QString RoadSceneRouteWords::levelLabel(RoadRouteLevel level)
{
    return QCoreApplication::translate("RoadSceneRouteWords", LevelLabels[int(level)]);
}

bool RoadSceneRouteWords::levelFromName(const QString &name, RoadRouteLevel *level)
{
    return fromName(name, LevelNames, level);
}

} // namespace TROVA_NET
