/*
 * Turns the text of an input script into input events stamped with their frames. Lines are
 * counted, split into words and skipped when blank or a comment; the first other line that is
 * neither a tap nor a back press throws, so no partial list comes back. Sorting waits until the
 * whole text is read, so the script may name frames in any order.
 */
#include "app/input_script.h"

#include <algorithm>
#include <string>

#include "app/options.h"
#include "app/shown_text.h"
#include "state/ini.h"
#include "state/number_text.h"

namespace app {

namespace {

// Read as the save file reads its numbers, the same on every build.
bool parse_real(std::string_view s, double& out) {
    auto v = state::read_decimal(s);
    if (v) out = *v;
    return v.has_value();
}

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const auto end = line.find_first_of(" \t");
        // The words are views into the caller's text, not copies; with no blank left, end is npos
        // and substr takes the rest.
        words.push_back(line.substr(0, end));
        if (end == std::string_view::npos) break;
        line.remove_prefix(end);
    }
    return words;
}

}  // namespace

std::vector<ScriptedEvent> parse_input_script(std::string_view text) {
    std::vector<ScriptedEvent> events;
    int line_no = 0;
    state::for_each_line(text, [&](std::string_view line) {
        // Counted before blank and comment lines are skipped, so a message gives the line's place
        // in the file.
        ++line_no;
        const std::vector<std::string_view> w = words_of(line);
        if (w.empty() || w[0][0] == '#') return;
        auto bad = [&] {
            return UsageError("input line " + std::to_string(line_no) + " does not parse: '" + shown(line) +
                              "' (expected 'FRAME tap X Y' or 'FRAME back')");
        };
        std::int64_t frame = 0;
        if (!state::read_whole(w[0], frame) || frame < 1) throw bad();
        if (w.size() == 2 && w[1] == "back") {
            events.push_back({frame, engine::InputEvent::key_press(engine::kBackKey)});
        } else if (w.size() == 4 && w[1] == "tap") {
            double x = 0, y = 0;
            if (!parse_real(w[2], x) || !parse_real(w[3], y)) throw bad();
            events.push_back({frame, engine::InputEvent::release(x, y)});
        } else {
            throw bad();
        }
    });
    // Stable, so "5 tap 1 2", "3 back", "5 back" becomes 3 back, 5 tap, 5 back.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return events;
}

}  // namespace app
