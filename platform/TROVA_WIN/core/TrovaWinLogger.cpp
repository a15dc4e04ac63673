/*
 * Keeps the application's log in one file-wide slot that the setter fills and the getter reads.
 */
#include "TROVA_WIN.h"

#include "SpdloggerSlot.h"

namespace TROVA_WIN {
namespace {
SpdloggerSlot gLogger;
} // namespace

void registerSpdlogger(std::shared_ptr<spdlog::logger> logger)
{
    gLogger.set(std::move(logger));
}

std::shared_ptr<spdlog::logger> spdlogger()
{
    return gLogger.get();
}

} // namespace TROVA_WIN
