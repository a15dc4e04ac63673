/*
 * Saves the traffic part of the network: vehicle types and their mixes, routings, flows and signal
 * control. Each group is written parent first, then the rows that reference it, so flows follow
 * the compositions and routings they name, and plans follow controllers. Links, lane connectors
 * and signal lamps are only referenced here, so with foreign keys enforced their rows must exist
 * before the call. The first failed insert returns false and leaves the rest unwritten.
 */
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "SqlInsert.h"

namespace TROVA_NET {
namespace {

// The names must match the CHECK on vehicle_type.category, which admits just 'motor' and
// 'nonmotor'. Any value other than NonMotor is stored as motor.
QString categoryName(RoadVehicleType::Category category)
{
    return category == RoadVehicleType::Category::NonMotor ? QStringLiteral("nonmotor") : QStringLiteral("motor");
}

} // namespace

bool RoadNetFileWriter::writeTraffic(QSqlDatabase database, QString *reason) const
{
    SqlInsert type(database, "INSERT INTO vehicle_type (id, name, category, length, width, desired_speed_kmh,"
                             " max_acceleration, comfortable_deceleration, max_deceleration, min_gap, time_headway)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadVehicleType &t : mNet.vehicleTypes()) {
        if (!type.run({t.id, t.name, categoryName(t.category), t.length, t.width, t.desiredSpeed, t.maxAcceleration,
                       t.comfortableDeceleration, t.maxDeceleration, t.minGap, t.timeHeadway},
                      reason))
            return false;
    }

    SqlInsert composition(database, "INSERT INTO vehicle_composition (id, name) VALUES (?, ?)");
    SqlInsert share(database, "INSERT INTO vehicle_composition_share (composition_id, vehicle_type_id, share)"
                              " VALUES (?, ?, ?)");
    for (const RoadVehicleComposition &c : mNet.vehicleCompositions()) {
        if (!composition.run({c.id, c.name}, reason))
            return false;
        for (const RoadVehicleComposition::Share &s : c.shares) {
            // The key is composition and type together, so a type listed twice in one composition
            // fails the save.
            if (!share.run({c.id, s.vehicleTypeId, s.share}, reason))
                return false;
        }
    }

    SqlInsert point(database, "INSERT INTO decision_point (id, name, link_id, distance) VALUES (?, ?, ?, ?)");
    for (const RoadDecisionPoint &p : mNet.decisionPoints()) {
        if (!point.run({p.id, p.name, p.linkId, p.distance}, reason))
            return false;
    }

    SqlInsert routing(database, "INSERT INTO routing (id, name, decision_point_id, ratio) VALUES (?, ?, ?, ?)");
    SqlInsert routingLink(database, "INSERT INTO routing_link (routing_id, seq, link_id) VALUES (?, ?, ?)");
    SqlInsert routingLaneConnector(database, "INSERT INTO routing_lane_connector (routing_id, lane_connector_id)"
                                             " VALUES (?, ?)");
    for (const RoadRouting &r : mNet.routings()) {
        // decision_point_id may be NULL for a routing without a decision point, hence idOrNull;
        // any other value has to name a row written above.
        if (!routing.run({r.id, r.name, idOrNull(r.decisionPointId), r.ratio}, reason))
            return false;
        for (int seq = 0; seq < r.linkIds.size(); ++seq) {
            if (!routingLink.run({r.id, seq, r.linkIds[seq]}, reason))
                return false;
        }
        // Unlike the links, these carry no seq: they form a set, so their order is not kept and a
        // repeated id violates the key.
        for (qint64 laneConnectorId : r.laneConnectorIds) {
            if (!routingLaneConnector.run({r.id, laneConnectorId}, reason))
                return false;
        }
    }

    SqlInsert flow(database, "INSERT INTO flow (id, name, link_id, composition_id, vehicles_per_hour, start_time,"
                             " end_time, routing_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadFlow &f : mNet.flows()) {
        // A flow may lack a routing, as routing_id is nullable, but its link and composition are
        // required.
        if (!flow.run({f.id, f.name, f.linkId, f.compositionId, f.vehiclesPerHour, f.startTime, f.endTime,
                       idOrNull(f.routingId)},
                      reason))
            return false;
    }

    SqlInsert controller(database, "INSERT INTO signal_controller (id, name) VALUES (?, ?)");
    for (const RoadSignalController &c : mNet.signalControllers()) {
        if (!controller.run({c.id, c.name}, reason))
            return false;
    }
    SqlInsert plan(database, "INSERT INTO signal_plan (id, name, offset, controller_id, cycle, from_time, to_time)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert phase(database, "INSERT INTO signal_phase (id, plan_id, number, name) VALUES (?, ?, ?, ?)");
    SqlInsert colour(database, "INSERT INTO signal_phase_color (phase_id, seq, color, duration) VALUES (?, ?, ?, ?)");
    SqlInsert phaseLamp(database, "INSERT INTO signal_phase_lamp (phase_id, lamp_id) VALUES (?, ?)");
    for (const RoadSignalPlan &p : mNet.signalPlans()) {
        if (!plan.run({p.id, p.name, p.offset, idOrNull(p.controllerId), p.cycle, p.fromTime, p.toTime}, reason))
            return false;
        // The phase number is its index in the list, counted from 0, so reordering the list
        // renumbers the phases.
        for (int number = 0; number < p.phases.size(); ++number) {
            const RoadSignalPlan::Phase &h = p.phases[number];
            if (!phase.run({h.id, p.id, number, h.name}, reason))
                return false;
            for (int seq = 0; seq < h.colours.size(); ++seq) {
                // Colours are numbered in list order: green 30, amber 3, red 27 become seq 0, 1
                // and 2 with those durations. The schema's upgrade of older plans also counts from
                // 0. The colour text must be one its CHECK admits: off, green, amber or red.
                if (!colour.run({h.id, seq, lampColourName(h.colours[seq].colour), h.colours[seq].duration}, reason))
                    return false;
            }
            for (qint64 lampId : h.lampIds) {
                if (!phaseLamp.run({h.id, lampId}, reason))
                    return false;
            }
        }
    }
    return true;
}

} // namespace TROVA_NET
