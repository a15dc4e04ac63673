#pragma once

#include "TrovaNetGlobal.h"

#include <memory>

namespace spdlog { class logger; }

namespace TROVA_NET {

// Hands the application log to the road network, which keeps it and
// writes its records through it.
TROVA_NET_EXPORT void registerSpdlogger(std::shared_ptr<spdlog::logger> logger);
TROVA_NET_EXPORT std::shared_ptr<spdlog::logger> spdlogger();

} // namespace TROVA_NET
