#pragma once
// Reading the time server's reply: the "Date:" header of an HTTP answer, moved to Korea time.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services.h"

namespace daily {

// The Korea time (UTC+9) of the first "Date:" header in `text`, read up to its first zero byte.
// The date runs from the 7th character from the "D" of "Date:" to the blank before the first
// "GMT" behind it, and is read at the fixed places of an HTTP date ("Tue, 22 Dec 2026 03:04:05"):
// day 6-7, month name 9-11, year 13-16, hour 18-19, minute 21-22, second 24-25. nullopt when
// any piece is missing, not a number, out of range, or the text is too short.
std::optional<engine::LocalTime> read_http_date(std::string_view text);

// The reply as it comes in: TCP may split it anywhere, so dates are read from all the bytes
// received so far (at most kKeptBytes; the rest is ignored), not from each arrival alone. A
// date once read is passed over, so a later complete "Date:" is read in its turn.
class ReplyReader {
public:
    static constexpr std::size_t kKeptBytes = 64 * 1024;

    // Adds one arrival; returns the last date that it completed, if any.
    std::optional<engine::LocalTime> add(std::string_view bytes);
    std::size_t kept() const { return text_.size(); }

private:
    std::string text_;
    bool ended_ = false;                       // a zero byte ended the text
    std::size_t from_ = 0;                     // where the next "Date:" is looked for
    std::size_t searched_ = 0;                 // the search for "Date:" / "GMT" has covered text_ up to here
    std::size_t date_at_ = std::string::npos;  // the "Date:" found, waiting for its "GMT"
};

}  // namespace daily
