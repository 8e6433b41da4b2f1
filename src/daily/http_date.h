#pragma once
// Reading the time server's reply: the "Date:" header of an HTTP answer, moved to Korea time.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services.h"

namespace daily {

// The Korea time (UTC+9) of the reply's "Date:" header: the first line of the header block
// (the lines before the first blank one) whose field name is "Date" in any case. `text` is read
// up to its first zero byte; lines end in CR LF or a bare LF. The date runs from the 7th
// character of the line to the blank before the first "GMT" on that line, and is read at the
// fixed places of an HTTP date ("Tue, 22 Dec 2026 03:04:05"): day 6-7, month name 9-11, year
// 13-16, hour 18-19, minute 21-22, second 24-25. nullopt when the header block holds no Date
// line, or its first one has a piece missing, not a number or out of range, or is too short.
std::optional<engine::LocalTime> read_http_date(std::string_view text);

// The reply as it comes in: TCP may split it anywhere, so the header block is read from all
// the bytes received so far (at most kKeptBytes; the rest is ignored), not from each arrival
// alone. The first Date line gives the date, once; nothing after it, or after the blank line
// that ends the header block, is read.
class ReplyReader {
public:
    static constexpr std::size_t kKeptBytes = 64 * 1024;

    // Adds one arrival; returns the date if this arrival completed the first Date line.
    std::optional<engine::LocalTime> add(std::string_view bytes);
    std::size_t kept() const { return text_.size(); }

private:
    std::string text_;
    bool over_ = false;         // the Date line was read, or the header block ended without one
    std::size_t line_ = 0;      // start of the first header line not yet passed over
    std::size_t searched_ = 0;  // text_ before this holds no line end behind line_
};

}  // namespace daily
