/*
 * Checks the values of a whole network and stops at the first fault it finds, leaving a translated
 * message in `error`. RoadNet::check() drives it: center point, links with their lanes, connectors
 * and signal lamps come first, then traffic, scenes, run settings, pedestrians, vehicles under
 * test and toll and parking data. The helpers change nothing in the network; each returns true to
 * let the next check run, or false together with its message. checkSignalPlan() stands outside the
 * unnamed namespace because RoadNet::updateSignalPlan() applies the same rules to a single plan.
 */
#include "RoadNet.h"

#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadSignalLamp.h"
#include "RoadValueChecks.h"

#include <QSet>

#include <cmath>

namespace TROVA_NET {
namespace {

// `subject` names the section, "Link 3" or "Connector 5"; it is only made
// for a fault, as a network has hundreds of thousands of sections.
template <typename Subject>
bool checkSpeeds(const Subject &subject, qreal speedLimit, qreal minSpeed, QString *error)
{
    // A limit of 0 passes here, unlike a lane width or a vehicle length. The minimum is not
    // compared with the limit; each speed is judged alone.
    if (!isUsableAmount(speedLimit))
        return fail(error, RoadNet::tr("%1 has a speed limit of %2 km/h; speeds must be finite and not below 0.")
                               .arg(subject()).arg(speedLimit));
    if (!isUsableAmount(minSpeed))
        return fail(error, RoadNet::tr("%1 has a minimum speed of %2 km/h; speeds must be finite and not below 0.")
                               .arg(subject()).arg(minSpeed));
    return true;
}

// Runs before the other link checks, so a link with a broken line is reported for its line even
// when its lanes or speeds are wrong too.
bool checkCenterLine(const RoadLink &link, QString *error)
{
    const QVector<QPointF> line = link.centerLine();
    if (line.size() < 2)
        return fail(error, RoadNet::tr("Link %1 has fewer than two center-line points.").arg(link.id()));
    // Finiteness is tested before equality because NaN equals nothing, not even itself: two NaN
    // points in a row would slip past the comparison below.
    for (int i = 0; i < line.size(); ++i) {
        if (!RoadGeometry::isFinite(line[i]))
            return fail(error,
                        RoadNet::tr("Link %1 has a center-line point that is not a finite number.").arg(link.id()));
        // Only neighbours are compared, so a line A, B, A passes while A, A, B fails at i = 1. The
        // == of QPointF is approximate, so two points that differ only by rounding count as the
        // same place as well.
        if (i > 0 && line[i] == line[i - 1])
            return fail(
                error, RoadNet::tr("Link %1 has two consecutive center-line points at the same place.").arg(link.id()));
    }
    return true;
}

// A lane without restrictions passes, as the loop then has nothing to refuse. The message names
// the restriction by its own id and not the lane's.
bool checkLimitChanges(const RoadLane &lane, QString *error)
{
    for (const RoadLaneLimitChange &change : lane.limitChanges()) {
        if (!isUsable(change))
            return fail(error, RoadNet::tr("Lane-change restriction %1 has a location, length or side distance that "
                                           "is not finite or below 0.")
                                   .arg(change.id));
    }
    return true;
}

// Goes from the line to the lanes to the speeds. The lane count is tested by itself, because the
// loop over the lanes would accept a link that has none.
bool checkLink(const RoadLink &link, QString *error)
{
    if (!checkCenterLine(link, error))
        return false;
    if (link.laneCount() == 0)
        return fail(error, RoadNet::tr("Link %1 has no lanes.").arg(link.id()));
    for (const RoadLane *lane : link.lanes()) {
        // Both halves are needed: NaN <= 0 is false, so the second test alone would let NaN
        // through, and it would let infinity through as well. A width of exactly 0 is refused.
        if (!std::isfinite(lane->width()) || lane->width() <= 0)
            return fail(error, RoadNet::tr("Lane %1 has a width of %2 m; widths must be finite and above 0.")
                                   .arg(lane->id()).arg(lane->width()));
        if (!checkLimitChanges(*lane, error))
            return false;
    }
    return checkSpeeds([&] { return RoadNet::tr("Link %1").arg(link.id()); }, link.speedLimit(), link.minSpeed(),
                       error);
}

// The checks are chained with &&, so the first bad value ends the chain and its message is the one
// that stays in `error`. The flag before `error` is true for sizes, speeds and accelerations and
// false for the minimum gap and the time headway, which may be 0.
bool checkVehicleType(const RoadVehicleType &type, QString *error)
{
    const QString subject = RoadNet::tr("Vehicle type %1").arg(type.id);
    return checkAmount(subject, RoadNet::tr("a length of %1 m"), type.length, true, error)
           && checkAmount(subject, RoadNet::tr("a width of %1 m"), type.width, true, error)
           && checkAmount(subject, RoadNet::tr("a desired speed of %1 km/h"), type.desiredSpeed, true, error)
           && checkAmount(subject, RoadNet::tr("a maximum acceleration of %1 m/s²"), type.maxAcceleration, true, error)
           && checkAmount(subject, RoadNet::tr("a comfortable deceleration of %1 m/s²"), type.comfortableDeceleration,
                          true, error)
           && checkAmount(subject, RoadNet::tr("a maximum deceleration of %1 m/s²"), type.maxDeceleration, true, error)
           && checkAmount(subject, RoadNet::tr("a minimum gap of %1 m"), type.minGap, false, error)
           && checkAmount(subject, RoadNet::tr("a time headway of %1 s"), type.timeHeadway, false, error);
}

// The plain amounts are checked first, so the comparisons after them work on finite numbers and
// cannot be fooled by NaN.
bool checkFlow(const RoadFlow &flow, QString *error)
{
    const QString subject = RoadNet::tr("Flow %1").arg(flow.id);
    if (!checkAmount(subject, RoadNet::tr("%1 vehicles per hour"), flow.vehiclesPerHour, false, error)
        || !checkAmount(subject, RoadNet::tr("a start time of %1 s"), flow.startTime, false, error)
        || !checkAmount(subject, RoadNet::tr("an end time of %1 s"), flow.endTime, false, error))
        return false;
    // A flow of exactly the maximum passes. The message prints the value with 15 digits because
    // the default of six would hide a small excess: 100000.4 would read as 100000.
    if (flow.vehiclesPerHour > RoadFlow::MaximumVehiclesPerHour)
        return fail(error, RoadNet::tr("Flow %1 (\"%2\") asks for %3 vehicles per hour; a flow may ask for at most %4 "
                                       "(a lane carries about 2000).")
                               .arg(flow.id)
                               .arg(flow.name)
                               .arg(flow.vehiclesPerHour, 0, 'g', 15)
                               .arg(RoadFlow::MaximumVehiclesPerHour));
    // An empty period is refused too: 0 to 3600 passes, 3600 to 3600 does not.
    if (flow.endTime <= flow.startTime)
        return fail(error, RoadNet::tr("Flow %1 ends at %2 s, not after its start at %3 s.")
                               .arg(flow.id)
                               .arg(flow.endTime)
                               .arg(flow.startTime));
    return true;
}

// Takes vehicle types, compositions, decision points, routings, flows and signal plans in that
// order, so a fault in a vehicle type is reported before one in a flow.
bool checkTraffic(const RoadNet &net, QString *error)
{
    for (const RoadVehicleType &type : net.vehicleTypes()) {
        if (!checkVehicleType(type, error))
            return false;
    }
    // Shares are checked one by one and their sum is not looked at, so they work as relative
    // weights: 1 and 3 pass just as 0.25 and 0.75 do. A composition without shares passes.
    for (const RoadVehicleComposition &composition : net.vehicleCompositions()) {
        for (const RoadVehicleComposition::Share &share : composition.shares) {
            // With chained arg() calls the second would fill the "%1" that the first had just put
            // in: for type 7 the text would become "a share of 7 for vehicle type %2". The call
            // with two arguments gives "a share of %1 for vehicle type 7".
            if (!checkAmount(RoadNet::tr("Vehicle composition %1").arg(composition.id),
                             // One pass: the value's place stays for checkAmount.
                             RoadNet::tr("a share of %1 for vehicle type %2")
                                 .arg(QStringLiteral("%1"), QString::number(share.vehicleTypeId)),
                             share.share, true, error))
                return false;
        }
    }
    for (const RoadDecisionPoint &point : net.decisionPoints()) {
        if (!checkAmount(RoadNet::tr("Decision point %1").arg(point.id), RoadNet::tr("a distance of %1 m"),
                         point.distance, false, error))
            return false;
        const RoadLink *link = net.link(point.linkId);
        // A point exactly at the link's end passes. When the link is not found there is no length
        // to compare with, and this test lets the point through without a message.
        if (link && point.distance > link->length())
            return fail(error, RoadNet::tr("Decision point %1 stands %2 m along link %3, which is only %4 m long.")
                                   .arg(point.id)
                                   .arg(point.distance, 0, 'g', 15)
                                   .arg(point.linkId)
                                   .arg(link->length(), 0, 'f', 1));
    }
    // A ratio of 0 is allowed, and the ratios of different routings are not weighed against each
    // other.
    for (const RoadRouting &routing : net.routings()) {
        if (!checkAmount(RoadNet::tr("Routing %1").arg(routing.id), RoadNet::tr("a ratio of %1"), routing.ratio, false,
                         error))
            return false;
    }
    for (const RoadFlow &flow : net.flows()) {
        if (!checkFlow(flow, error))
            return false;
    }
    for (const RoadSignalPlan &plan : net.signalPlans()) {
        if (!checkSignalPlan(plan, error))
            return false;
    }
    return true;
}

// A background vehicle's route names a vehicle type of the network, of the
// vehicle's category; an imported one may name none (its file gives its
// size).
bool checkSceneRouteTypes(const RoadNet &net, QString *error)
{
    using Kind = RoadParticipantKind;
    // Needs the vehicle types of the network, so check() calls it after checkTraffic() has gone
    // through them.
    for (const RoadFragmentScene &scene : net.sceneLibrary().fragmentScenes()) {
        for (const RoadSceneRoute &route : scene.routes) {
            // Routes of other kinds are skipped. An imported route is skipped only while its type
            // id is 0; once it names a type, that type is checked like that of any other route.
            if ((route.kind != Kind::Motor && route.kind != Kind::NonMotor)
                || (route.import.isImported() && route.vehicleTypeId == 0))
                continue;
            const RoadVehicleType *type = net.vehicleType(route.vehicleTypeId);
            const auto category =
                route.kind == Kind::Motor ? RoadVehicleType::Category::Motor : RoadVehicleType::Category::NonMotor;
            // A missing type and a type of the wrong category end in the same message. The null
            // test comes first because the category is read through the pointer.
            if (!type || type->category != category)
                return fail(error, RoadNet::tr("Route %1 names the vehicle type %2, which the network has for no "
                                               "%3.")
                                       .arg(route.id)
                                       .arg(route.vehicleTypeId)
                                       .arg(RoadSceneRouteWords::kindLabel(route.kind)));
        }
    }
    return true;
}

// The upper bounds are inclusive and come from RoadRunSettings, so the tests and the messages
// follow when those constants change. The duration has only a lower bound, and a random seed of 0
// is allowed.
bool checkRunSettings(const RoadRunSettings &settings, QString *error)
{
    if (settings.durationSec < 1)
        return fail(error, RoadNet::tr("A run lasts %1 s; it must last at least 1 s.").arg(settings.durationSec));
    if (settings.accuracyHz < 1 || settings.accuracyHz > RoadRunSettings::MaximumAccuracyHz)
        return fail(error, RoadNet::tr("A run takes %1 steps a second; it must take 1 to %2.")
                               .arg(settings.accuracyHz)
                               .arg(RoadRunSettings::MaximumAccuracyHz));
    if (settings.multiplier < 1 || settings.multiplier > RoadRunSettings::MaximumMultiplier)
        return fail(error, RoadNet::tr("A preview runs %1 times faster than real time; it must run 1 to %2 times.")
                               .arg(settings.multiplier)
                               .arg(RoadRunSettings::MaximumMultiplier));
    if (settings.randomSeed < 0)
        return fail(error, RoadNet::tr("The random seed %1 is below 0.").arg(settings.randomSeed));
    return true;
}

bool checkExternalEgos(const QList<RoadExternalEgo> &egos, QString *error)
{
    // Collects the ids met so far, so one pass over the list finds a repeat. For ids 4, 7, 4 the
    // third vehicle is refused.
    QSet<qint64> ids;
    for (const RoadExternalEgo &ego : egos) {
        // The vehicle's own values come first; an id enters the set only after its vehicle has
        // passed.
        if (!ego.check(error))
            return false;
        if (ids.contains(ego.id))
            return fail(error, RoadNet::tr("Two vehicles under test have the id %1.").arg(ego.id));
        ids.insert(ego.id);
    }
    return true;
}

} // namespace

// Called for each plan by checkTraffic() and for a single changed plan by
// RoadNet::updateSignalPlan(), so a rule added here also decides whether an edit is taken or
// rolled back.
bool checkSignalPlan(const RoadSignalPlan &plan, QString *error)
{
    const QString subject = RoadNet::tr("Signal plan %1").arg(plan.id);
    if (!checkAmount(subject, RoadNet::tr("an offset of %1 s"), plan.offset, false, error)
        || !checkAmount(subject, RoadNet::tr("a cycle of %1 s"), plan.cycle, false, error)
        || !checkAmount(subject, RoadNet::tr("a start time of %1 s"), plan.fromTime, false, error))
        return false;
    // Written as a negated condition so that NaN is refused: every comparison with NaN is false,
    // and the negation turns that into a fault. An infinite end would pass the comparison, hence
    // the isfinite() test. An equal start and end is refused.
    if (!(plan.toTime > plan.fromTime && std::isfinite(plan.toTime)))
        return fail(error, RoadNet::tr("Signal plan %1 ends at %2 s, not after its start at %3 s.")
                               .arg(plan.id)
                               .arg(plan.toTime)
                               .arg(plan.fromTime));
    // Intervals of 0 s are allowed, and a phase without intervals passes. The message names the
    // phase, not the interval's position in it.
    for (const RoadSignalPlan::Phase &phase : plan.phases) {
        for (const RoadSignalPlan::Interval &interval : phase.colours) {
            if (!checkAmount(RoadNet::tr("Signal phase %1").arg(phase.id), RoadNet::tr("a colour interval of %1 s"),
                             interval.duration, false, error))
                return false;
        }
    }
    return true;
}

// Reads the network and does not change it. The order decides which message a network with several
// faults gives, as the first failing step ends the check.
bool RoadNet::check(QString *error) const
{
    if (!RoadGeometry::isFinite(mCenterPoint))
        return fail(error, tr("The network's center point is not a finite number."));
    for (const RoadLink *link : links()) {
        if (!checkLink(*link, error))
            return false;
    }
    // The connector's name is built by a lambda that checkSpeeds() calls only for a fault. The
    // lambda captures by reference, which holds because it is used up within the call.
    for (const RoadConnector *connector : connectors()) {
        if (!checkSpeeds([&] { return tr("Connector %1").arg(connector->id()); }, connector->speedLimit(),
                         connector->minSpeed(), error))
            return false;
    }
    for (const RoadSignalLamp *lamp : signalLamps()) {
        if (!isUsableAmount(lamp->distance()))
            return fail(error,
                        tr("Signal lamp %1 stands at a distance of %2 m; distances must be finite and not below 0.")
                            .arg(lamp->id())
                            .arg(lamp->distance()));
    }
    // The && chain keeps this order. The pedestrian check gets a function instead of the network:
    // it asks mSignalPhasePlans whether a phase id belongs to a signal plan, so that index must be
    // kept in step whenever plans come or go.
    return checkTraffic(*this, error) && mSceneLibrary.check(error) && checkSceneRouteTypes(*this, error)
           && checkRunSettings(mRunSettings, error)
           && mPedestrians.check([this](qint64 phase) { return mSignalPhasePlans.contains(phase); }, error)
           && checkExternalEgos(mExternalEgos, error) && mTollParking.check(*this, error);
}

} // namespace TROVA_NET
