/*
 * Loads vehicle types, compositions, decision points, routings, flows and signal plans from SQL
 * tables and hands each finished record to the net. Nested data is built from the inside out:
 * inner rows are grouped in a hash by owner id, then moved into the owner when its own row is
 * read. Rows still in a hash afterwards belong to no owner, and noneLeft is given them once the
 * owners are complete. Each add call comes after row.ok(), so a record with unreadable fields does
 * not enter the net, and the net can refuse a record with a reason of its own.
 */
#include "RoadNetFileReader.h"

#include "RoadNet.h"
#include "SqlRowReader.h"

#include <QHash>

namespace TROVA_NET {

// Adds the types one by one in id order. Types added before a failing row remain in the net, so a
// false result means the net is incomplete.
bool RoadNetFileReader::readVehicleTypes(QSqlDatabase database, RoadNet &net, QString *error) const
{
    return forEachRow(
        database, QStringLiteral("vehicle_type"),
        QStringLiteral(
            "SELECT id, name, category, length, width, desired_speed_kmh, max_acceleration,"
            " comfortable_deceleration, max_deceleration, min_gap, time_headway FROM vehicle_type ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadVehicleType type;
            type.id = row.id("id");
            type.name = row.text("name");
            // oneOf gives the position of the text in the list, used here as a truth value:
            // "motor" is 0 and gives Motor, "nonmotor" is 1 and gives NonMotor. Swapping the two
            // words or adding a third would break this test.
            type.category = row.oneOf("category", {QStringLiteral("motor"), QStringLiteral("nonmotor")})
                                ? RoadVehicleType::Category::NonMotor
                                : RoadVehicleType::Category::Motor;
            type.length = row.number("length");
            type.width = row.number("width");
            type.desiredSpeed = row.number("desired_speed_kmh");
            type.maxAcceleration = row.number("max_acceleration");
            type.comfortableDeceleration = row.number("comfortable_deceleration");
            type.maxDeceleration = row.number("max_deceleration");
            type.minGap = row.number("min_gap");
            type.timeHeadway = row.number("time_headway");
            // The order of the operands matters: row.ok() covers all the reads above, and a false
            // there skips the add.
            return row.ok() && net.addVehicleType(type, reason);
        },
        error);
}

// Reads the shares first, grouped by composition. For example, rows (1, 10, 0.8) and (1, 11, 0.2)
// become one entry under key 1 with two shares, which composition 1 then takes over whole.
bool RoadNetFileReader::readVehicleCompositions(QSqlDatabase database, RoadNet &net, QString *error) const
{
    QHash<qint64, QVector<RoadVehicleComposition::Share>> shares;
    const bool sharesRead = readInner<RoadVehicleComposition::Share>(
        database, QStringLiteral("vehicle_composition_share"),
        QStringLiteral("SELECT composition_id, vehicle_type_id, share FROM vehicle_composition_share"
                       " ORDER BY composition_id, vehicle_type_id"),
        "composition_id",
        [](SqlRowReader &row) {
            RoadVehicleComposition::Share share;
            share.vehicleTypeId = row.id("vehicle_type_id");
            share.share = row.number("share");
            return share;
        },
        &shares, error);
    if (!sharesRead)
        return false;
    const bool read = forEachRow(
        database, QStringLiteral("vehicle_composition"),
        QStringLiteral("SELECT id, name FROM vehicle_composition ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadVehicleComposition composition;
            composition.id = row.id("id");
            composition.name = row.text("name");
            // A composition without share rows gets an empty list; whether that is acceptable is
            // left to addVehicleComposition.
            composition.shares = shares.take(composition.id);
            return row.ok() && net.addVehicleComposition(composition, reason);
        },
        error);
    // The check waits for a complete read, since after an early stop the shares of compositions
    // not yet reached would still be in the hash.
    return read
           && noneLeft(shares, QStringLiteral("vehicle_composition_share"), tr("shares"), tr("vehicle composition"),
                       error);
}

bool RoadNetFileReader::readDecisionPoints(QSqlDatabase database, RoadNet &net, QString *error) const
{
    return forEachRow(
        database, QStringLiteral("decision_point"),
        QStringLiteral("SELECT id, name, link_id, distance FROM decision_point ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadDecisionPoint point;
            point.id = row.id("id");
            point.name = row.text("name");
            point.linkId = row.id("link_id");
            point.distance = row.number("distance");
            // The net is given the point only when all four fields were read.
            return row.ok() && net.addDecisionPoint(point, reason);
        },
        error);
}

// Joins three tables in memory: links and lane connectors are each grouped by routing id, and then
// the routings collect both. Doing this with SQL joins would repeat rows, as a routing with 3
// links and 2 connectors would come back 6 times.
bool RoadNetFileReader::readRoutings(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Kept in seq order, since the links of a routing form a path. The lane connectors below have
    // no seq and are sorted by id, which merely makes the result repeatable.
    QHash<qint64, QVector<qint64>> links;
    const bool linksRead = readInner<qint64>(
        database, QStringLiteral("routing_link"),
        QStringLiteral("SELECT routing_id, link_id FROM routing_link ORDER BY routing_id, seq"), "routing_id",
        [](SqlRowReader &row) { return row.id("link_id"); }, &links, error);
    QHash<qint64, QVector<qint64>> laneConnectors;
    const bool laneConnectorsRead = readInner<qint64>(
        database, QStringLiteral("routing_lane_connector"),
        QStringLiteral("SELECT routing_id, lane_connector_id FROM routing_lane_connector"
                       " ORDER BY routing_id, lane_connector_id"),
        "routing_id", [](SqlRowReader &row) { return row.id("lane_connector_id"); }, &laneConnectors, error);
    if (!linksRead || !laneConnectorsRead)
        return false;
    const bool read = forEachRow(
        database, QStringLiteral("routing"),
        QStringLiteral("SELECT id, name, decision_point_id, ratio FROM routing ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadRouting routing;
            routing.id = row.id("id");
            routing.name = row.text("name");
            // Read as optional, unlike the id above, because a routing may stand without a
            // decision point.
            routing.decisionPointId = row.optionalId("decision_point_id");
            routing.ratio = row.number("ratio");
            // Both lists are taken even when row.ok() turns out false; that does no harm, as the
            // whole read then fails and the hashes are dropped.
            routing.linkIds = links.take(routing.id);
            routing.laneConnectorIds = laneConnectors.take(routing.id);
            return row.ok() && net.addRouting(routing, reason);
        },
        error);
    // Both leftover checks need all routings to have been read, and the second runs only if the
    // first finds nothing.
    return read && noneLeft(links, QStringLiteral("routing_link"), tr("links"), tr("routing"), error)
           && noneLeft(laneConnectors, QStringLiteral("routing_lane_connector"), tr("lane connectors"), tr("routing"),
                       error);
}

// A flow must name a link and a composition, but its routing is optional and so goes through
// optionalId.
bool RoadNetFileReader::readFlows(QSqlDatabase database, RoadNet &net, QString *error) const
{
    return forEachRow(
        database, QStringLiteral("flow"),
        QStringLiteral("SELECT id, name, link_id, composition_id, vehicles_per_hour, start_time, end_time, routing_id"
                       " FROM flow ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadFlow flow;
            flow.id = row.id("id");
            flow.name = row.text("name");
            flow.linkId = row.id("link_id");
            flow.compositionId = row.id("composition_id");
            flow.vehiclesPerHour = row.number("vehicles_per_hour");
            flow.startTime = row.number("start_time");
            flow.endTime = row.number("end_time");
            flow.routingId = row.optionalId("routing_id");
            return row.ok() && net.addFlow(flow, reason);
        },
        error);
}

// Works through three levels: lamps and colour intervals go into phases, and phases go into plans.
// Each level must be read completely before the one above takes from it. The controllers are added
// to the net first, so they are present when a plan that refers to one is added.
bool RoadNetFileReader::readSignalPlans(QSqlDatabase database, RoadNet &net, QString *error) const
{
    const bool controllersRead = forEachRow(
        database, QStringLiteral("signal_controller"),
        QStringLiteral("SELECT id, name FROM signal_controller ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadSignalController controller;
            controller.id = row.id("id");
            controller.name = row.text("name");
            return row.ok() && net.addSignalController(controller, reason);
        },
        error);
    // Both hashes are keyed by phase id. The lambda that builds the phases holds them by reference
    // and empties them while it runs.
    QHash<qint64, QVector<qint64>> lamps;
    QHash<qint64, QVector<RoadSignalPlan::Interval>> colours;
    const bool innerRead =
        controllersRead
        && readInner<qint64>(
            database, QStringLiteral("signal_phase_lamp"),
            QStringLiteral("SELECT phase_id, lamp_id FROM signal_phase_lamp ORDER BY phase_id, lamp_id"), "phase_id",
            [](SqlRowReader &row) { return row.id("lamp_id"); }, &lamps, error)
        && readInner<RoadSignalPlan::Interval>(
            database, QStringLiteral("signal_phase_color"),
            QStringLiteral("SELECT phase_id, color, duration FROM signal_phase_color ORDER BY phase_id, seq"),
            "phase_id",
            [](SqlRowReader &row) {
                // The position of the word is cast straight to the enum, so "amber" gives 2.
                // Intervals arrive by seq, and their order within the phase is the order in which
                // the colours follow one another.
                RoadSignalPlan::Interval interval;
                // In the order of RoadLampColour.
                interval.colour = RoadLampColour(row.oneOf("color", {QStringLiteral("off"), QStringLiteral("green"),
                                                                     QStringLiteral("amber"), QStringLiteral("red")}));
                interval.duration = row.number("duration");
                return interval;
            },
            &colours, error);
    // The duplicate check has to come before the phases are read, because the number is not stored
    // in Phase and a clash could no longer be seen afterwards.
    if (!innerRead || !phaseNumbersUnique(database, error))
        return false;
    // Phases by plan id. Sorting by number is what fixes their order: phases numbered 10, 20 and
    // 30 end up at positions 0, 1 and 2, and gaps between the numbers don't matter.
    QHash<qint64, QVector<RoadSignalPlan::Phase>> phases;
    const bool phasesRead = readInner<RoadSignalPlan::Phase>(
        database, QStringLiteral("signal_phase"),
        QStringLiteral("SELECT id, plan_id, name FROM signal_phase ORDER BY plan_id, number"), "plan_id",
        [&lamps, &colours](SqlRowReader &row) {
            RoadSignalPlan::Phase phase;
            phase.id = row.id("id");
            phase.name = row.text("name");
            // Moves the intervals and lamps of this phase out of the hashes. A phase with none
            // gets empty lists.
            phase.colours = colours.take(phase.id);
            phase.lampIds = lamps.take(phase.id);
            return phase;
        },
        &phases, error);
    // Lamps and colours can be checked as soon as all phases are read. The phases themselves have
    // to wait until the plans have taken theirs.
    if (!phasesRead || !noneLeft(lamps, QStringLiteral("signal_phase_lamp"), tr("lamps"), tr("signal phase"), error)
        || !noneLeft(colours, QStringLiteral("signal_phase_color"), tr("colours"), tr("signal phase"), error))
        return false;
    const bool read = forEachRow(
        database, QStringLiteral("signal_plan"),
        QStringLiteral(
            "SELECT id, name, offset, controller_id, cycle, from_time, to_time FROM signal_plan ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadSignalPlan plan;
            plan.id = row.id("id");
            plan.name = row.text("name");
            plan.offset = row.number("offset");
            // A plan may have no controller, hence the optional read.
            plan.controllerId = row.optionalId("controller_id");
            plan.cycle = row.number("cycle");
            plan.fromTime = row.number("from_time");
            plan.toTime = row.number("to_time");
            // Taken by plan id with the order by number intact, ready for the net to receive along
            // with the plan.
            plan.phases = phases.take(plan.id);
            return row.ok() && net.addSignalPlan(plan, reason);
        },
        error);
    return read && noneLeft(phases, QStringLiteral("signal_phase"), tr("phases"), tr("signal plan"), error);
}

// A plan's phases run in the order of their numbers, so two of one number
// would leave the order to chance.
bool RoadNetFileReader::phaseNumbersUnique(QSqlDatabase database, QString *error) const
{
    // The query returns a row only for a clash, so an empty result means success. If plan 4 has
    // phases numbered 1, 2 and 2, the row is (4, 2). LIMIT 1 suffices because the first clash
    // already ends the read.
    return forEachRow(
        database, QStringLiteral("signal_phase"),
        QStringLiteral("SELECT plan_id, number FROM signal_phase GROUP BY plan_id, number HAVING COUNT(*) > 1"
                       " ORDER BY plan_id, number LIMIT 1"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 plan = row.id("plan_id");
            const qint64 number = row.wholeNumber("number");
            // The result is false either way, as fail returns false after setting the reason.
            // Testing row.ok() first keeps the message from being built out of values that
            // couldn't be read.
            return row.ok()
                   && fail(reason, tr("Signal plan %1 has more than one phase numbered %2.").arg(plan).arg(number));
        },
        error);
}

} // namespace TROVA_NET
