#pragma once

#include <memory>
#include <mutex>

namespace spdlog { class logger; }

// Holds the application log that the launcher hands to a library; the
// library's threads read it while the launcher may still be setting it.
class SpdloggerSlot
{
public:
    void set(std::shared_ptr<spdlog::logger> logger)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLogger = std::move(logger);
    }

    std::shared_ptr<spdlog::logger> get() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLogger;
    }

private:
    mutable std::mutex mMutex;
    std::shared_ptr<spdlog::logger> mLogger;
};
