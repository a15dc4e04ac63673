#pragma once

#include "TrovaInterfacesGlobal.h"

// Lengths between the metric unit and the pixel unit of the network scene.
TROVAINTERFACES_EXPORT qreal m2p(qreal value);
TROVAINTERFACES_EXPORT qreal p2m(qreal value);
