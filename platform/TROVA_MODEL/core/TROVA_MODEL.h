#pragma once

#include "TrovaModelGlobal.h"

#include <memory>

namespace spdlog { class logger; }

namespace TROVA_MODEL {

// Hands the application log to the simulation model, which keeps it and
// writes its records through it.
TROVA_MODEL_EXPORT void registerSpdlogger(std::shared_ptr<spdlog::logger> logger);
TROVA_MODEL_EXPORT std::shared_ptr<spdlog::logger> spdlogger();

} // namespace TROVA_MODEL
