#include "state/save_file.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "state/save_check.h"

namespace state {

namespace {

bool in_group(const Key& k, Group g) {
    return k.group == g || k.group == Group::Both;
}

}  // namespace

std::optional<double> savable(double v) {
    if (std::isnan(v)) return std::nullopt;
    constexpr double kMax = std::numeric_limits<double>::max();
    if (std::isinf(v)) return v > 0 ? kMax : -kMax;
    return v;
}

IniDocument& SaveFile::document() {
    if (!doc_) {
        const std::string text = store_.read();
        read_format_ = save_format(text);
        doc_ = IniDocument::parse(text);
        doc_->erase_section(kSaveEndSection);  // written anew, last, on every save
    }
    return *doc_;
}

void load_keys(const IniDocument& doc, GameState& s, Group g, std::span<const Key> table) {
    for (const Key& k : table) {
        if (!in_group(k, g)) continue;
        auto text = doc.get(kSaveSection, k.name);
        auto v = text ? parse_number(*text) : std::nullopt;
        k.field(s) = v.value_or(k.load_default);
    }
}

void SaveFile::load(GameState& s, Group g) {
    load_keys(document(), s, g);
}

std::string save_text(const IniDocument& doc) {
    std::string out = save_first_line(kSaveFormat);
    out += '\n';
    out += doc.serialize();
    out += kSaveEndLine;
    out += '\n';
    return out;
}

void SaveFile::save(const GameState& s, Group g) {
    IniDocument& doc = document();
    auto& record = const_cast<GameState&>(s);  // the table's accessors are shared with loading
    for (const Key& k : keys()) {
        if (!in_group(k, g)) continue;
        // A value that is not a number leaves the key as it was; one that grew past the
        // largest number is kept at the largest, so that what is written always reads back.
        if (auto v = savable(k.field(record))) doc.set(kSaveSection, k.name, format_number(*v));
    }
    std::string out = save_text(doc);
    if (out.size() > kSaveSizeCap) {
        // Lines the game does not know came with the file; they go before the file grows past
        // what the game reads back.
        std::unordered_set<std::string_view> known;
        for (const Key& k : keys()) {
            if (k.saved()) known.insert(k.name);
        }
        doc.keep_only([&](std::string_view section, std::string_view key) {
            return section == kSaveSection && (key.empty() || known.contains(key));
        });
        out = save_text(doc);
    }
    store_.write(out);
}

}  // namespace state
