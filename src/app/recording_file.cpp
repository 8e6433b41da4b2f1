/*
 * Turns a Recording into lines of text and back. The writing functions append to a string: the
 * header lines, one line for each event, then the end line, and write_recording() runs the three
 * in that order. read_recording() goes through the text once, counting the header lines it has met
 * to know what the next line must be, and takes lines as events until the end line. The first line
 * that does not fit throws a RecordingError carrying its number, so a caller gets a whole
 * recording or none. Both directions share the escapes and the KEY=WORD settings, so a change to
 * one side needs its match on the other.
 */
#include "app/recording_file.h"

#include <optional>

#include "app/shown_text.h"
#include "daily/save_notice.h"
#include "state/ini.h"
#include "state/number_text.h"

namespace app {

namespace {

// The blank at the end belongs to it: the reader takes all that follows as the format number, "1"
// in "potatofarm replay 1".
constexpr std::string_view kFirstWords = "potatofarm replay ";

// Expects 0 to 99: 7 gives "07", while of 123 only the "23" would be kept.
void two_digits(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

// YYYY-MM-DDTHH:MM:SS, as parse_local_time reads it: the year in four digits (0026, not 26).
std::string time_text(const engine::LocalTime& t) {
    std::string out = std::to_string(t.year);
    // A negative year is left as it is, since zeros put in at the front would land before its
    // sign.
    if (t.year >= 0 && out.size() < 4) out.insert(0, 4 - out.size(), '0');
    out += '-';
    two_digits(out, t.month);
    out += '-';
    two_digits(out, t.day);
    out += 'T';
    two_digits(out, t.hour);
    out += ':';
    two_digits(out, t.minute);
    out += ':';
    two_digits(out, t.second);
    return out;
}

// The next word of `rest` (up to a blank), taken off it.
std::string_view take_word(std::string_view& rest) {
    // Without a blank the word is all of `rest`, and `rest` becomes empty. Two blanks in a row
    // give an empty word, which the callers then refuse as they would a wrong one. The words are
    // views into the caller's text, not copies.
    const std::size_t blank = rest.find(' ');
    std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    return word;
}

// "number_notation=scientific ...": every setting the game reads, as KEY=WORD.
std::string settings_words(const state::GameSettings& s) {
    std::string out;
    // A blank parts the settings and the first '=' parts key from word, so no key may hold either
    // and no word may hold a blank.
    for (const state::GameSettingKey& k : state::game_setting_keys()) {
        if (!out.empty()) out += ' ';
        out += std::string(k.key) + "=" + std::string(k.word(s));
    }
    return out;
}

// The settings such words give, each not named keeping its default; nullopt for a key the
// game does not read or a word the key does not take.
std::optional<state::GameSettings> read_settings_words(std::string_view words) {
    state::GameSettings s;
    while (!words.empty()) {
        const std::string_view word = take_word(words);
        const std::size_t eq = word.find('=');
        // Stays false for a word without '=' and for a key that is not in the table, so both end
        // in nullopt just as a refused value does. No words at all give the defaults.
        bool read = false;
        for (const state::GameSettingKey& k : state::game_setting_keys()) {
            if (eq != std::string_view::npos && word.substr(0, eq) == k.key)
                read = k.read(word.substr(eq + 1), s);
        }
        if (!read) return std::nullopt;
    }
    return s;
}

}  // namespace

// The result holds no blank and no newline, so any bytes fit in one word of one line: "a b" and a
// newline become "a%20b%0A".
std::string escaped(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside kHex; as
        // unsigned, 0xC3 gives digits 12 and 3, "%C3".
        const auto b = static_cast<unsigned char>(c);
        if (b > ' ' && b < 0x7f && b != '%') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// Strict on purpose of the format: a raw byte that escaped() would have coded is refused, and so
// are lower-case digits, so "%0a" gives nullopt where "%0A" gives a newline (0 * 16 + 10).
std::optional<std::string> unescaped(std::string_view text) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b <= ' ' || b >= 0x7f) return std::nullopt;
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: in "a%0" the '%' is at 1 and the size is 3, so 1 +
        // 2 is already past the end.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step skips the '%'.
        i += 2;
    }
    return out;
}

