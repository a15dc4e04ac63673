/*
 * Converts the kind and level of a scene route to the words kept in files and back, and to
 * translated labels for messages. The tables share one rule: an entry's index is the integer value
 * of its enumerator. Names and labels are therefore read by subscript, while a word is turned back
 * by searching its table and casting the index found. The copying and destruction of
 * RoadSceneRoute are generated here too.
 */
#include "RoadSceneRoute.h"

#include <QCoreApplication>

#include <cstddef>

namespace TROVA_NET {
namespace {

// The order must follow RoadParticipantKind: "nonmotor" at index 2 stands for NonMotor. Reordering
// one side alone changes the meaning of stored words without a compile error.
const char *const KindNames[] = {"ego", "motor", "nonmotor", "pedestrian"};
const char *const LevelNames[] = {"link", "lane", "trajectory"};
const char *const KindLabels[] = {QT_TRANSLATE_NOOP("RoadSceneRouteWords", "ego vehicles"),
                                  QT_TRANSLATE_NOOP("RoadSceneRouteWords", "motor vehicles"),
                                  QT_TRANSLATE_NOOP("RoadSceneRouteWords", "non-motor vehicles"),
                                  QT_TRANSLATE_NOOP("RoadSceneRouteWords", "pedestrians")};
const char *const LevelLabels[] = {QT_TRANSLATE_NOOP("RoadSceneRouteWords", "link"),
                                   QT_TRANSLATE_NOOP("RoadSceneRouteWords", "lane"),
                                   QT_TRANSLATE_NOOP("RoadSceneRouteWords", "trajectory")};

// The match is exact, including case. On false, *value keeps what it held before.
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

// Made once: every route item of a scene of many routes names its kind and
// level, and shares these.
QString RoadSceneRouteWords::kindName(RoadParticipantKind kind)
{
    // One entry for each enumerator; the subscript below is not range-checked, so a new kind needs
    // an entry here as well.
    static const QString names[] = {QLatin1String(KindNames[0]), QLatin1String(KindNames[1]),
                                    QLatin1String(KindNames[2]), QLatin1String(KindNames[3])};
    return names[int(kind)];
}

bool RoadSceneRouteWords::kindFromName(const QString &name, RoadParticipantKind *kind)
{
    return fromName(name, KindNames, kind);
}

QString RoadSceneRouteWords::levelName(RoadRouteLevel level)
{
    static const QString names[] = {QLatin1String(LevelNames[0]), QLatin1String(LevelNames[1]),
                                    QLatin1String(LevelNames[2])};
    return names[int(level)];
}

QString RoadSceneRouteWords::kindLabel(RoadParticipantKind kind)
{
    // QT_TRANSLATE_NOOP only marks the text for extraction, so the lookup happens here, under the
    // same context string as in the table.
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

RoadSceneRoute::RoadSceneRoute(const RoadSceneRoute &other) = default;
RoadSceneRoute &RoadSceneRoute::operator=(const RoadSceneRoute &other) = default;
RoadSceneRoute::~RoadSceneRoute() = default;

} // namespace TROVA_NET
