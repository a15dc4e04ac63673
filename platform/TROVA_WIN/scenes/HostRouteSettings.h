#pragma once

#include "RoadNet.h"
#include "RoadSceneRoute.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The settings a participant card changes on a draft route: each
// waypoint's desired speed and stop time, and the single departure (time
// and vehicle type). Each apply returns the reason for a refusal, empty
// when the route took the value.
namespace HostRouteSettings {
QString applyWaypointSettings(const QVariant &value, TROVA_NET::RoadSceneRoute *route);
// Gives the waypoints placed anew what scripts set on those they replace
// (desired time, lane-change mode, removal flag, departure point): by
// number when the count stays, else by position; a new waypoint keeps a
// new one's values.
void keepScriptDetails(const QVector<TROVA_NET::RoadSceneWaypoint> &before,
                       QVector<TROVA_NET::RoadSceneWaypoint> *after);
QString applyDepartures(const QVariant &value, const TROVA_NET::RoadNet &net, TROVA_NET::RoadSceneRoute *route);
// "single" or "flow": a background route leaves the mode it is in for the
// other one's default (see the definition).
QString applyDispatchSelection(const QVariant &value, TROVA_NET::RoadSceneRoute *route);
// A switch must come as true or false.
QString readSwitch(const QVariant &value, const QString &field, bool *flag);
} // namespace HostRouteSettings