void write_event(std::string& out, const Recording::Event& e) {
    using Kind = Recording::Event::Kind;
    out += std::to_string(e.frame);
    switch (e.kind) {
        case Kind::Input:
            // An input that is not a release is written by its key, so only releases and key
            // presses come back as they were.
            if (e.input.kind == engine::InputEvent::Kind::Release) {
                out += " tap ";
                out += state::shortest_text(e.input.x);
                out += ' ';
                out += state::shortest_text(e.input.y);
            } else if (e.input.key == engine::kBackKey) {
                // The reader takes this word and "key" with the same code for the same press.
                out += " back";
            } else {
                out += " key ";
                out += std::to_string(e.input.key);
            }
            break;
        case Kind::Clock:
            out += " clock ";
            out += std::to_string(e.reading);
            out += ' ';
            out += time_text(e.time);
            break;
        case Kind::Reply:
            out += " reply ";
            out += escaped(e.text);
            break;
        case Kind::Notice:
            out += " notice ";
            out += daily::save_notice_row(e.notice).word;
            out += ' ';
            out += escaped(e.text);
            break;
        case Kind::Settings:
            out += " game-settings ";
            out += settings_words(e.settings);
            break;
    }
    out += '\n';
}

// The order of the lines is the one kHeader in read_recording() demands. The program text goes out
// unescaped and is read back as the whole rest of its line, blanks included, so it must hold no
// newline.
std::string write_recording_header(const Recording& r) {
    std::string out(kFirstWords);
    out += std::to_string(kRecordingFormat) + "\n";
    out += "program " + r.program + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += r.answer_messages ? "messages answered\n" : "messages held\n";
    out += "save " + escaped(r.save) + "\n";
    out += "settings " + escaped(r.settings) + "\n";
    return out;
}

// The reader holds this line to the same order as the events, so `last_frame` must not be less
// than the last event's frame.
void write_recording_end(std::string& out, std::int64_t last_frame) {
    out += std::to_string(last_frame) + " end\n";
}

// Events are written as they stand, without sorting; read_recording() refuses a frame lower than
// the one before it.
std::string write_recording(const Recording& r) {
    std::string out = write_recording_header(r);
    for (const Recording::Event& e : r.events) write_event(out, e);
    write_recording_end(out, r.last_frame);
    return out;
}

