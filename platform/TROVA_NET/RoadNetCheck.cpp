/*
 * Checks that a network's numbers are usable, stopping at the first fault and describing it in
 * `error`. The center point comes first, then links with their lanes, then connectors, then signal
 * lamps. The helpers return true or pass on the false from fail(), so the first message is the one
 * the caller gets.
 */
#include "RoadNet.h"

#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadSignalLamp.h"

#include <cmath>

namespace TROVA_NET {
namespace {

// Returns false in every case so that a check can report and leave in one statement; `error` may
// be null when the caller wants only the verdict.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Zero passes. The finite test is needed for infinity, which would pass the comparison alone.
bool isUsableAmount(qreal value)
{
    return std::isfinite(value) && value >= 0;
}

// `subject` names the section, "Link 3" or "Connector 5"; it is only made
// for a fault, as a network has hundreds of thousands of sections.
template <typename Subject>
bool checkSpeeds(const Subject &subject, qreal speedLimit, qreal minSpeed, QString *error)
{
    if (!isUsableAmount(speedLimit))
        return fail(error, RoadNet::tr("%1 has a speed limit of %2 km/h; speeds must be finite and not below 0.")
                               .arg(subject()).arg(speedLimit));
    if (!isUsableAmount(minSpeed))
        return fail(error, RoadNet::tr("%1 has a minimum speed of %2 km/h; speeds must be finite and not below 0.")
                               .arg(subject()).arg(minSpeed));
    return true;
}

bool checkCenterLine(const RoadLink &link, QString *error)
{
    const QVector<QPointF> line = link.centerLine();
    // One point gives no direction, so a line needs at least two.
    if (line.size() < 2)
        return fail(error, RoadNet::tr("Link %1 has fewer than two center-line points.").arg(link.id()));
    for (int i = 0; i < line.size(); ++i) {
        if (!RoadGeometry::isFinite(line[i]))
            return fail(error,
                        RoadNet::tr("Link %1 has a center-line point that is not a finite number.").arg(link.id()));
        // Two equal neighbours would make a segment of no length and so no direction. Both points
        // are known to be finite here: the previous one was tested a turn earlier. The same place
        // may come again later in the line, as in a loop.
        if (i > 0 && line[i] == line[i - 1])
            return fail(
                error, RoadNet::tr("Link %1 has two consecutive center-line points at the same place.").arg(link.id()));
    }
    return true;
}

bool checkLink(const RoadLink &link, QString *error)
{
    if (!checkCenterLine(link, error))
        return false;
    if (link.laneCount() == 0)
        return fail(error, RoadNet::tr("Link %1 has no lanes.").arg(link.id()));
    for (const RoadLane *lane : link.lanes()) {
        // Unlike speeds and distances, a width of 0 fails too.
        if (!std::isfinite(lane->width()) || lane->width() <= 0)
            return fail(error, RoadNet::tr("Lane %1 has a width of %2 m; widths must be finite and above 0.")
                                   .arg(lane->id()).arg(lane->width()));
    }
    // The lambda is called only when a speed fails, so a good link costs no translated string.
    return checkSpeeds([&] { return RoadNet::tr("Link %1").arg(link.id()); }, link.speedLimit(), link.minSpeed(),
                       error);
}

} // namespace

bool RoadNet::check(QString *error) const
{
    if (!RoadGeometry::isFinite(mCenterPoint))
        return fail(error, tr("The network's center point is not a finite number."));
    for (const RoadLink *link : links()) {
        if (!checkLink(*link, error))
            return false;
    }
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
    return true;
}

} // namespace TROVA_NET
