#pragma once
// The time series of the headless runner: one CSV row of the player's progress every N frames,
// from frame 0 (start-up) on, under a header row naming the columns.
#include <cstdint>
#include <ostream>

#include "state/game.h"

namespace app {

inline constexpr std::int64_t kDefaultSeriesEvery = 3600;  // one minute of play

class SeriesWriter {
public:
    // Writes the header row at once.
    SeriesWriter(std::ostream& out, std::int64_t every);

    // Called after start-up (frame 0) and after every frame: keeps count of the tower floors
    // cleared, and writes a row on every Nth frame. Reads the game, never writes it.
    void observe(const state::Game& game, std::int64_t frame);

private:
    void write_row(const state::Game& game, std::int64_t frame);

    std::ostream& out_;
    std::int64_t every_;
    // Tower floors: those of the runs already over, and the run of the dragon now up.
    double earlier_runs_ = 0, this_run_ = 0;
    std::uint64_t dragon_ = 0;
};

}  // namespace app
