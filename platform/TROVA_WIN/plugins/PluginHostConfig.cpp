/*
 * Turns a JSON object into a PluginHostConfig, or refuses it with a message on the first thing
 * wrong. Unknown members are refused first, then each known one is checked. The order matters: a
 * run needs the network file read before it, and a seed needs the run.
 */
#include "PluginHostConfig.h"

#include <QJsonValue>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// The longest run a configuration may ask for: a simulated year.
constexpr double MaximumRunSeconds = 365.0 * 24 * 3600;
// A run's seed is answered as an int (SimuInterface::randSeed()).
constexpr double MaximumSeed = std::numeric_limits<int>::max();

QString wrongKind(const char *key, const char *wanted)
{
    return QStringLiteral("the configuration's \"%1\" must be %2.").arg(QLatin1String(key), QLatin1String(wanted));
}

// An absent member is fine and leaves the value at its default; a JSON null is not absent and is
// refused.
bool readBool(const QJsonObject &object, const char *key, bool *value, QString *error)
{
    const QJsonValue member = object.value(QLatin1String(key));
    if (member.isUndefined())
        return true;
    if (!member.isBool()) {
        *error = wrongKind(key, "true or false");
        return false;
    }
    *value = member.toBool();
    return true;
}

} // namespace

bool PluginHostConfig::read(const QJsonObject &object, PluginHostConfig *config, QString *error)
{
    using namespace PluginHostKey;
    const QStringList known{QLatin1String(NetFile), QLatin1String(ShowWindow), QLatin1String(RunSeconds),
                            QLatin1String(Seed), QLatin1String(QuitAtEnd)};
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (!known.contains(member.key())) {
            *error = QStringLiteral("the configuration has no member \"%1\"; it knows %2.")
                         .arg(member.key(), known.join(QStringLiteral(", ")));
            return false;
        }
    }
    // Filled apart from the caller's object, which stays untouched when reading fails.
    PluginHostConfig read;
    const QJsonValue netFile = object.value(QLatin1String(NetFile));
    if (!netFile.isUndefined()) {
        if (!netFile.isString() || netFile.toString().isEmpty()) {
            *error = wrongKind(NetFile, "the path of a network file");
            return false;
        }
        read.netFile = netFile.toString();
    }
    if (!readBool(object, ShowWindow, &read.showWindow, error) || !readBool(object, QuitAtEnd, &read.quitAtEnd, error))
        return false;
    const QJsonValue seconds = object.value(QLatin1String(RunSeconds));
    if (!seconds.isUndefined()) {
        // A fraction differs from its floor, so 90 passes and 90.5 does not. 31536000 is the
        // largest accepted, which fits an int.
        const double value = seconds.toDouble(-1);
        if (!seconds.isDouble() || value <= 0 || value > MaximumRunSeconds || value != std::floor(value)) {
            *error = wrongKind(RunSeconds, "a whole number of seconds from 1 to a year");
            return false;
        }
        if (read.netFile.isEmpty()) {
            *error = QStringLiteral("the configuration's \"%1\" needs a network to run (\"%2\").")
                         .arg(QLatin1String(RunSeconds), QLatin1String(NetFile));
            return false;
        }
        read.runSeconds = int(value);
    }
    const QJsonValue seed = object.value(QLatin1String(Seed));
    if (!seed.isUndefined()) {
        // Unlike the seconds, 0 is allowed. The upper bound is checked before the conversion:
        // 2147483647 passes and 2147483648 is refused.
        const double value = seed.toDouble(-1);
        if (!seed.isDouble() || value < 0 || value > MaximumSeed || value != std::floor(value)) {
            *error = wrongKind(Seed, "a whole number from 0 to 2147483647");
            return false;
        }
        if (!read.runSeconds) {
            *error = QStringLiteral("the configuration's \"%1\" is the seed of a run (\"%2\").")
                         .arg(QLatin1String(Seed), QLatin1String(RunSeconds));
            return false;
        }
        read.seed = qint64(value);
    }
    // The object is kept whole as well, for PluginHost to hand to its root interface.
    read.json = object;
    *config = read;
    return true;
}
