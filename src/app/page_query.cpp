#include "app/page_query.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/shown_text.h"

namespace app {

namespace {

// What a link may set, and what each takes, said as the page says it. The page itself decides
// its save, its size and its clock's server, so no path or host comes from a link.
struct PageParameter {
    const char* name;
    bool flag;          // on or off, rather than a value
    const char* takes;  // in the message about a bad value
};

constexpr PageParameter kPageParameters[] = {
    {"seed", false, "0 이상의 정수"},
    {"clock", false, "YYYY-MM-DDTHH:MM:SS 꼴의 시각"},
    {"mute", true, "1 또는 0"},
    {"frames", false, "0 이상의 정수"},
    {"notation", false, "korean 또는 scientific"},
};

const PageParameter* page_parameter(std::string_view name) {
    for (const PageParameter& p : kPageParameters) {
        if (name == p.name) return &p;
    }
    return nullptr;
}

[[noreturn]] void refuse(const PageParameter& p, const std::string& value) {
    throw UsageError("--" + std::string(p.name), std::string("주소의 ") + p.name + " 값 '" + shown(value) +
                                                     "'은(는) 쓸 수 없습니다: " + p.takes + "이어야 합니다");
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%41+b" is "A b", as a browser sends a form; a '%' without two hex digits stays as it is.
std::string percent_decoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 && hex_digit(s[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The query's name=value pairs, decoded, in order ("a" alone is "a" with an empty value).
std::vector<std::pair<std::string, std::string>> query_pairs(std::string_view query) {
    if (query.starts_with('?')) query.remove_prefix(1);
    std::vector<std::pair<std::string, std::string>> out;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        out.emplace_back(percent_decoded(pair.substr(0, eq)),
                         eq == std::string_view::npos ? std::string() : percent_decoded(pair.substr(eq + 1)));
    }
    return out;
}

}  // namespace

bool query_starts_fresh(std::string_view query) {
    static constexpr PageParameter kSave{"save", false, "fresh"};
    std::optional<std::string> save;
    for (auto& [name, value] : query_pairs(query)) {
        if (name == kSave.name) save = std::move(value);
    }
    if (save && *save != "fresh") refuse(kSave, *save);
    return save.has_value();
}

Options parse_query(std::string_view query) {
    // The last value of each known parameter, in the table's order.
    std::optional<std::string> given[std::size(kPageParameters)];
    for (auto& [name, value] : query_pairs(query)) {
        const PageParameter* p = page_parameter(name);
        if (!p) continue;  // save (the page's own), fbclid, utm_source and the like: not the game's
        given[p - kPageParameters] = std::move(value);
    }
    std::vector<std::string> args;
    for (std::size_t i = 0; i < std::size(kPageParameters); ++i) {
        const PageParameter& p = kPageParameters[i];
        if (!given[i]) continue;
        const std::string& v = *given[i];
        if (p.flag) {
            if (v == "1" || v == "true" || v.empty()) {
                args.push_back("--" + std::string(p.name));
            } else if (v != "0" && v != "false") {
                refuse(p, v);
            }
            continue;
        }
        if (v.empty()) refuse(p, v);
        args.push_back("--" + std::string(p.name));
        args.push_back(v);
    }
    try {
        return parse_page_words(args);
    } catch (const UsageError& e) {
        // The checks are the command line's; the page says what went wrong in its own words.
        for (const PageParameter& p : kPageParameters) {
            if (e.option() == "--" + std::string(p.name)) refuse(p, *given[&p - kPageParameters]);
        }
        throw;
    }
}

}  // namespace app
