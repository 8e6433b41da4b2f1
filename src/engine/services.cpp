/*
 * Draws random numbers, reads the local time, and does calendar arithmetic on times and converts
 * them to and from text. A scripted draw first looks for a value queued for exactly its range; an
 * integer draw then checks whether that range is refused, and what remains goes to a seeded
 * generator. Draws advance the generator's state, so their order matters as much as the seed. The
 * frame clock works from its start time and frame count alone, without asking the machine.
 */
#include "engine/services.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace engine {

std::uint64_t SeededRandom::clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::int64_t SeededRandom::integer(std::int64_t a, std::int64_t b) {
    if (b < a) std::swap(a, b);
    // Unsigned arithmetic wraps modulo 2^64, which is the rule written in the header.
    const std::uint64_t n = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1;
    std::uint64_t x = gen_();
    if (n != 0) {
        // 2^64 does not fit in 64 bits, but 0 - n wraps to 2^64 - n, which has the same remainder.
        // For n = 3, t is 1, so only a raw 0 is drawn again.
        const std::uint64_t t = (0 - n) % n;  // 2^64 mod n
        while (x < t) x = gen_();
        x %= n;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + x);
}

double SeededRandom::real(double a, double b) {
    // Written as a negation so that a not-a-number bound also ends here, since comparisons with it
    // are false.
    if (!(b > a)) return a;
    const double u = static_cast<double>(gen_() >> 11) * 0x1p-53;
    const double v = a + u * (b - a);
    return v < b ? v : std::nextafter(b, a);
}

void ScriptedRandom::script(std::int64_t a, std::int64_t b, std::int64_t value) {
    if (value < a || value > b) throw std::logic_error("scripted integer outside its range");
    ints_.push_back({static_cast<double>(a), static_cast<double>(b), static_cast<double>(value)});
}

void ScriptedRandom::script_real(double a, double b, double value) {
    if (value < a || value >= b) throw std::logic_error("scripted real outside its range");
    reals_.push_back({a, b, value});
}

void ScriptedRandom::refuse_unscripted(std::int64_t a, std::int64_t b) {
    refused_.emplace_back(a, b);
}

std::int64_t ScriptedRandom::integer(std::int64_t a, std::int64_t b) {
    // Searching from the front hands out values for the same range in the order they were
    // scripted.
    for (auto it = ints_.begin(); it != ints_.end(); ++it) {
        if (it->a == static_cast<double>(a) && it->b == static_cast<double>(b)) {
            auto v = static_cast<std::int64_t>(it->value);
            ints_.erase(it);
            return v;
        }
    }
    // Reached only when no scripted value matched, so a refused range still serves its scripted
    // values first.
    for (const auto& [lo, hi] : refused_) {
        if (lo == a && hi == b) {
            throw std::logic_error("unscripted draw from " + std::to_string(a) + " to " + std::to_string(b));
        }
    }
    return fallback_.integer(a, b);
}

double ScriptedRandom::real(double a, double b) {
    for (auto it = reals_.begin(); it != reals_.end(); ++it) {
        if (it->a == a && it->b == b) {
            double v = it->value;
            reals_.erase(it);
            return v;
        }
    }
    return fallback_.real(a, b);
}

LocalTime SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalTime FrameClock::now() const {
    // Integer division keeps whole seconds: frames 0 to 59 give the start time, frame 60 one
    // second more.
    return add_seconds(start_, frame_ / kFramesPerSecond);
}

std::string file_stamp(const LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

LocalTime add_seconds(LocalTime t, std::int64_t seconds) {
    using namespace std::chrono;
    // The local time is treated as if it were UTC, purely for the arithmetic, so no
    // daylight-saving jump can enter.
    auto day = sys_days{year{t.year} / month{static_cast<unsigned>(t.month)} /
                        std::chrono::day{static_cast<unsigned>(t.day)}};
    auto tp = time_point_cast<std::chrono::seconds>(day) + hours{t.hour} + minutes{t.minute} +
              std::chrono::seconds{t.second} + std::chrono::seconds{seconds};
    // Rounds towards the past even before 1970, so the time of day left over is never negative.
    // Midnight less one second gives 23:59:59 on the previous day.
    auto d = floor<days>(tp);
    year_month_day ymd{d};
    hh_mm_ss hms{tp - d};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count())};
}

std::optional<LocalTime> parse_local_time(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS, exactly.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') {
        return std::nullopt;
    }
    // Accepts digits only, so signs and spaces fail and no part can be negative.
    auto num = [&](std::size_t at, std::size_t len, int& out) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        out = v;
        return true;
    };
    LocalTime t;
    if (!num(0, 4, t.year) || !num(5, 2, t.month) || !num(8, 2, t.day) || !num(11, 2, t.hour) ||
        !num(14, 2, t.minute) || !num(17, 2, t.second)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                       day{static_cast<unsigned>(t.day)}};
    // The calendar check knows month lengths and leap years: 2023-02-29 is refused, 2024-02-29
    // passes.
    if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

}  // namespace engine
