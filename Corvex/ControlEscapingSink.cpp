/*
 * Rewrites a record's text so that control characters become visible, then passes the record to
 * the wrapped sink. log() scans for bytes that may need escaping and hands a record without them
 * on as it is; otherwise escaped() builds a new text. Only the payload changes: pattern and
 * formatter go to the target, so the line ending they add stays a real one.
 */
#include "ControlEscapingSink.h"

#include <algorithm>
#include <cstdio>

namespace {

// The lead byte of the UTF-8 form of U+0080 to U+00BF; the C1 controls are
// U+0080 to U+009F.
constexpr unsigned char LatinOneLead = 0xC2;

bool isControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

bool isC1Control(std::string_view text, std::size_t i)
{
    // The length is checked before the next byte is read, so a text cut off after 0xC2 is not read
    // past its end.
    return static_cast<unsigned char>(text[i]) == LatinOneLead && i + 1 < text.size()
        && static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

void appendEscape(std::string &out, unsigned int codePoint)
{
    switch (codePoint) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", codePoint);
        out += hex;
    }
}

} // namespace

ControlEscapingSink::ControlEscapingSink(std::shared_ptr<spdlog::sinks::sink> target)
    : mTarget(std::move(target))
{
}

void ControlEscapingSink::log(const spdlog::details::log_msg &message)
{
    const std::string_view text(message.payload.data(), message.payload.size());
    // 0xC2 also leads printable characters such as U+00A9 (C2 A9). A text with one takes the
    // longer path, and escaped() leaves that character unchanged.
    const bool clean = std::none_of(text.begin(), text.end(), [](char c) {
        return isControl(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) == LatinOneLead;
    });
    if (clean) {
        mTarget->log(message);
        return;
    }
    const std::string escapedText = escaped(text);
    spdlog::details::log_msg copy(message);
    // The payload is only a view, so escapedText has to live until the target's log() returns.
    copy.payload = spdlog::string_view_t(escapedText.data(), escapedText.size());
    mTarget->log(copy);
}

void ControlEscapingSink::flush()
{
    mTarget->flush();
}

void ControlEscapingSink::set_pattern(const std::string &pattern)
{
    mTarget->set_pattern(pattern);
}

void ControlEscapingSink::set_formatter(std::unique_ptr<spdlog::formatter> formatter)
{
    mTarget->set_formatter(std::move(formatter));
}

std::string ControlEscapingSink::escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (isControl(byte)) {
            appendEscape(out, byte);
        } else if (isC1Control(text, i)) {
            // Steps over the lead byte. The second byte equals the code point: C2 9B is U+009B and
            // becomes "\x9B".
            appendEscape(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}
