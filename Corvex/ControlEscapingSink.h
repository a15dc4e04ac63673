#pragma once

#include <spdlog/sinks/sink.h>

#include <memory>
#include <string>
#include <string_view>

// Hands every record on to another sink with the control characters of its
// text escaped ("\n", "\r", "\t", "\x1B", also the C1 controls of UTF-8), so
// that no message, such as a file name holding a newline, can forge a record
// of the log or steer the terminal that shows it.
class ControlEscapingSink final : public spdlog::sinks::sink
{
public:
    explicit ControlEscapingSink(std::shared_ptr<spdlog::sinks::sink> target);

    void log(const spdlog::details::log_msg &message) override;
    void flush() override;
    void set_pattern(const std::string &pattern) override;
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override;

    // `text` (UTF-8) with its control characters escaped.
    static std::string escaped(std::string_view text);

private:
    std::shared_ptr<spdlog::sinks::sink> mTarget;
};
