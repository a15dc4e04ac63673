/*
 * Keeps one logger slot for the library, which registerSpdlogger fills and spdlogger reads back.
 */
#include "TROVA_NET.h"

#include "SpdloggerSlot.h"

namespace TROVA_NET {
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

} // namespace TROVA_NET
