#pragma once

#include <thread>

// Makes the call on a new native thread, as the host's own threads do, and
// waits for its result.
template <class Result, class Call>
Result onNativeThread(Call call)
{
    Result result{};
    std::thread thread([&] { result = call(); });
    thread.join();
    return result;
}
