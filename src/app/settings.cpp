/*
 * Turns the text of settings.ini into a Settings, and puts the window's share of one back into the
 * file. Reading splits the text into lines, and a Reader then looks up each key, checks its value
 * and leaves the default where the value cannot be taken. Writing reads the file afresh, swaps the
 * lines of the keys it owns and copies the rest. Both directions go through state::ini_lines and
 * kSection, so a written key is found again on the next read.
 */
#include "app/settings.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shown_text.h"
#include "native/outside_file.h"
#include "state/ini.h"

namespace app {

namespace {

constexpr std::string_view kSection = "settings";

// What a key takes: a whole number from lo to hi.
struct Range {
    int lo, hi;
    const char* says;  // in the message about a bad value
};

constexpr Range kVolume{0, 100, "a whole number from 0 to 100"};
constexpr Range kFlag{0, 1, "0 or 1"};
// Any size or place is read; the window fits it to the display it opens on.
constexpr Range kSize{1, 16384, "a whole number of pixels from 1 to 16384"};
constexpr Range kPosition{-32768, 32767, "a whole number of pixels from -32768 to 32767"};

using Line = state::IniLine;

// Only a byte order mark tells UTF-16 here, in either byte order; text without one goes on to the
// line reader.
bool is_utf16(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

// The file's text; false when it is there but cannot be read (missing is an empty file).
bool read_text(const std::filesystem::path& file, std::string& text, std::string& error) {
    native::OutsideFile f = native::read_outside_file(file);
    // Missing leaves `text` as the caller passed it, so callers hand in an empty string.
    if (f.status == native::OutsideFile::Status::Missing) return true;
    if (!f.ok()) {
        error = f.reason;
        return false;
    }
    text = std::move(f.text);
    return true;
}

// "line 4 is" or "lines 2, 3 and 9 are", at most a few of them named.
std::string numbered(const std::vector<int>& numbers) {
    constexpr std::size_t kNamed = 5;
    std::string out = numbers.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < numbers.size() && i < kNamed; ++i) {
        if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
        out += std::to_string(numbers[i]);
    }
    if (numbers.size() > kNamed) out += " and " + std::to_string(numbers.size() - kNamed) + " more";
    return out + (numbers.size() == 1 ? " is" : " are");
}

// Keeps views of the keys and values and a reference to the file's name, not copies, so the text,
// its lines and the name must outlive it.
class Reader {
public:
    Reader(const std::string& file, const std::vector<Line>& lines, std::ostream& err)
        : file_(file), err_(err) {
        for (const Line& l : lines) {
            if (l.kind == Line::Kind::Entry && l.section == kSection) values_.emplace_back(l.key, l.value);
        }
    }

    // The last value the file gives the key.
    std::optional<std::string_view> text(std::string_view key) const {
        // From the back, so music_volume=20 followed by music_volume=70 gives 70; the earlier
        // value is neither checked nor told about.
        for (auto at = values_.rbegin(); at != values_.rend(); ++at) {
            if (at->first == key) return at->second;
        }
        return std::nullopt;
    }
    std::optional<int> number(std::string_view key, const Range& range) const {
        auto t = text(key);
        if (!t) return std::nullopt;
        auto v = state::parse_number(*t);
        // The range is checked before the cast below, so the number fits an int; 50.5 fails the
        // floor test and 101 the volume range.
        if (!v || *v != std::floor(*v) || *v < range.lo || *v > range.hi) {
            passed_over(key, range.says, *t);
            return std::nullopt;
        }
        return static_cast<int>(*v);
    }
    // A missing or bad value leaves `out` alone, which keeps the default the Settings was built
    // with.
    void number(std::string_view key, const Range& range, int& out) const {
        if (auto v = number(key, range)) out = *v;
    }
    void flag(std::string_view key, bool& out) const {
        if (auto v = number(key, kFlag)) out = *v == 1;
    }
    std::optional<engine::ServerAddress> server(std::string_view key) const {
        auto t = text(key);
        if (!t) return std::nullopt;
        auto address = engine::parse_server_address(*t);
        if (!address) passed_over(key, "HOST or HOST:PORT", *t);
        return address;
    }
    // An http:// or https:// address without blanks or '#', since the save's code follows a '#'.
    std::optional<std::string> web_address(std::string_view key) const {
        auto t = text(key);
        if (!t) return std::nullopt;
        const bool web = t->starts_with("https://") || t->starts_with("http://");
        // Bytes above 0x7F fail whether char is signed or not: a signed one is negative and so
        // below the blank, an unsigned one is not below 0x7F.
        const bool plain = t->size() <= 200 && std::all_of(t->begin(), t->end(), [](char c) {
                               return c > ' ' && c < 0x7f && c != '#';
                           });
        if (web && plain) return std::string(*t);
        passed_over(key, "an http:// or https:// address without blanks or '#'", *t);
        return std::nullopt;
    }
    void game_setting(const state::GameSettingKey& key, state::GameSettings& out) const {
        auto t = text(key.key);
        if (t && !key.read(*t, out)) passed_over(key.key, key.takes, *t);
    }

private:
    void passed_over(std::string_view key, const char* takes, std::string_view value) const {
        err_ << "potatofarm: " << file_ << ": " << key << " takes " << takes << ", not '" << shown(value)
             << "'; passed over\n";
    }

