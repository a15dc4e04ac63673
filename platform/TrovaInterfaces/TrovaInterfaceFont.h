#pragma once

#include "TrovaInterfacesGlobal.h"

// The interface font of the simulator's windows and of the workbench. It is
// a Windows font: where it is not installed, a CJK font of the system stands
// in for it, rather than whatever the font matcher would pick (often one
// without Chinese, or a monospaced one).
namespace TrovaInterfaceFont {

inline constexpr char Family[] = "Microsoft YaHei UI";

// Lets Family fall back to Noto Sans CJK SC (Debian's fonts-noto-cjk), then
// Source Han Sans SC, then WenQuanYi Micro Hei; nothing when Family is
// installed or already has substitutes. Call it once the application exists.
TROVAINTERFACES_EXPORT void substituteWhereMissing();

} // namespace TrovaInterfaceFont
