#pragma once

#include <QtGlobal>

#include <memory>

#if defined(TROVA_WIN_LIBRARY)
#define TROVA_WIN_EXPORT Q_DECL_EXPORT
#else
#define TROVA_WIN_EXPORT Q_DECL_IMPORT
#endif

class QWidget;
namespace spdlog { class logger; }

namespace TROVA_WIN {

// Hands the application log to the main-window library.
TROVA_WIN_EXPORT void registerSpdlogger(std::shared_ptr<spdlog::logger> logger);
TROVA_WIN_EXPORT std::shared_ptr<spdlog::logger> spdlogger();

} // namespace TROVA_WIN

// The main-window factories, resolved by name at run time.
extern "C" {
TROVA_WIN_EXPORT QWidget *classFactory(void *reserved);
TROVA_WIN_EXPORT QWidget *classFactoryWithArgv(char **argv, int argc);
// A window for the workbench, configured by compact JSON; null when the
// configuration is no JSON object.
TROVA_WIN_EXPORT QWidget *classFactoryWithConfig(const char *compactJson);
}
