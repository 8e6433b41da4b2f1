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

}  // namespace

std::optional<engine::LocalTime> read_http_date(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    auto d = text.find(kDate);
    if (d == std::string_view::npos) return std::nullopt;
    auto g = text.find(kGmt, d);
    if (g == std::string_view::npos || g < d + kDateTextFrom + 1) return std::nullopt;
    // Up to the character before the blank that precedes "GMT".
    return read_date_text(text.substr(d + kDateTextFrom, g - 1 - (d + kDateTextFrom)));
}

std::optional<engine::LocalTime> ReplyReader::add(std::string_view bytes) {
    if (ended_ || text_.size() >= kKeptBytes) return std::nullopt;
    auto zero = bytes.find('\0');
    if (zero != std::string_view::npos) {
        bytes = bytes.substr(0, zero);
        ended_ = true;
    }
    text_.append(bytes.substr(0, kKeptBytes - text_.size()));

    // Each search starts a little before the old end, so a word split across arrivals is found
    // and no byte is searched twice over.
    std::optional<engine::LocalTime> found;
    std::string_view text(text_);
    for (;;) {
        if (date_at_ == std::string::npos) {
            auto start = std::max(from_, searched_ >= kDate.size() ? searched_ - (kDate.size() - 1) : 0);
            date_at_ = text.find(kDate, start);
            if (date_at_ == std::string::npos) break;
            searched_ = date_at_ + kDate.size();
        }
        auto start = std::max(date_at_, searched_ >= kGmt.size() ? searched_ - (kGmt.size() - 1) : 0);
        auto g = text.find(kGmt, start);
        if (g == std::string::npos) break;
        // The whole header is here: read it, and look for the next one behind it.
        if (auto t = read_http_date(text.substr(date_at_, g + kGmt.size() - date_at_))) found = t;
        from_ = searched_ = g + kGmt.size();
        date_at_ = std::string::npos;
    }
    searched_ = std::max(searched_, text.size());
    return found;
}

}  // namespace daily
