#include "daily/http_date.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace daily {

namespace {

constexpr std::string_view kDate = "Date:", kGmt = "GMT";
constexpr std::size_t kDateTextFrom = 6;  // the date text's first character, from the "D"
constexpr std::size_t kDateTextLength = 25;
constexpr int kKoreaOffsetSeconds = 9 * 3600;

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Characters `from` to `to` of the date text, counted from 1, as a whole number.
std::optional<int> number_at(std::string_view date, std::size_t from, std::size_t to) {
    int v = 0;
    for (std::size_t i = from - 1; i < to; ++i) {
        char c = date[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<engine::LocalTime> read_date_text(std::string_view date) {
    if (date.size() < kDateTextLength) return std::nullopt;
    auto day = number_at(date, 6, 7), year = number_at(date, 13, 16), hour = number_at(date, 18, 19),
         minute = number_at(date, 21, 22), second = number_at(date, 24, 25);
    if (!day || !year || !hour || !minute || !second) return std::nullopt;
    auto name = date.substr(8, 3);
    auto month = std::find(kMonths.begin(), kMonths.end(), name);
    if (month == kMonths.end()) return std::nullopt;
    engine::LocalTime utc{*year,  static_cast<int>(month - kMonths.begin()) + 1, *day, *hour, *minute,
                          *second};
    using namespace std::chrono;
    year_month_day ymd{std::chrono::year{utc.year}, std::chrono::month{static_cast<unsigned>(utc.month)},
                       std::chrono::day{static_cast<unsigned>(utc.day)}};
    // A leap second (60) is let through; the carry moves it into the next minute.
    if (!ymd.ok() || utc.hour > 23 || utc.minute > 59 || utc.second > 60) return std::nullopt;
    return engine::add_seconds(utc, kKoreaOffsetSeconds);
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "Date:" at the start of a header line; field names are case-insensitive in HTTP.
bool is_date_line(std::string_view line) {
    if (line.size() < kDate.size()) return false;
    for (std::size_t i = 0; i < kDate.size(); ++i) {
        if (ascii_lower(line[i]) != ascii_lower(kDate[i])) return false;
    }
    return true;
}

// The date of one "Date:" line: from behind the blank after the colon to the blank before
// the line's first "GMT".
std::optional<engine::LocalTime> read_date_line(std::string_view line, std::size_t gmt) {
    if (gmt < kDateTextFrom + 1) return std::nullopt;
    return read_date_text(line.substr(kDateTextFrom, gmt - 1 - kDateTextFrom));
}

// What the header block says once its first Date line is read, or once it ended without one.
struct Outcome {
    std::optional<engine::LocalTime> date;
};

// Walks the header block of `text`, which may still grow, line by line from `start` (the first line not yet
// passed over; `searched`: where the search for its line end goes on); nullopt while it needs more text.
// `whole`: the text will not grow, so its last line is complete.
std::optional<Outcome> scan_header_block(std::string_view text, bool whole, std::size_t& start,
                                         std::size_t& searched) {
    for (;;) {
        // The newline search goes on where the last one stopped: no byte is searched twice.
        auto nl = text.find('\n', std::max(start, searched));
        bool complete = nl != std::string_view::npos || whole;
        std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (complete && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (is_date_line(line)) {
            // Read as soon as its "GMT" is here; a line end is not waited for.
            std::size_t seen = searched - start;  // the line's bytes looked at before
            auto gmt =
                line.find(kGmt, std::max(kDate.size(), seen >= kGmt.size() ? seen - (kGmt.size() - 1) : 0));
            if (gmt != std::string_view::npos || complete) {
                return Outcome{gmt == std::string_view::npos ? std::nullopt : read_date_line(line, gmt)};
            }
            searched = text.size();
            return std::nullopt;
        }
        if (!complete) {
            searched = text.size();
            return std::nullopt;
        }
        if (line.empty() || nl == std::string_view::npos) return Outcome{};  // the block ended
        start = searched = nl + 1;
    }
}

}  // namespace

std::optional<engine::LocalTime> read_http_date(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::size_t line = 0, searched = 0;
    return scan_header_block(text, true, line, searched)->date;
}

std::optional<engine::LocalTime> ReplyReader::add(std::string_view bytes) {
    if (over_) return std::nullopt;
    auto zero = bytes.find('\0');
    text_.append(bytes.substr(0, std::min(zero, kKeptBytes - text_.size())));
    // A zero byte or the cap ends the text: its last line is then complete as it stands.
    auto outcome = scan_header_block(text_, zero != std::string_view::npos || text_.size() >= kKeptBytes,
                                     line_, searched_);
    if (!outcome) return std::nullopt;
    over_ = true;
    return outcome->date;
}

}  // namespace daily
