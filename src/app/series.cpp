/*
 * Writes a game's progress as CSV. The constructor puts out the header row; observe() then has to
 * see each frame, because it counts tower floors by noticing when the dragon changes, and passes
 * every Nth frame on to write_row().
 */
#include "app/series.h"

#include <string>

#include "farm/controller.h"
#include "state/ini.h"
#include "state/kind_names.h"
#include "tower/dragon.h"

namespace app {

SeriesWriter::SeriesWriter(std::ostream& out, std::int64_t every) : out_(out), every_(every) {
    out_ << "frame,seconds,floor,top_floor,stage,potato,ruby,fiber,attack,attack_speed,yield";
    for (int tier = 1; tier <= state::kToolTiers; ++tier) out_ << ",axe" << tier;
    for (int tier = 1; tier <= state::kAnimalTiers; ++tier) out_ << ",ani" << tier;
    out_ << ",tower_floors\n";
}

void SeriesWriter::observe(const state::Game& game, std::int64_t frame) {
    if (const auto* dragon = game.first_of<tower::Dragon>(state::kinds::kDragon)) {
        // With dragonf at 6 the run counts 5 floors. When a dragon with another id appears at 1,
        // those 5 move to the earlier runs and the column stays at 5. While no dragon is up, the
        // last count stands.
        if (dragon->id() != dragon_) {  // a new run's dragon starts again on its floor 1
            earlier_runs_ += this_run_;
            dragon_ = dragon->id();
        }
        this_run_ = dragon->dragonf - 1;
    }
    // Frame 0 gets a row for any N; N must not be 0.
    if (frame % every_ == 0) write_row(game, frame);
}

void SeriesWriter::write_row(const state::Game& game, std::int64_t frame) {
    const auto& s = game.st;
    const auto* c = farm::controller(game);
    const double speed = s.tattackspeed + (c ? c->fiverspeed : 0);
    auto put = [&](double v) { out_ << ',' << state::format_number(v); };
    out_ << frame;
    put(static_cast<double>(frame) / 60);
    // The order must match the header's column names.
    for (double v : {s.f, s.ftop, s.stage, s.potato, s.ruby, s.sic2, s.tpotatoattack, speed, s.tpotatoget}) {
        put(v);
    }
    for (int tier = 1; tier <= state::kToolTiers; ++tier) put(s.axeget[tier]);
    for (int tier = 1; tier <= state::kAnimalTiers; ++tier) put(s.aniget[tier]);
    put(earlier_runs_ + this_run_);
    out_ << '\n';
}

}  // namespace app
