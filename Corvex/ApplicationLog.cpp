/*
 * Sets up spdlog's default logger on a rotating file behind a ControlEscapingSink and feeds Qt's
 * messages into it. start() builds the logger and registers it as the default; flush() and
 * messageHandler() look that default up at each call instead of keeping a pointer of their own. A
 * Qt message first passes the warning filter, then gets its spdlog level and goes through the
 * logger to the escaping sink and the file.
 */
#include "ApplicationLog.h"

#include "ControlEscapingSink.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

// A log that cannot be written (a full disk, a log file on a full device) is
// said once on standard error; saying it for every record would drown it.
void reportWriteFailure(const std::string &reason)
{
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
        std::fprintf(stderr, "Corvex: cannot write the log file (%s); later records may be lost\n", reason.c_str());
}

} // namespace

namespace ApplicationLog {

std::shared_ptr<spdlog::logger> start(const QString &filePath)
{
    static const char *const loggerName = "logger";
    // Takes an earlier logger of this name out of the registry. If it was the default,
    // default_logger() is null until set_default_logger() below, a case flush() and
    // messageHandler() check for.
    spdlog::drop(loggerName);

    std::shared_ptr<spdlog::logger> logger;
    try {
        // The final false appends to an existing file instead of rotating it at each start. The
        // current file and 3 rotated ones of 111048576 bytes come to about 444 MB.
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(filePath.toStdString(), maxFileSize,
                                                                            maxRotatedFiles, false);
        logger = std::make_shared<spdlog::logger>(loggerName, std::make_shared<ControlEscapingSink>(std::move(file)));
    } catch (const spdlog::spdlog_ex &error) {
        std::fprintf(stderr, "Corvex: cannot open the log file %s (%s); running without a log file\n",
                     qUtf8Printable(filePath), error.what());
        logger = std::make_shared<spdlog::logger>(loggerName);
    }

    logger->set_level(spdlog::level::debug);
    logger->set_error_handler(reportWriteFailure);
    spdlog::set_default_logger(logger);
    // Reaches the loggers registered at this moment, so it has to follow set_default_logger().
    spdlog::set_formatter(std::make_unique<spdlog::pattern_formatter>(
        pattern, spdlog::pattern_time_type::local, std::string("\r\n")));
    spdlog::flush_every(std::chrono::seconds(3));
    return logger;
}

void flush()
{
    if (const std::shared_ptr<spdlog::logger> logger = spdlog::default_logger())
        logger->flush();
}

} // namespace ApplicationLog

namespace {

bool isDroppedWarning(const QString &message)
{
    static const char *const harmless[] = {
        "QGradient::setColorAt: Color position must be specified in the range 0 to 1",
        "TLS initialization failed",
        "QSslSocket: OpenSSL >= 1.1.1 is required",
        "QGraphicsScene::addItem: item has already been added to this scene",
        "QGraphicsScene::removeItem:",
    };
    for (const char *text : harmless) {
        if (message.contains(QLatin1String(text)))
            return true;
    }
    return false;
}

spdlog::level::level_enum levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return spdlog::level::debug;
    case QtInfoMsg:
        return spdlog::level::info;
    case QtWarningMsg:
        return spdlog::level::warn;
    case QtCriticalMsg:
    case QtFatalMsg:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isDroppedWarning(message))
        return;
    const std::shared_ptr<spdlog::logger> logger = spdlog::default_logger();
    if (!logger)
        return;

    // Qt leaves file and function null when it is built to log without context; the record then
    // gets empty strings.
    const spdlog::source_loc location(context.file ? context.file : "", context.line,
                                      context.function ? context.function : "");
    // The message is an argument, not the format string, so braces in it are logged as they stand.
    logger->log(location, levelOf(type), "{}", message.toStdString());
    // Qt ends the process once the handler returns from a fatal message, so the 3 s flusher would
    // come too late.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        logger->flush();
}
