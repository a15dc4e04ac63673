#pragma once

#include <QVariantList>

// A trajectory route is a smooth curve: every point map of its route draft
// is an anchor ("x", "y", workbench coordinates) with up to two cubic Bezier
// control handles:
//   hasIncomingControl, incomingControlX, incomingControlY (every point but the first)
//   hasOutgoingControl, outgoingControlX, outgoingControlY (every point but the last)
//   smoothControl: the two handles stay mirrored through the anchor (true when missing)
// The curve from point i to point i+1 has the control points "outgoing
// handle of i" and "incoming handle of i+1"; a missing handle key counts as
// the anchor itself.
namespace TrovaAutoTrajectoryCurve {

// Sets the handle flags of every point and gives the handles that are
// missing a length of a third of the shorter neighbour distance along the
// line from the previous to the next point. Existing handles stay.
void smoothHandles(QVariantList &points);

// Removes the four handle coordinates of every point, so that the next
// smoothing computes them all anew.
void removeHandles(QVariantList &points);

// The curve as a polyline of {"x", "y"} maps: each pair of points gives
// 12 to 96 segments, one per 12 units of its control polygon's length; the
// joints are not repeated.
QVariantList sample(const QVariantList &points);

} // namespace TrovaAutoTrajectoryCurve
