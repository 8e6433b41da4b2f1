/*
 * Turns the watching keys into a pause, a single step and a speed held in quarters, from which
 * frames() counts the whole frames to run.
 */
#include "sdl/watch_pace.h"

#include <algorithm>

#include "sdl/events.h"

namespace sdl {

bool WatchPace::handle(const SDL_Event& event, bool& end) {
    const auto command = watch_command(event);
    if (!command) return false;
    switch (*command) {
        case WatchCommand::Pause: paused_ = !paused_; break;
        // Taken up only while paused, and used up by the next paused frames().
        case WatchCommand::Step: step_ = paused_; break;
        case WatchCommand::Faster: quarters_ = std::min(quarters_ * 2, 32); break;
        case WatchCommand::Slower: quarters_ = std::max(quarters_ / 2, 1); break;
        case WatchCommand::End: end = true; break;
    }
    return true;
}

int WatchPace::frames(int due) {
    if (finished_) return 0;
    if (paused_) {
        const bool step = step_;
        step_ = false;
        return step ? 1 : 0;
    }
    // At ×½ one due frame adds 2 quarters: the first call runs nothing and carries 2, the second
    // makes 4 and runs one.
    owed_quarters_ += due * quarters_;
    const int run = owed_quarters_ / 4;
    owed_quarters_ %= 4;
    return run;
}

std::string WatchPace::state_text() const {
    if (finished_) return "기록이 끝났습니다\nBackspace나 창 닫기로 끝냅니다";
    const char* fraction = quarters_ == 1 ? "¼" : quarters_ == 2 ? "½" : nullptr;
    const std::string speed = std::string("×") + (fraction ? fraction : std::to_string(quarters_ / 4));
    if (paused_) return "일시정지 " + speed + " (Space: 계속, →: 한 프레임)";
    return "재생 중 " + speed;
}

}  // namespace sdl
