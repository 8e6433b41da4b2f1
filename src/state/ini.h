#pragma once
// A small INI document: sections of key = value lines, kept in file order.
// Reading forgives everything (CRLF, a byte-order mark, binary junk, missing '='): what does
// not parse as a line is skipped. Writing gives back every section and key it holds.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace state {

class IniDocument {
public:
    static IniDocument parse(std::string_view text);
    std::string serialize() const;

    // A copy of the value, so that it may outlive the document.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string value);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    std::vector<Section> sections_;
};

// Numbers as the save file writes them: whole values without decimals, others in the
// shortest form that reads back to the same double.
std::string format_number(double v);
// A finite number, or nullopt for anything else (empty, text, "inf", "nan", trailing junk).
// Surrounding double quotes are allowed.
std::optional<double> parse_number(std::string_view text);

}  // namespace state
