#pragma once
// The sound log: a line a sound command and a line a message box shown, "FRAME WORD TEXT", in
// the order the game raised them.
#include <cstdint>
#include <ostream>

#include "engine/display_list.h"

namespace app {

class SoundLog {
public:
    // What was taken after `frame` (start-up is frame 0). Every batch the game raised goes
    // through here, written or not (`out` null), so that the messages find their place.
    void write(std::ostream* out, std::int64_t frame, const engine::SoundList& sounds,
               const engine::MessageList& messages);

private:
    std::size_t sounds_taken_ = 0;  // every sound so far, for the messages' place among them
};

}  // namespace app
