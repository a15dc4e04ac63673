#pragma once

#include <QtGlobal>

namespace Online {

// A reconstruction of a road-work zone: a passageway on a borrowed link, its
// geometry parameters and the limited zone that goes with it.
struct DynaReconstructionParam
{
    long id = 0;
    long roadWorkZoneId = 0;
    long beBorrowedLinkId = 0;
    qreal passagewayLength = 0;
    qreal passagewayLimitedSpeed = 0;
    int borrowedNum = 0;
    qreal R = 0;
    qreal V = 0;
    qreal phih = 0;
    qreal ih = 0;
    qreal Da = 0;
    qreal Dn = 0;
    qreal Dc = 0;
    long limitedZoneId = 0;
};

} // namespace Online
