#include "state/save_file.h"

namespace state {

namespace {

bool in_group(const Key& k, Group g) {
    return k.group == g || k.group == Group::Both;
}

}  // namespace

IniDocument& SaveFile::document() {
    if (!doc_) doc_ = IniDocument::parse(store_.read());
    return *doc_;
}

void SaveFile::load(GameState& s, Group g) {
    IniDocument& doc = document();
    for (const Key& k : keys()) {
        if (!in_group(k, g)) continue;
        auto text = doc.get(kSaveSection, k.name);
        auto v = text ? parse_number(*text) : std::nullopt;
        k.field(s) = v.value_or(k.load_default);
    }
}

void SaveFile::save(const GameState& s, Group g) {
    IniDocument& doc = document();
    auto& record = const_cast<GameState&>(s);  // the table's accessors are shared with loading
    for (const Key& k : keys()) {
        if (in_group(k, g)) doc.set(kSaveSection, k.name, format_number(k.field(record)));
    }
    store_.write(doc.serialize());
}

}  // namespace state
