/*
 * Writes a game's state as name=value lines: the frame number, the record's fields, the fields and
 * armed alarms of each instance that is alone of its kind, then a count per kind. Grouping in a
 * std::map puts the kinds in name order, whatever order live() gives.
 */
#include "app/dump.h"

#include <map>

namespace app {

std::string dump_state(state::Game& game) {
    using state::format_number;
    std::string out = "frame=" + std::to_string(game.frame_number()) + "\n";
    for (const state::Key& k : state::keys()) {
        out += std::string(k.name) + "=" + format_number(k.field(game.st)) + "\n";
    }
    std::map<std::string, std::vector<engine::Instance*>> by_kind;
    for (engine::Instance* i : game.live()) by_kind[i->kind()].push_back(i);
    for (const auto& [kind, list] : by_kind) {
        // With two alive, KIND.FIELD would not say which one is meant; such kinds show up only in
        // the counts.
        if (list.size() != 1) continue;
        const engine::Instance& one = *list.front();
        const std::string& kind_name = kind;  // a lambda may not capture a structured binding
        one.visit_fields([&](std::string_view name, double v) {
            out += kind_name + "." + std::string(name) + "=" + format_number(v) + "\n";
        });
        for (int n = 0; n < engine::kAlarmCount; ++n) {
            // Tests whether the alarm is set, not its number, so one with 0 left would still be
            // printed.
            if (auto left = one.alarm_left(n)) {
                out += kind + ".alarm" + std::to_string(n) + "=" + std::to_string(*left) + "\n";
            }
        }
    }
    for (const auto& [kind, list] : by_kind) {
        out += "count." + kind + "=" + std::to_string(list.size()) + "\n";
    }
    return out;
}

}  // namespace app
