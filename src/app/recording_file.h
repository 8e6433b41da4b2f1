#pragma once
// A recorded game as a file: what a replay needs to play the same game again, and nothing
// more. Plain text, one line each:
//
//   potatofarm replay 1                       the format (this file's layout)
//   program potatofarm 0.1 (git 1a2b3c4d5e6f) the program that played it (--version)
//   seed 1234                                 the random generator's seed
//   messages held                             or "answered": the headless runner's way of taking
//                                             a message box down right after its frame
//   save ; potatofarm save...%0A[save]%0A...  save.ini as the game read it at start
//   settings [settings]%0Amute=1%0A           settings.ini at start (nothing after the word: none)
//   0 clock 0 2026-12-24T09:00:00             then the events, by frame (0 is start-up):
//   20 reply HTTP/1.0%20400%20Bad...          the time server's bytes as they arrived
//   120 tap 20 20                             a touch release, as an input script has it
//   600 back                                  the back key (another key: "FRAME key CODE")
//   1200 notice write-failed why...           the save store's news, as the game took it
//   0 game-settings number_notation=scientific  the settings the game reads, from that frame on:
//                                             each KEY=WORD; none at 0 when all are the defaults
//   1200 end                                  the game ran frames 1 to 1200; the last line
//
// Texts are written with every byte outside '!' .. '~', and '%' itself, as %XX. A clock line
// is written only when a reading differs from the last clock line moved on by one second per
// 60 frames, with the reading's number (counted from 0), so that a clock in step with the
// frames costs nothing. Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"
#include "engine/world.h"
#include "state/game_settings.h"

namespace app {

inline constexpr int kRecordingFormat = 1;

struct Recording {
    struct Event {
        enum class Kind { Input, Clock, Reply, Notice, Settings };
        std::int64_t frame = 0;
        Kind kind = Kind::Input;
        engine::InputEvent input;  // Input
        std::int64_t reading = 0;  // Clock: the reading's number, from 0
        engine::LocalTime time;    // Clock
        engine::SaveNotice::Kind notice = engine::SaveNotice::Kind::WriteFailed;  // Notice
        std::string text;              // Reply: the bytes that arrived; Notice: its detail
        state::GameSettings settings;  // Settings
    };
    std::string program;
    std::uint64_t seed = 0;
    bool answer_messages = false;
    std::string save, settings;
    std::vector<Event> events;  // as they happened, so by frame
    std::int64_t last_frame = 0;
};

// Why a file is not a recording this program can play, with the line it fails on.
struct RecordingError : std::runtime_error {
    enum class Kind { Damaged, OtherFormat, OtherProgram };
    RecordingError(Kind k, int line_number, const std::string& what)
        : std::runtime_error(what), kind(k), line(line_number) {}
    Kind kind;
    int line;
};

std::string write_recording(const Recording& r);
// write_recording in its three parts, for events kept elsewhere: the header lines (all but
// r's events and last frame), one event's line, and the last line.
std::string write_recording_header(const Recording& r);
void write_event(std::string& out, const Recording::Event& e);
void write_recording_end(std::string& out, std::int64_t last_frame);
// Reads a recording made by `program` (the version text); throws RecordingError.
Recording read_recording(std::string_view text, std::string_view program);

// %XX for every byte outside '!' .. '~' and for '%'; and back (nullopt for a broken escape).
std::string escaped(std::string_view bytes);
std::optional<std::string> unescaped(std::string_view text);

}  // namespace app
