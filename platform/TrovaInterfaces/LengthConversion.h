#pragma once

#include "TrovaInterfacesGlobal.h"

// Lengths between the metric unit and the pixel unit of the network scene,
// whose pixel is a metre.
TROVAINTERFACES_EXPORT qreal m2p(qreal value);
TROVAINTERFACES_EXPORT qreal p2m(qreal value);