    const std::string& file_;
    std::ostream& err_;
    std::vector<std::pair<std::string_view, std::string_view>> values_;
};

}  // namespace

Settings read_settings(const std::filesystem::path& file, std::ostream& err, std::string* as_read) {
    std::string text, error;
    if (!read_text(file, text, error)) {
        err << "potatofarm: cannot read " << file.string() << ": " << error
            << "; using the default settings\n";
        return {};
    }
    // Reached only after a good read; on failure the caller's string keeps what it held.
    if (as_read) *as_read = text;
    return settings_from_text(text, file.string(), err);
}

Settings settings_from_text(std::string_view text, const std::string& name, std::ostream& err) {
    Settings s;
    // Tested before the text is split, so such a file gets this one message and no reports about
    // its lines.
    if (is_utf16(text)) {
        err << "potatofarm: " << name
            << ": UTF-16 text, which is not read (save it as UTF-8); using the default settings\n";
        return s;
    }
    const std::vector<Line> lines = state::ini_lines(text);
    std::vector<int> not_text, no_equals;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::NotText) not_text.push_back(static_cast<int>(i + 1));
        if (lines[i].kind == Line::Kind::Junk) no_equals.push_back(static_cast<int>(i + 1));
    }
    if (!not_text.empty()) {
        err << "potatofarm: " << name << ": " << numbered(not_text)
            << " not text (binary bytes, or not UTF-8); passed over\n";
    }
    if (!no_equals.empty()) {
        err << "potatofarm: " << name << ": " << numbered(no_equals)
            << " not 'key=value' under a [section]; passed over\n";
    }
    // Bad values are told in the order the keys are asked for below, not in the file's order.
    const Reader r(name, lines, err);
    r.number("music_volume", kVolume, s.music_volume);
    r.number("effects_volume", kVolume, s.effects_volume);
    r.flag("mute", s.mute);
    s.window_width = r.number("window_width", kSize);
    s.window_height = r.number("window_height", kSize);
    s.window_x = r.number("window_x", kPosition);
    s.window_y = r.number("window_y", kPosition);
    r.flag("fullscreen", s.fullscreen);
    s.time_server = r.server("time_server");
    s.web_address = r.web_address("web_address");
    for (const state::GameSettingKey& k : state::game_setting_keys()) r.game_setting(k, s.game);
    r.flag("keep_screen_on", s.keep_screen_on);
    r.flag("menu_sign_shown", s.menu_sign_shown);
    return s;
}

std::optional<engine::ServerAddress> time_server_setting(const Options& o, const Settings& settings,
                                                         std::optional<engine::ServerAddress> fallback) {
    if (o.time_server) return o.time_server;
    if (settings.time_server) return settings.time_server;
    return fallback;
}

state::GameSettings game_settings(const Options& o, const Settings& settings) {
    state::GameSettings s = settings.game;
    if (o.notation) s.notation = *o.notation;
    return s;
}

bool write_settings(native::SaveFolder& folder, const Settings& s, std::string& error) {
    const std::filesystem::path file = settings_file(folder);
    std::string text;
    // A missing file passes as empty text, so the write goes on and creates it with just the
    // section.
    if (!read_text(file, text, error)) {
        error = "it is there but cannot be read (" + error + "), so it is left as it is";
        return false;
    }
    const std::vector<Line> lines = state::ini_lines(text);
    for (const Line& l : lines) {
        if (is_utf16(text) || l.kind == Line::Kind::NotText) {
            error = "it holds lines that are not text, so it is left as it is";
            return false;
        }
    }
    // The keys the window keeps, in the order a new section lists them.
    std::vector<std::pair<std::string_view, std::optional<int>>> keys = {
        {"music_volume", s.music_volume}, {"effects_volume", s.effects_volume}, {"mute", s.mute ? 1 : 0},
        {"window_width", s.window_width}, {"window_height", s.window_height},   {"window_x", s.window_x},
        {"window_y", s.window_y},         {"fullscreen", s.fullscreen ? 1 : 0},
    };
    std::vector<bool> written(keys.size(), false);
    auto entry = [](std::string_view key, int v) { return std::string(key) + "=" + std::to_string(v); };
    // One CRLF anywhere in the text makes CRLF the ending of every line written; a new file gets
    // plain LF.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // New keys go after the last line of the last [settings] section that is not blank.
    std::optional<std::size_t> end_of_section;
    // With "mute=0", a blank line and "[other]" in a row, this stops at the index of the mute
    // line, so new keys land above the blank line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].section == kSection && lines[i].kind != Line::Kind::Blank) end_of_section = i;
    }
    std::string out = text.starts_with("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "";
    // Call it only once every [settings] entry has been through the loop below, or a key still to
    // come would be added twice. At end_of_section that holds, since no entry of the section lies
    // past it. Sizes and positions that are not set are left out.
    auto missing = [&] {
        std::string more;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (!written[k] && keys[k].second) more += entry(keys[k].first, *keys[k].second) + eol;
        }
        return more;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        std::string line(l.raw);
        if (l.kind == Line::Kind::Entry && l.section == kSection) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                // Each occurrence of a repeated key is rewritten, so the last one, which the
                // Reader goes by, holds the new value. A key without a value now, such as an unset
                // window_x, keeps its old line.
                if (l.key == keys[k].first && keys[k].second) {
                    line = entry(keys[k].first, *keys[k].second);
                    written[k] = true;
                }
            }
        }
        out += line + eol;
        // An empty end_of_section equals no index, so without a section nothing is added here and
        // the block after the loop does it.
        if (end_of_section == i) out += missing();
    }
    if (!end_of_section) {
        // A blank line sets the new section apart from what stands before it, unless the text
        // already ends in one; an empty file starts with the section itself.
        if (!lines.empty() && !out.ends_with(eol + eol)) out += eol;
        out += "[" + std::string(kSection) + "]" + eol + missing();
    }
    // write_whole gives back the reason it failed, or empty text when the file is written.
    error = folder.write_whole(file, out);
    return error.empty();
}

}  // namespace app
