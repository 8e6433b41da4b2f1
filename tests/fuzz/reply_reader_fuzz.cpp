// Any bytes as the time server's reply, cut into arrivals in several ways: reading never
// crashes or hangs, a date read is a real moment, it comes once at most, and where TCP splits
// the reply changes nothing: the date the game ends up with is the one the whole reply gives.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "daily/http_date.h"
#include "engine/services.h"

namespace {

using Date = std::optional<engine::LocalTime>;

std::string show(const Date& d) {
    if (!d) return "none";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d->year, d->month, d->day, d->hour,
                  d->minute, d->second);
    return buf;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "reply reader: %s: %s\n", what, detail.c_str());
    std::abort();
}

void check_moment(const Date& d) {
    if (!d) return;
    using namespace std::chrono;
    year_month_day ymd{year{d->year}, month{static_cast<unsigned>(d->month)},
                       day{static_cast<unsigned>(d->day)}};
    if (!ymd.ok() || d->hour < 0 || d->hour > 23 || d->minute < 0 || d->minute > 59 || d->second < 0 ||
        d->second > 59) {
        fail("not a real moment", show(d));
    }
}

// The date the time keeper holds after the whole reply: the last one an arrival completed.
Date read_in_pieces(std::string_view reply, std::size_t piece) {
    daily::ReplyReader reader;
    Date last;
    for (std::size_t at = 0; at < reply.size(); at += piece) {
        Date d = reader.add(reply.substr(at, piece));
        check_moment(d);
        if (d && last) fail("a second date", show(last) + " then " + show(d));
        if (d) last = d;
        if (reader.kept() > daily::ReplyReader::kKeptBytes)
            fail("keeps too much", std::to_string(reader.kept()));
    }
    return last;
}

// One arrival per line, as a server that flushes each header line would send them.
Date read_by_lines(std::string_view reply) {
    daily::ReplyReader reader;
    Date last;
    while (!reply.empty()) {
        auto nl = reply.find('\n');
        auto line = reply.substr(0, nl == std::string_view::npos ? reply.size() : nl + 1);
        if (Date d = reader.add(line)) last = d;
        reply.remove_prefix(line.size());
    }
    return last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    check_moment(daily::read_http_date(reply));
    const Date whole = read_in_pieces(reply, reply.size() + 1);
    if (Date once = daily::read_http_date(reply);
        reply.size() <= daily::ReplyReader::kKeptBytes && once != whole) {
        fail("the reply read at once and as it arrives differ", show(once) + " vs " + show(whole));
    }
    for (std::size_t piece : {1, 2, 3, 7, 64}) {
        if (Date d = read_in_pieces(reply, piece); d != whole) {
            fail("split reply reads differently",
                 "pieces of " + std::to_string(piece) + ": " + show(d) + ", whole: " + show(whole));
        }
    }
    if (Date d = read_by_lines(reply); d != whole) {
        fail("reply split by lines reads differently", show(d) + ", whole: " + show(whole));
    }
    return 0;
}
