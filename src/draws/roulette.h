#pragma once
// o_rulletpop (equipment draw) and o_rulletpop2 (animal draw): one pop-up kind, two data
// tables. Rubies buy one result ("1회", 100) or ten ("10회", 1000); each result follows a
// spin of 20 ticks. An odds chart can be laid over the pop-up at any time.
//
// Timing of a spin, the paying touch on frame F (tick k fires on F + 1 + k(k-1)/2):
//   F        touch: cost taken, alarm armed for 1 frame, timelow 1
//   F+1      tick 1  (next after 1 frame,  timelow 2)
//   F+2      tick 2  (next after 2 frames, timelow 3)
//   F+4      tick 3  ...
//   F+172    tick 19 (next after 19 frames)
//   F+191    tick 20: the results replace the random cells and are paid; one result sound
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/touch_box.h"
#include "state/game.h"

namespace draws {

enum class DrawKind { Equipment, Animal };

// Which of a draw's two odds tables a roll is taken against.
enum class Odds { Single, TenFold };

inline constexpr int kCells = 18;
inline constexpr int kRollMax = 10000;  // rolls are uniform from 1 to this

// What a cell pays into the record.
enum class Pay { Tier, Potato, Fiber, Ruby };

// A roll r hits the cell when lo < r <= hi.
struct Interval {
    int lo, hi;
    constexpr bool holds(std::int64_t roll) const { return roll > lo && roll <= hi; }
};

struct Cell {
    const char* label;  // under the single view
    const char* icon;
    int frame;  // of the icon
    Pay pay;
    double amount;  // the tier for Pay::Tier, else the amount paid
    Interval single, ten_fold;
    bool rare;                         // only the result sound differs
    const char* chart_name = nullptr;  // in the odds chart, where it is written otherwise than the label
};

// A cell's chance in percent, as the odds chart writes it: the interval's width over 100,
// without trailing zeros ("26", "1.1", "0.05").
std::string percent_text(Interval odds);

// Cell n (1 to 18) of a draw.
const Cell& cell(DrawKind kind, int n);
// The cell (1 to 18) that a roll from 1 to kRollMax hits; 0 for a roll outside that range.
int hit_cell(DrawKind kind, Odds odds, std::int64_t roll);

// The draw button of the equipment and animal tabs: closes the gate, plays its cue and opens
// the tab's draw at (180, 260), in front of the farm.
void open_draw(state::Game& game, DrawKind kind);

class RoulettePopup final : public state::Kind {
public:
    explicit RoulettePopup(DrawKind kind);

    // Which result view is shown: 0 the roulette box, 1 the single view, 2 the ten-fold view.
    double ready = 0;
    double ing = 0;  // 1 while a spin runs
    double rullet = 0;
    double rullets[10] = {};  // rullet1 .. rullet10
    double timelow = 1;       // tick count of the spin, and the delay before its next tick
    double chart = 0;
    double rare = 0;  // rare results met while a ten-fold draw is settled

    void on_alarm(int n) override;
    void on_release(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    DrawKind draw_kind() const { return kind_; }

    // Where it takes its touches and what a draw costs, for whoever plays by taps.
    engine::TouchBox paying_box(Odds odds) const;
    static double price(Odds odds);
    static engine::TouchBox close_box();

private:
    void start_spin(int alarm, double cost, double view);
    // Changes every shown cell of the view; returns true on the last tick.
    bool spin_tick(int alarm, std::span<double> shown);
    void pay(const Cell& c);
    void settle_single();
    void settle_ten_fold();
    void draw_chart(engine::Canvas& canvas);

    DrawKind kind_;
};

}  // namespace draws
