#include "state/save_check.h"

#include <cstdint>

#include "state/ini.h"

namespace state {

namespace {

std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Bytes no text editor writes into an INI file: NUL and other control characters, and
// anything that is not UTF-8.
bool has_binary_bytes(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return true;
            ++i;
            continue;
        }
        std::size_t len = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        if (len == 0 || c > 0xf4 || i + len > text.size()) return true;
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xc0) != 0x80) return true;
        }
        i += len;
    }
    return false;
}

bool well_formed(std::string_view line) {
    if (line.empty() || line.front() == ';' || line.front() == '#') return true;
    if (line.front() == '[') return line.back() == ']' && line.size() > 2;
    auto eq = line.find('=');
    return eq != std::string_view::npos && !trim(line.substr(0, eq)).empty();
}

}  // namespace

SaveCheck check_save(std::string_view text) {
    using V = SaveCheck::Verdict;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool header = false, ours = false, first = true, broken = false;
    std::string_view last;
    for_each_line(text, [&](std::string_view raw) {
        auto line = trim(raw);
        if (line.empty()) return;
        if (first) ours = line == kSaveFirstLine;
        first = false;
        if (line == "[save]") header = true;
        if (!well_formed(line)) broken = true;
        last = line;
    });
    if (has_binary_bytes(text)) {
        if (!header) return {V::NotText, "not a text file"};
        return {V::Damaged, "binary bytes in it"};
    }
    if (first) return {V::Damaged, "empty"};
    if (!header) return {V::Damaged, "no [save] header"};
    if (ours) {
        if (last != kSaveEndLine) return {V::Damaged, "cut off before its [end] line"};
        return {};
    }
    // An older save: the game always wrote whole lines, each one a section or a key.
    if (broken) return {V::Damaged, "a line that is neither a section nor a key"};
    if (text.back() != '\n' && text.back() != '\r') return {V::Damaged, "cut off inside its last line"};
    return {};
}

}  // namespace state
