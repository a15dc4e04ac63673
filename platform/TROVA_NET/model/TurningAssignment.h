#pragma once

#include "TrovaNetGlobal.h"

#include <QHash>

namespace TROVA_NET {

class RoadNet;

// Shares for the routings of a network's decision points that make the
// traffic take each turning (a connector) at the rate asked of it.
//
// The traffic passing a decision point is the sum of the rates asked of the
// turnings at the end of its link. Its routings start from a logit choice
// over their travel times, each link and connector by the BPR function
// t0 * (1 + a * (v / c)^b) with t0 its length at its speed limit, v the
// rate asked of the turnings it leads into (or of itself, for a connector)
// and c 1,800 vehicles an hour per lane: share ~ exp(-theta * minutes).
// Then, up to `maxIterations` times, the shares of the routings through
// each turning are scaled by what is asked of it over what the shares give
// it, and renormalised per decision point, until every turning is within
// 0.01 % of its rate. Routings through no turning with a rate keep their
// logit share.
class TROVA_NET_EXPORT TurningAssignment
{
public:
    struct Parameters
    {
        double theta = 1;
        double bpra = 0.15;
        double bprb = 4;
        long maxIterations = 100;
    };

    // `rates`: vehicles an hour asked of each turning, by connector id.
    // The result: the share of each routing of a decision point, by
    // routing id; a decision point with no traffic keeps its routings out.
    static QHash<qint64, double> shares(const RoadNet &net, const QHash<qint64, double> &rates,
                                        const Parameters &parameters);
};

} // namespace TROVA_NET
