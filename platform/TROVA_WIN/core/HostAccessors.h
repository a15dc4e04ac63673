#pragma once

#include "TROVA_WIN.h"

class TrovaInterface;
class TrovaPlugin;

// What a script running inside the host reaches it by: the root interface and
// the current plug-in of the Corvex platform and of the Vexo platform. Each is
// null while the host has published none (see HostRegistry).
TROVA_WIN_EXPORT const TrovaInterface *corvexIFace();
TROVA_WIN_EXPORT const TrovaPlugin *corvexPlugin();
TROVA_WIN_EXPORT const TrovaInterface *vexoIFace();
TROVA_WIN_EXPORT const TrovaPlugin *vexoPlugin();
