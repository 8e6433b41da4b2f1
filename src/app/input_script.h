#pragma once
// Scripted input for the headless runner: "FRAME tap X Y" or "FRAME back" a line, '#'
// comments and blank lines skipped.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/world.h"

namespace app {

// One scripted input: a touch release or the back key in the input phase of a frame.
struct ScriptedEvent {
    std::int64_t frame;
    engine::InputEvent event;
};

// Events come back sorted by frame, keeping the file's order within a frame. A line that does
// not parse is a UsageError naming its number and showing it (by app/shown_text.h).
[[nodiscard]] std::vector<ScriptedEvent> parse_input_script(std::string_view text);

}  // namespace app
