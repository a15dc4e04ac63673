#pragma once

#include <QtGlobal>

#include <memory>

#if defined(TROVA_NET_LIBRARY)
#define TROVA_NET_EXPORT Q_DECL_EXPORT
#else
#define TROVA_NET_EXPORT Q_DECL_IMPORT
#endif

namespace spdlog { class logger; }

namespace TROVA_NET {

// Hands the application log to the road network, which keeps it and
// writes its records through it.
TROVA_NET_EXPORT void registerSpdlogger(std::shared_ptr<spdlog::logger> logger);
TROVA_NET_EXPORT std::shared_ptr<spdlog::logger> spdlogger();

} // namespace TROVA_NET
