/*
 * Defines the record's copy operations, destructor and list setter out of line, so their code sits
 * in this library.
 */
#include "DecipointFlowRatioByInterval.h"

#include <utility>

namespace Online {

DecipointFlowRatioByInterval::DecipointFlowRatioByInterval() = default;

DecipointFlowRatioByInterval::DecipointFlowRatioByInterval(const DecipointFlowRatioByInterval &other) = default;

DecipointFlowRatioByInterval &
DecipointFlowRatioByInterval::operator=(const DecipointFlowRatioByInterval &other) = default;

DecipointFlowRatioByInterval::~DecipointFlowRatioByInterval() = default;

// Replaces the whole previous list and does not merge; the ratios are stored without a check.
void DecipointFlowRatioByInterval::setRoutingFlowRatios(QList<Online::RoutingFlowRatio> lRoutingFlowRatio)
{
    mlRoutingFlowRatio = std::move(lRoutingFlowRatio);
}

} // namespace Online
