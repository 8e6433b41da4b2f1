#include "web/copy_summary.h"

#include "state/ini.h"
#include "state/number_text.h"
#include "state/save_file.h"

namespace web {

std::string summary_line(const state::GameState& s) {
    return state::amount_text(s.ftop) + '\t' + state::number_text(s.potato) + '\t' +
           state::number_text(s.ruby);
}

std::string summary_of_save(const std::string& text) {
    state::GameState s;
    state::load_keys(state::IniDocument::parse(text), s, state::Group::Game);
    return summary_line(s);
}

}  // namespace web
