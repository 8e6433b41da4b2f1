#include "state/ini.h"

#include <cmath>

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

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Section* current = nullptr;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            auto close = line.find(']');
            if (close == std::string_view::npos) continue;
            std::string name(trim(line.substr(1, close - 1)));
            current = nullptr;
            for (auto& s : doc.sections_) {
                if (s.name == name) current = &s;
            }
            if (!current) current = &doc.sections_.emplace_back(Section{name, {}});
            continue;
        }
        auto eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        auto key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        doc.set(current->name, key, std::string(trim(line.substr(eq + 1))));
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

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    for (const auto& s : sections_) {
        if (s.name != section) continue;
        for (const auto& [k, v] : s.entries) {
            if (k == key) return v;
        }
    }
    return std::nullopt;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string value) {
    Section* sec = nullptr;
    for (auto& s : sections_) {
        if (s.name == section) sec = &s;
    }
    if (!sec) sec = &sections_.emplace_back(Section{std::string(section), {}});
    for (auto& [k, v] : sec->entries) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    sec->entries.emplace_back(std::string(key), std::move(value));
}

std::string format_number(double v) {
    // Whole values within the exactly representable range print as plain integers.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.007199254740992e15) {
        return std::to_string(static_cast<long long>(v));
    }
    return shortest_text(v);
}

std::optional<double> parse_number(std::string_view text) {
    text = trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = trim(text.substr(1, text.size() - 2));
    }
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    return read_decimal(text);
}

}  // namespace state
