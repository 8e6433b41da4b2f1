#include "sdl/watch_pace.h"

#include <algorithm>

#include "sdl/events.h"

namespace sdl {

bool WatchPace::handle(const SDL_Event& event, bool& end) {
    const auto command = watch_command(event);
    if (!command) return false;
    switch (*command) {
        case WatchCommand::Pause: paused_ = !paused_; break;
        case WatchCommand::Step: step_ = paused_; break;
        case WatchCommand::Faster: quarters_ = std::min(quarters_ * 2, 32); break;
        case WatchCommand::Slower: quarters_ = std::max(quarters_ / 2, 1); break;
        case WatchCommand::End: end = true; break;
    }
    return true;
}

std::uint64_t WatchPace::owe(std::uint64_t owed, std::uint64_t elapsed, std::uint64_t most,
                             std::uint64_t frame) {
    if (finished_) return 0;
    if (paused_) {
        const bool step = step_;
        step_ = false;
        return step ? frame : 0;
    }
    const auto quarters = static_cast<std::uint64_t>(quarters_);
    return std::min(owed + elapsed * quarters / 4, most * std::max<std::uint64_t>(quarters / 4, 1));
}

}  // namespace sdl
