#pragma once
// The world's services: everything the game needs from outside itself. Each has a real
// implementation for play and a test one; nothing in the game calls the OS directly.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One random generator for the whole game.
class Random {
public:
    virtual ~Random() = default;
    // Uniform integer from a to b, both included.
    virtual std::int64_t integer(std::int64_t a, std::int64_t b) = 0;
    // Uniform real from a up to b, b excluded.
    virtual double real(double a, double b) = 0;
};

// Mersenne twister; seeded from the clock unless a seed is given. The engine's raw 64-bit
// output is standard; the standard distributions are not (each standard library maps it its
// own way), so the numbers are made from it by our own rule and a seed gives the same game on
// every build:
//   integer(a, b): n = b - a + 1 taken modulo 2^64 (a and b swapped first if b < a). If n is 0
//     (the full 64-bit range), the result is a + x for one raw draw x. Otherwise raw draws x
//     that are below t = 2^64 mod n are thrown away; the first x >= t gives a + (x mod n).
//     The 2^64 - t values kept are a whole number of rounds of n, so every result is equally
//     likely; for the game's small ranges a draw is thrown away about never.
//   real(a, b): one raw draw x, u = (x >> 11) * 2^-53 (the top 53 bits, so u is one of the
//     2^53 evenly spaced values in [0, 1)), result a + u * (b - a). Should rounding give b,
//     the result is the largest double below b. If b is not above a, the result is a and
//     nothing is drawn.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}
    static std::uint64_t clock_seed();
    std::int64_t integer(std::int64_t a, std::int64_t b) override;
    double real(double a, double b) override;

private:
    std::mt19937_64 gen_;
};

// Tests say which numbers come next for draws over a given range: a scripted value is taken
// by the first draw over exactly that range (so a test can script the drop rolls of a clear
// without caring how many pickup angles are drawn in between). Draws with nothing scripted
// for their range come from a seeded generator.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::uint64_t fallback_seed = 1) : fallback_(fallback_seed) {}
    // A value outside [a, b] is a broken test: it throws std::logic_error.
    void script(std::int64_t a, std::int64_t b, std::int64_t value);
    void script_real(double a, double b, double value);
    // From now on a draw over exactly [a, b] with nothing scripted for it is a broken test: it
    // throws std::logic_error instead of quietly drawing from the fallback generator.
    void refuse_unscripted(std::int64_t a, std::int64_t b);
    std::size_t pending() const { return ints_.size() + reals_.size(); }
    std::int64_t integer(std::int64_t a, std::int64_t b) override;
    double real(double a, double b) override;

private:
    struct Scripted {
        double a, b, value;
    };
    std::deque<Scripted> ints_, reals_;
    std::vector<std::pair<std::int64_t, std::int64_t>> refused_;
    SeededRandom fallback_;
};

// The device's local wall clock, broken into its parts.
struct LocalTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual LocalTime now() const = 0;
};

// The real local time of the machine.
class SystemClock final : public DeviceClock {
public:
    LocalTime now() const override;
};

// The game's time is counted in frames, this many a second, on every front end.
inline constexpr int kFramesPerSecond = 60;

// A clock that starts at a given local time and moves on 1/60 s per frame it is told about.
class FrameClock final : public DeviceClock {
public:
    explicit FrameClock(LocalTime start) : start_(start) {}
    void set_frame(std::int64_t frame) { frame_ = frame; }
    LocalTime now() const override;

private:
    LocalTime start_;
    std::int64_t frame_ = 0;
};

// Adds whole seconds to a local time, carrying into minutes, hours, days, months and years.
LocalTime add_seconds(LocalTime t, std::int64_t seconds);
// Parses YYYY-MM-DDTHH:MM:SS; nullopt for anything else or an impossible date.
[[nodiscard]] std::optional<LocalTime> parse_local_time(std::string_view text);
// YYYYMMDD-HHMMSS: the time as the names of backups, damaged saves and screenshots carry it.
std::string file_stamp(const LocalTime& t);

// News from the save store for the player, taken on the frame thread.
struct SaveNotice {
    enum class Kind {
        WriteFailed,     // a save did not reach the disk; the old file is kept, the next save retries
        WriteRecovered,  // saves reach the disk again
        Restored,        // the save was damaged or unreadable: it was kept aside, a backup loaded
        Damaged,         // the save was damaged and no backup was good: what could be read is loaded
        NewerUnreadable, // an older copy was loaded: a newer one is there but could not be read
        BackupFailed,    // a backup or restore point could not be written
        NewerGame,       // the save came from a newer game: loaded as far as this one knows it
    };
    Kind kind;
    std::string detail;  // one line for the log: which file, and why
};

// Where "save.ini" lives. read() gives the text the game starts from (empty on a first start);
// write() replaces it whole, so that an interrupted save leaves the previous complete file.
class SaveStore {
public:
    virtual ~SaveStore() = default;
    virtual std::string read() = 0;
    virtual void write(const std::string& text) = 0;
    // Waits until every write so far is on disk (a no-op where writes are immediate).
    virtual void flush() {}
    // Keeps the newest save as a restore point, named after what is about to happen to it
    // ("before-reset"), before the game changes it in a way the player cannot undo.
    virtual void keep_restore_point(std::string_view /*reason*/) {}
    // The oldest notice not yet taken, if any.
    virtual std::optional<SaveNotice> take_notice() { return std::nullopt; }
};

// Keeps the file in memory: for tests that do not care about disk.
class MemorySaveStore final : public SaveStore {
public:
    std::string read() override { return text_; }
    void write(const std::string& text) override {
        text_ = text;
        ++writes_;
    }
    void keep_restore_point(std::string_view reason) override {
        restore_points_.push_back({std::string(reason), text_});
    }
    std::optional<SaveNotice> take_notice() override {
        if (notices_.empty()) return std::nullopt;
        SaveNotice n = std::move(notices_.front());
        notices_.pop_front();
        return n;
    }
    const std::string& text() const { return text_; }
    void set_text(std::string t) { text_ = std::move(t); }
    int writes() const { return writes_; }
    struct RestorePoint {
        std::string reason, text;
    };
    const std::vector<RestorePoint>& restore_points() const { return restore_points_; }
    void post(SaveNotice n) { notices_.push_back(std::move(n)); }

private:
    std::string text_;
    int writes_ = 0;
    std::vector<RestorePoint> restore_points_;
    std::deque<SaveNotice> notices_;
};

// Ending the program: the game asks, the front end stops after the frame.
class Quit {
public:
    void request() { requested_ = true; }
    bool requested() const { return requested_; }

private:
    bool requested_ = false;
};

}  // namespace engine
