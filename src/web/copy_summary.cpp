/*
 * Writes three amounts as one tab-separated line; a save's text is first loaded into a newly made
 * state and then takes the same path, so both lines are worded alike.
 */
#include "web/copy_summary.h"

#include "state/ini.h"
#include "state/number_text.h"
#include "state/save_file.h"

namespace web {

std::string summary_line(const state::GameState& s, state::Notation notation) {
    return state::amount_text(s.ftop, notation) + '\t' + state::number_text(s.potato, notation) + '\t' +
           state::number_text(s.ruby, notation);
}

std::string summary_of_save(const std::string& text, state::Notation notation) {
    state::GameState s;
    state::load_keys(state::IniDocument::parse(text), s, state::Group::Game);
    return summary_line(s, notation);
}

}  // namespace web
