#pragma once

#include "RoadNet.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Background routes' flows and the vehicle compositions they draw from, as
// the workbench reads and writes them: the draft's lists per participant,
// the flow intervals of a draft update, and vehicleComposition.save.
namespace HostSceneFlows {

// The vehicle-type category of a participant kind; false for one without
// vehicle types (the ego vehicle, pedestrians: the network has no
// pedestrian types).
bool categoryOf(TROVA_NET::RoadParticipantKind kind, TROVA_NET::RoadVehicleType::Category *category);
// The compositions whose every type is of the category, as maps (code,
// name, participantKind, details), and the types of the category.
QVariantList compositionItems(const TROVA_NET::RoadNet &net, TROVA_NET::RoadParticipantKind kind);
QVariantList typeItems(const TROVA_NET::RoadNet &net, TROVA_NET::RoadParticipantKind kind);
// The network's vehicle types of the category, as maps of code and name.
QVariantList typeItems(const TROVA_NET::RoadNet &net, TROVA_NET::RoadVehicleType::Category category);
QVariantList intervalItems(const QVector<TROVA_NET::RoadFlowInterval> &intervals);

// Why a flow interval cannot run on a route of the kind (a text naming the
// value), or empty.
QString intervalFault(const TROVA_NET::RoadNet &net, TROVA_NET::RoadParticipantKind kind,
                      const TROVA_NET::RoadFlowInterval &interval);

// A route's flow from a draft update: in time order, without overlaps,
// each composition one the route's kind may use. False with the reason.
bool readIntervals(const QVariant &value, const TROVA_NET::RoadNet &net, TROVA_NET::RoadParticipantKind kind,
                   QVector<TROVA_NET::RoadFlowInterval> *intervals, QString *reason);

// vehicleComposition.save: the composition to add (code 0) or change,
// checked against the network and the kind's other compositions.
bool readComposition(const QVariantMap &payload, const TROVA_NET::RoadNet &net,
                     TROVA_NET::RoadVehicleComposition *composition, QString *reason);

// The departures a route's flow intervals make, by vehicle type (0: the
// route's own type): each interval's vehicles spread evenly over its
// seconds from its first one, their types taken from its composition in
// turn by the shares (the type furthest behind its share goes next).
QMap<qint64, QVector<double>> departures(const TROVA_NET::RoadNet &net, const TROVA_NET::RoadSceneRoute &route);

} // namespace HostSceneFlows
