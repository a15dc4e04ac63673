#pragma once

#include "RoadSceneSignalControl.h"
#include "TrovaNetGlobal.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace TROVA_NET {

// A scene's signal control as JSON: the form kept in the network file and
// the plan file a user imports and exports ("信控方案.json"), described in
// README.md. Reading checks everything and refuses a bad document whole,
// with the reason; nothing is half read.
namespace RoadSceneSignalControlJson {

TROVA_NET_EXPORT QJsonObject toJson(const RoadSceneSignalControl &control);
TROVA_NET_EXPORT QByteArray toBytes(const RoadSceneSignalControl &control);
TROVA_NET_EXPORT bool fromJson(const QJsonObject &object, RoadSceneSignalControl *control, QString *reason);
TROVA_NET_EXPORT bool fromBytes(const QByteArray &bytes, RoadSceneSignalControl *control, QString *reason);
// Whether a colour word is one of "green", "amber", "red", "off".
TROVA_NET_EXPORT bool knownColour(const QString &colour);

} // namespace RoadSceneSignalControlJson

} // namespace TROVA_NET
