/*
 * Reads the visibility flags from a JSON file into a struct that starts with everything visible,
 * so each early return hands back usable defaults and the caller needs no error path.
 */
#include "TrovaAutoVisualizationOptions.h"

#include "TrovaAutoPathKind.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

bool TrovaAutoVisualizationOptions::operator==(const TrovaAutoVisualizationOptions &other) const
{
    // A field left out here would let two differing sets compare equal, so a new option has to be
    // added to this chain as well as to the loader.
    return dispatchProgressVisible == other.dispatchProgressVisible
           && parkingCountdownVisible == other.parkingCountdownVisible && triggerTtcVisible == other.triggerTtcVisible
           && laneRouteVisible == other.laneRouteVisible && linkRouteVisible == other.linkRouteVisible
           && pedestrianAreaRouteVisible == other.pedestrianAreaRouteVisible
           && trajectoryRouteVisible == other.trajectoryRouteVisible;
}

TrovaAutoVisualizationOptions TrovaAutoVisualizationOptions::loadFromWorkspace()
{
    return loadFromFile(
        joinPath(workspaceFilePath(QStringLiteral("Config")), QStringLiteral("simulation_config.json")));
}

TrovaAutoVisualizationOptions TrovaAutoVisualizationOptions::loadFromFile(const QString &path)
{
    TrovaAutoVisualizationOptions options;
    if (path.isEmpty() || !QFile::exists(path))
        return options;
    // A pipe or a device in its place would block the workbench's start.
    QFile file(path);
    const QString kind = nonRegularPathKind(path);
    // The kind is tested first and short-circuits the open, so a path that is not a regular file
    // is never opened. The warning then names that kind, as the file has no error string of its
    // own yet.
    if (!kind.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qWarning("TROVA DUDA simulation visualization config cannot be read: %s",
                 qUtf8Printable(kind.isEmpty() ? file.errorString() : QStringLiteral("它是%1").arg(kind)));
        return options;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = document.object();
    // A missing version, or one that is not a whole number, such as the string "1", reads as 0 and
    // is refused like any version other than 1. The parse error printed below reports no error
    // when only the content was wrong.
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || root.value(QStringLiteral("version")).toInt(0) != 1
        || !root.value(QStringLiteral("visualizationOptions")).isObject()) {
        qWarning("TROVA DUDA simulation visualization config is invalid: %s %s", qUtf8Printable(path),
                 qUtf8Printable(error.errorString()));
        return options;
    }
    const QJsonObject values = root.value(QStringLiteral("visualizationOptions")).toObject();
    // toBool(true) returns true for anything that is not a JSON boolean, so 0 or "false" in the
    // file leaves the option visible; only a literal false hides it.
    const auto flag = [&values](const char *key) { return values.value(QLatin1String(key)).toBool(true); };
    options.dispatchProgressVisible = flag("dispatchProgressVisible");
    options.parkingCountdownVisible = flag("parkingCountdownVisible");
    options.triggerTtcVisible = flag("triggerTtcVisible");
    options.laneRouteVisible = flag("laneRouteVisible");
    options.linkRouteVisible = flag("linkRouteVisible");
    options.trajectoryRouteVisible = flag("trajectoryRouteVisible");
    options.pedestrianAreaRouteVisible = flag("pedestrianAreaRouteVisible");
    return options;
}
