#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace spdlog { class logger; }

// The process's one application log: a rotating file written through spdlog,
// shared with the outside libraries, into which Qt's messages are routed.
namespace ApplicationLog {

constexpr std::size_t maxFileSize = 111048576;
constexpr std::size_t maxRotatedFiles = 3;
constexpr const char *pattern = "[%D %T] [%l] [ThreadId:%t] [%s:%# %!] %v";

// Creates the logger "logger" on the rotating file, makes it spdlog's default
// logger, sets the record pattern and starts the 3 s flusher. Control
// characters in every record's text are escaped. When the file cannot be
// opened, says so on standard error and returns a logger without sinks, so
// the run goes on without a file log; when it cannot be written, says so
// once on standard error.
std::shared_ptr<spdlog::logger> start(const QString &filePath);

// Writes out what the log holds.
void flush();

} // namespace ApplicationLog

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
