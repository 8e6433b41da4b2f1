/*
 * Turns INI text into sections of keys and values, and turns numbers into text and back. Text is
 * first classified line by line into views of the input; the document copies only the entries out
 * of them, so comments and junk are gone when it is written again. Order lives in vectors, while
 * hash indexes hold positions in them, so code that removes or moves elements must rebuild the
 * indexes it upsets.
 */
#include "state/ini.h"

#include <cmath>
#include <cstdint>

#include "state/number_text.h"

namespace state {

namespace {

std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// The returned lines are views into `text`, which must outlive them.
std::vector<IniLine> ini_lines(std::string_view text) {
    std::vector<IniLine> lines;
    // Left in place, the mark would stand before a '[' and the first section line would not be
    // recognised.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::optional<std::string_view> section;  // none before the first section line
    for_each_line(text, [&](std::string_view raw) {
        IniLine l{IniLine::Kind::Junk, raw, section.value_or(std::string_view{}), {}, {}};
        const std::string_view line = trim(raw);
        if (line.empty()) {
            l.kind = IniLine::Kind::Blank;
        } else if (line.front() == ';' || line.front() == '#') {
            // Tested before the binary check, so a comment with binary bytes in it is still a
            // comment.
            l.kind = IniLine::Kind::Comment;
        } else if (has_binary_bytes(line)) {
            l.kind = IniLine::Kind::NotText;
            // With no section open, the entries that follow become Junk instead of landing in the
            // previous section.
            if (line.front() == '[') section.reset();
        } else if (line.front() == '[') {
            if (auto close = line.find(']'); close != std::string_view::npos) {
                l.kind = IniLine::Kind::Section;
                // Anything after the bracket is ignored: "[ save ] x" opens "save". Without a
                // closing bracket the previous section stays open.
                section = trim(line.substr(1, close - 1));
                l.section = *section;
            }
        } else if (auto eq = line.find('='); section && eq != std::string_view::npos) {
            // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c".
            l.key = trim(line.substr(0, eq));
            l.value = trim(line.substr(eq + 1));
            if (!l.key.empty()) l.kind = IniLine::Kind::Entry;
        }
        lines.push_back(l);
    });
    return lines;
}

IniDocument IniDocument::parse(std::string_view text, const KeyFilter& keep) {
    IniDocument doc;
    Section* current = nullptr;
    for (const IniLine& l : ini_lines(text)) {
        // A repeated section name continues the earlier section. The pointer is fetched anew at
        // each section line because adding a section may move the others in memory.
        if (l.kind == IniLine::Kind::Section) current = &doc.section(l.section);
        // An Entry comes only after a Section line, so `current` is not null here.
        if (l.kind != IniLine::Kind::Entry || (keep && !keep(current->name, l.key))) continue;
        auto value = std::string(l.value);
        if (auto at = current->keys.find(l.key); at != current->keys.end()) {
            // For a duplicate key the last value wins, in the place of the first.
            current->entries[at->second].second = std::move(value);
        } else {
            current->keys.emplace(std::string(l.key), current->entries.size());
            current->entries.emplace_back(std::string(l.key), std::move(value));
        }
    }
    return doc;
}

std::string IniDocument::serialize() const {
    std::string out;
    for (const auto& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\n";
        for (const auto& [k, v] : s.entries) {
            out += k;
            out += '=';
            out += v;
            out += '\n';
        }
    }
    return out;
}

IniDocument::Section* IniDocument::find(std::string_view section) {
    auto at = by_name_.find(section);
    return at == by_name_.end() ? nullptr : &sections_[at->second];
}

const IniDocument::Section* IniDocument::find(std::string_view section) const {
    auto at = by_name_.find(section);
    return at == by_name_.end() ? nullptr : &sections_[at->second];
}

IniDocument::Section& IniDocument::section(std::string_view name) {
    if (Section* s = find(name)) return *s;
    // The size before the append is the index the new section will get.
    by_name_.emplace(std::string(name), sections_.size());
    return sections_.emplace_back(Section{std::string(name), {}, {}});
}

// A key with an empty value gives an empty string; nullopt means the section or key is absent.
std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    const Section* s = find(section);
    if (!s) return std::nullopt;
    auto at = s->keys.find(key);
    if (at == s->keys.end()) return std::nullopt;
    return s->entries[at->second].second;
}

void IniDocument::set(std::string_view section_name, std::string_view key, std::string value) {
    Section& sec = section(section_name);
    if (auto at = sec.keys.find(key); at != sec.keys.end()) {
        sec.entries[at->second].second = std::move(value);
        return;
    }
    sec.keys.emplace(std::string(key), sec.entries.size());
    sec.entries.emplace_back(std::string(key), std::move(value));
}

void IniDocument::erase_section(std::string_view name) {
    auto at = by_name_.find(name);
    if (at == by_name_.end()) return;
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(at->second));
    // Sections behind the erased one moved down by one, so their stored positions are stale. The
    // key indexes inside each section still hold.
    by_name_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) by_name_.emplace(sections_[i].name, i);
}

void IniDocument::keep_only(const KeyFilter& keep) {
    std::vector<Section> kept;
    for (auto& s : sections_) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (auto& e : s.entries) {
            // Moved-from entries stay in `s.entries`, so the test below still sees whether the
            // section had any at first.
            if (keep(s.name, e.first)) entries.push_back(std::move(e));
        }
        // A section survives when it keeps a key, or when it had none and is kept itself.
        if (!entries.empty() || (s.entries.empty() && keep(s.name, {}))) {
            // The key index is left empty here and filled by reindex().
            kept.push_back(Section{std::move(s.name), std::move(entries), {}});
        }
    }
    sections_ = std::move(kept);
    reindex();
}

void IniDocument::reindex() {
    by_name_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        Section& s = sections_[i];
        by_name_.emplace(s.name, i);
        s.keys.clear();
        for (std::size_t k = 0; k < s.entries.size(); ++k) s.keys.emplace(s.entries[k].first, k);
    }
}

bool has_binary_bytes(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return true;
            ++i;
            continue;
        }
        // The lead byte gives the sequence length: 0xC3 means 2, 0xE2 means 3, 0xF0 means 4. Stray
        // continuation bytes and 0xC0 or 0xC1 give 0.
        std::size_t len = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        if (len == 0 || c > 0xf4 || i + len > text.size()) return true;
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xc0) != 0x80) return true;
        }
        i += len;
    }
    return false;
}

std::string format_number(double v) {
    // Whole values within the exactly representable range print as plain integers.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.007199254740992e15) {
        // The limit is 2^53, which also keeps the cast within range. 5.0 gives "5", and negative
        // zero gives "0".
        return std::to_string(static_cast<long long>(v));
    }
    return shortest_text(v);
}

std::optional<double> parse_number(std::string_view text) {
    text = trim(text);
    // The size test keeps a lone quote from counting as both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = trim(text.substr(1, text.size() - 2));
    }
    if (text.empty()) return std::nullopt;
    // read_decimal() takes a leading '-' but no '+', so the plus is dropped first.
    if (text.front() == '+') text.remove_prefix(1);
    return read_decimal(text);
}

}  // namespace state
