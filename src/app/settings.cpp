#include "app/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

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

enum class Read { Missing, Unreadable, Text };

Read read_text(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return ec ? Read::Unreadable : Read::Missing;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not a regular file";
        return Read::Unreadable;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return Read::Unreadable;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return Read::Text;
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

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Settings read_settings(const std::filesystem::path& file, std::ostream& err) {
    Settings s;
    std::string text, error;
    const Read read = read_text(file, text, error);
    if (read == Read::Unreadable) {
        err << "potatofarm: " << file.string() << ": cannot be read (" << error
            << "); using the default settings\n";
    }
    if (read != Read::Text) return s;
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
    return s;
}

bool write_settings(const std::filesystem::path& file, const Settings& s, std::string& error) {
    std::string text;
    if (read_text(file, text, error) == Read::Unreadable) {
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

    std::filesystem::path temp = file;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = write_all(fd, doc.serialize()) && ::fsync(fd) == 0;
    const int saved_errno = errno;
    if (::close(fd) != 0 || !written) {
        error = std::strerror(written ? errno : saved_errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace app
