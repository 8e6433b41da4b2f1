#include "app/settings.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "native/outside_file.h"
#include "state/ini.h"

namespace app {

namespace {

constexpr const char* kSection = "settings";

// What a key takes: a whole number from lo to hi.
struct Range {
    int lo, hi;
    const char* says;  // in the message about a bad value
};

constexpr Range kVolume{0, 100, "a whole number from 0 to 100"};
constexpr Range kFlag{0, 1, "0 or 1"};
constexpr Range kSize{1, 16384, "a whole number of pixels from 1 to 16384"};
constexpr Range kPosition{-32768, 32767, "a whole number of pixels from -32768 to 32767"};

// Text from outside shown back in a message: control and other odd bytes become '?'.
std::string printable(std::string_view s) {
    std::string out(s.substr(0, 40));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

// The file's text; false when it is there but cannot be read (missing is an empty file).
bool read_text(const std::filesystem::path& file, std::string& text, std::string& error) {
    native::OutsideFile f = native::read_outside_file(file);
    if (f.status == native::OutsideFile::Status::Missing) return true;
    if (!f.ok()) {
        error = f.reason;
        return false;
    }
    text = std::move(f.text);
    return true;
}

class Reader {
public:
    Reader(const std::filesystem::path& file, const state::IniDocument& doc, std::ostream& err)
        : file_(file), doc_(doc), err_(err) {}

    std::optional<int> number(const char* key, const Range& range) const {
        auto text = doc_.get(kSection, key);
        if (!text) return std::nullopt;
        auto v = state::parse_number(*text);
        if (!v || *v != std::floor(*v) || *v < range.lo || *v > range.hi) {
            err_ << "potatofarm: " << file_.string() << ": " << key << " takes " << range.says << ", not '"
                 << printable(*text) << "'; passed over\n";
            return std::nullopt;
        }
        return static_cast<int>(*v);
    }
    void number(const char* key, const Range& range, int& out) const {
        if (auto v = number(key, range)) out = *v;
    }
    void flag(const char* key, bool& out) const {
        if (auto v = number(key, kFlag)) out = *v == 1;
    }

private:
    const std::filesystem::path& file_;
    const state::IniDocument& doc_;
    std::ostream& err_;
};

}  // namespace

Settings read_settings(const std::filesystem::path& file, std::ostream& err) {
    Settings s;
    std::string text, error;
    if (!read_text(file, text, error)) {
        err << "potatofarm: " << file.string() << ": cannot be read (" << error
            << "); using the default settings\n";
        return s;
    }
    const state::IniDocument doc = state::IniDocument::parse(text);
    const Reader r(file, doc, err);
    r.number("music_volume", kVolume, s.music_volume);
    r.number("effects_volume", kVolume, s.effects_volume);
    r.flag("mute", s.mute);
    s.window_width = r.number("window_width", kSize);
    s.window_height = r.number("window_height", kSize);
    s.window_x = r.number("window_x", kPosition);
    s.window_y = r.number("window_y", kPosition);
    r.flag("fullscreen", s.fullscreen);
    if (auto address = doc.get(kSection, "web_address")) {
        const bool web = address->starts_with("https://") || address->starts_with("http://");
        const bool plain =
            address->size() <= 200 && std::all_of(address->begin(), address->end(),
                                                  [](char c) { return c > ' ' && c < 0x7f && c != '#'; });
        if (web && plain) {
            s.web_address = *address;
        } else {
            err << "potatofarm: " << file.string() << ": web_address takes an http:// or https:// address "
                << "without blanks or '#', not '" << printable(*address) << "'; passed over\n";
        }
    }
    return s;
}

bool write_settings(native::SaveFolder& folder, const Settings& s, std::string& error) {
    const std::filesystem::path file = settings_file(folder);
    std::string text;
    if (!read_text(file, text, error)) {
        error = "it is there but cannot be read (" + error + "), so it is left as it is";
        return false;
    }
    state::IniDocument doc = state::IniDocument::parse(text);
    auto put = [&](const char* key, std::optional<int> v) {
        if (v) doc.set(kSection, key, std::to_string(*v));
    };
    put("music_volume", s.music_volume);
    put("effects_volume", s.effects_volume);
    put("mute", s.mute ? 1 : 0);
    put("window_width", s.window_width);
    put("window_height", s.window_height);
    put("window_x", s.window_x);
    put("window_y", s.window_y);
    put("fullscreen", s.fullscreen ? 1 : 0);
    error = folder.write_whole(file, doc.serialize());
    return error.empty();
}

}  // namespace app
