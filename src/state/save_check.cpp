#include "state/save_check.h"

#include <algorithm>
#include <unordered_set>

#include "state/game_state.h"
#include "state/ini.h"

namespace state {

namespace {

std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool well_formed(std::string_view line) {
    if (line.empty() || line.front() == ';' || line.front() == '#') return true;
    if (line.front() == '[') return line.back() == ']' && line.size() > 2;
    auto eq = line.find('=');
    return eq != std::string_view::npos && !trim(line.substr(0, eq)).empty();
}

// What the game writes holds every game key of its format as a number; a save with the game's
// first line that lacks one, or holds one that is not a number (a hand edit "potato=1,000", a
// bit flipped in a key's name), would load as less than it was. Keys of a later format than the
// save's are not asked for: the game had none of them when it wrote the save. Daily keys are
// checked when present: the first save of a new game comes before the time keeper's first one.
std::string missing_or_broken_key(std::string_view text, const KeyTable& table, int format) {
    std::unordered_set<std::string_view> saved;
    for (const Key& k : table.keys) {
        if (k.saved()) saved.insert(k.name);
    }
    // Only the game's keys are kept: a save padded with lines of its own stays cheap to check.
    const IniDocument doc = IniDocument::parse(text, [&](std::string_view section, std::string_view key) {
        return section == "save" && saved.contains(key);
    });
    for (const Key& k : table.keys) {
        const bool game_key = k.group == Group::Game || k.group == Group::Both;
        if (!k.saved()) continue;
        auto value = doc.get("save", k.name);
        if (!value) {
            if (game_key && k.since <= format) return "the key " + std::string(k.name) + " is missing";
            continue;
        }
        if (!parse_number(*value)) return "the key " + std::string(k.name) + " is not a number";
    }
    return {};
}

std::string_view first_line(std::string_view text) {
    std::string_view first;
    bool found = false;
    for_each_line(text, [&](std::string_view raw) {
        auto line = trim(raw);
        if (found || line.empty()) return;
        first = line;
        found = true;
    });
    return first;
}

constexpr std::string_view kFormatWords = "; potatofarm save format ";
constexpr std::string_view kFirstLineTail = ": the [end] line below is written last";

}  // namespace

std::string save_first_line(int format) {
    if (format <= 1) return std::string(kSaveFirstLine);
    return std::string(kFormatWords) + std::to_string(format) + std::string(kFirstLineTail);
}

std::optional<int> save_format_of_first_line(std::string_view line) {
    if (line == kSaveFirstLine) return 1;
    if (!line.starts_with(kFormatWords) || !line.ends_with(kFirstLineTail)) return std::nullopt;
    line = line.substr(kFormatWords.size(), line.size() - kFormatWords.size() - kFirstLineTail.size());
    int format = 0;
    for (char c : line) {
        if (c < '0' || c > '9' || format > 100000) return std::nullopt;
        format = format * 10 + (c - '0');
    }
    if (line.empty() || format < 2) return std::nullopt;
    return format;
}

int save_format(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return save_format_of_first_line(first_line(text)).value_or(0);
}

SaveCheck check_save(std::string_view text, const KeyTable& table) {
    using V = SaveCheck::Verdict;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool header = false, first = true, broken = false;
    std::optional<int> format;
    std::string_view last;
    for_each_line(text, [&](std::string_view raw) {
        auto line = trim(raw);
        if (line.empty()) return;
        if (first) format = save_format_of_first_line(line);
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
    if (format) {
        if (last != kSaveEndLine) return {V::Damaged, "cut off before its [end] line"};
        if (std::string why = missing_or_broken_key(text, table, std::min(*format, table.format));
            !why.empty())
            return {V::Damaged, why};
        return {V::Whole, {}, *format, *format > table.format};
    }
    // Format 0: the game always wrote whole lines, each one a section or a key.
    if (broken) return {V::Damaged, "a line that is neither a section nor a key"};
    if (text.back() != '\n' && text.back() != '\r') return {V::Damaged, "cut off inside its last line"};
    return {};
}

}  // namespace state
