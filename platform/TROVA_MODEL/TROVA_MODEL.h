#pragma once

#include <QtGlobal>

#include <memory>

#if defined(TROVA_MODEL_LIBRARY)
#define TROVA_MODEL_EXPORT Q_DECL_EXPORT
#else
#define TROVA_MODEL_EXPORT Q_DECL_IMPORT
#endif

namespace spdlog { class logger; }

namespace TROVA_MODEL {

// Hands the application log to the simulation model, which keeps it and
// writes its records through it.
TROVA_MODEL_EXPORT void registerSpdlogger(std::shared_ptr<spdlog::logger> logger);
TROVA_MODEL_EXPORT std::shared_ptr<spdlog::logger> spdlogger();

} // namespace TROVA_MODEL
