#pragma once
// A small INI document: sections of key = value lines, kept in file order.
// Reading forgives everything (CRLF or CR-only line ends, a byte-order mark, binary junk,
// missing '='): it keeps the sections and entries of ini_lines() and skips the rest, so that
// what is written back is text.
// Writing gives back every section and key it holds. Parsing, lookups and changes take time
// in proportion to the text, not its square.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace state {

// One line of an INI text, as every reader of INI files in the game takes it.
struct IniLine {
    enum class Kind {
        Blank,
        Comment,  // ';' or '#' first
        Section,  // "[name]"
        Entry,    // "key = value" under a section
        NotText,  // binary bytes; a section line that is not text hides the keys under it
        Junk,     // anything else: no '=', no key, no section yet, no closing ']'
    } kind;
    std::string_view raw;         // as in the text, without its line end
    std::string_view section;     // the section it stands in (its own, for a section line)
    std::string_view key, value;  // of an entry, trimmed
};

// The lines of a text (a byte-order mark at its start passed over), in order.
[[nodiscard]] std::vector<IniLine> ini_lines(std::string_view text);

class IniDocument {
public:
    using KeyFilter = std::function<bool(std::string_view section, std::string_view key)>;
    [[nodiscard]] static IniDocument parse(std::string_view text) { return parse(text, nullptr); }
    // Only the keys `keep` says yes to, read by the same rules (a check that needs a few keys of
    // a large file).
    [[nodiscard]] static IniDocument parse(std::string_view text, const KeyFilter& keep);
    std::string serialize() const;

    // A copy of the value, so that it may outlive the document.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string value);
    void erase_section(std::string_view section);
    // Keeps only the sections and keys `keep` says yes to.
    void keep_only(const KeyFilter& keep);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        Index keys;  // key -> place in entries
    };
    Section* find(std::string_view section);
    const Section* find(std::string_view section) const;
    Section& section(std::string_view name);
    void reindex();

    std::vector<Section> sections_;
    Index by_name_;  // section name -> place in sections_
};

// The lines of a text, split at LF, CRLF or a lone CR (the line ends are not included).
template <class Visit>
void for_each_line(std::string_view text, Visit visit) {
    while (!text.empty()) {
        auto end = text.find_first_of("\r\n");
        visit(text.substr(0, end));
        if (end == std::string_view::npos) break;
        std::size_t skip = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        text.remove_prefix(end + skip);
    }
}

// Bytes no text editor writes into an INI file: NUL and the other control characters but tab,
// CR and LF, and anything that is not UTF-8.
[[nodiscard]] bool has_binary_bytes(std::string_view text);

// Numbers as the save file writes them: whole values without decimals, others in the
// shortest form that reads back to the same double.
std::string format_number(double v);
// A finite number, or nullopt for anything else (empty, text, "inf", "nan", trailing junk).
// Surrounding double quotes are allowed.
[[nodiscard]] std::optional<double> parse_number(std::string_view text);

}  // namespace state