Recording read_recording(std::string_view text, std::string_view program) {
    using Kind = Recording::Event::Kind;
    Recording r;
    int line_no = 0;
    // It also says what comes next: at 0 the format line, at 1 to 5 the line kHeader[header - 1],
    // at 6 the events.
    int header = 0;  // header lines read so far
    bool ended = false;
    std::int64_t last_event_frame = 0;
    state::for_each_line(text, [&](std::string_view line) {
        // Counted before blank lines and comments are skipped, so that the number in an error is
        // the line's place in the file.
        ++line_no;
        auto damaged = [&](const std::string& why) {
            return RecordingError(RecordingError::Kind::Damaged, line_no,
                                  "line " + std::to_string(line_no) + " is damaged: " + why);
        };
        if (line.empty() || line.front() == '#') return;
        if (ended) throw damaged("nothing may follow the end line");
        std::string_view rest = line;
        if (header == 0) {
            if (!line.starts_with(kFirstWords)) throw damaged("not a potatofarm replay");
            int format = 0;
            if (!state::read_whole(line.substr(kFirstWords.size()), format))
                throw damaged("no format number");
            // Checked before any other line is read, so that a recording with another layout is
            // reported as such and not as damaged.
            if (format != kRecordingFormat) {
                throw RecordingError(RecordingError::Kind::OtherFormat, line_no,
                                     "it is a replay of format " + std::to_string(format) +
                                         ", and this program plays format " +
                                         std::to_string(kRecordingFormat) + " only");
            }
            ++header;
            return;
        }
        const std::string_view word = take_word(rest);
        constexpr std::string_view kHeader[] = {"program", "seed", "messages", "save", "settings"};
        if (header <= 5) {
            // The order is fixed: at header 3 only "messages" will do. A header line left out is
            // therefore reported at the line that stands in its place.
            if (word != kHeader[header - 1])
                throw damaged("expected the '" + std::string(kHeader[header - 1]) + "' line");
            switch (header) {
                case 1:
                    r.program = std::string(rest);
                    // The whole version text must match, with whatever stands in its brackets.
                    if (r.program != program) {
                        throw RecordingError(RecordingError::Kind::OtherProgram, line_no,
                                             "it was recorded by " + shown(r.program) + ", and this is " +
                                                 std::string(program) +
                                                 ": another program may play another game");
                    }
                    break;
                case 2:
                    if (!state::read_whole(rest, r.seed)) throw damaged("the seed is not a whole number");
                    break;
                case 3:
                    if (rest != "held" && rest != "answered") throw damaged("messages are held or answered");
                    r.answer_messages = rest == "answered";
                    break;
                case 4:
                case 5: {
                    // An empty text is allowed: "save " with nothing after it gives an empty
                    // string, not an error.
                    auto t = unescaped(rest);
                    if (!t) throw damaged("a broken %XX escape");
                    (header == 4 ? r.save : r.settings) = std::move(*t);
                    break;
                }
                default: break;
            }
            ++header;
            return;
        }
        Recording::Event e;
        if (!state::read_whole(word, e.frame) || e.frame < 0) throw damaged("no frame number first");
        // Equal frames are fine, as one frame can have several events: 120 after 120 passes, 120
        // after 200 does not.
        if (e.frame < last_event_frame) throw damaged("its frame comes before the line above");
        last_event_frame = e.frame;
        const std::string_view what = take_word(rest);
        // With anything behind it, "end" falls through to the last branch and is refused as an
        // unknown event.
        if (what == "end" && rest.empty()) {
            r.last_frame = e.frame;
            ended = true;
            return;
        }
        if (what == "tap") {
            // Two statements, so that X is surely taken before Y. The event's kind is already
            // Input by default, as for the two key branches below.
            auto x = state::read_decimal(take_word(rest));
            auto y = state::read_decimal(take_word(rest));
            if (!x || !y || !rest.empty()) throw damaged("a tap has X and Y");
            e.input = engine::InputEvent::release(*x, *y);
        } else if (what == "back" && rest.empty()) {
            e.input = engine::InputEvent::key_press(engine::kBackKey);
        } else if (what == "key") {
            int code = 0;
            if (!state::read_whole(rest, code)) throw damaged("a key has its code");
            e.input = engine::InputEvent::key_press(code);
        } else if (what == "clock") {
            e.kind = Kind::Clock;
            // The number has to be taken off first, because what is then left of the line must be
            // the time alone.
            auto reading = take_word(rest);
            auto t = engine::parse_local_time(rest);
            if (!state::read_whole(reading, e.reading) || e.reading < 0 || !t)
                throw damaged("a clock line has a reading number and YYYY-MM-DDTHH:MM:SS");
            e.time = *t;
        } else if (what == "reply") {
            e.kind = Kind::Reply;
            auto t = unescaped(rest);
            if (!t) throw damaged("a broken %XX escape");
            e.text = std::move(*t);
        } else if (what == "notice") {
            e.kind = Kind::Notice;
            const std::string_view name = take_word(rest);
            const auto kind = daily::save_notice_of_word(name);
            // The detail may be empty; the kind may not be missing or unknown.
            auto t = unescaped(rest);
            if (!kind || !t) throw damaged("a notice is one of the save store's kinds, and its detail");
            e.notice = *kind;
            e.text = std::move(*t);
        } else if (what == "game-settings") {
            e.kind = Kind::Settings;
            auto s = read_settings_words(rest);
            if (!s) throw damaged("the game's settings are KEY=WORD of the settings it reads");
            e.settings = *s;
        } else {
            throw damaged("no event '" + shown(what) + "'");
        }
        r.events.push_back(std::move(e));
    });
    // Reached with no header line when the text held nothing but blank lines and comments.
    if (header == 0) throw RecordingError(RecordingError::Kind::Damaged, line_no, "it is empty");
    // A file cut off inside its header ends up here too, with the number of the last line there
    // was.
    if (!ended) {
        throw RecordingError(
            RecordingError::Kind::Damaged, line_no,
            "line " + std::to_string(line_no) + " is damaged: the end line is missing (cut off?)");
    }
    return r;
}

}  // namespace app
