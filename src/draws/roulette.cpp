/*
 * Runs the two roulette draws, from opening the pop-up to paying out, over seven tier cells for
 * each draw and eleven cells that both share. A paying touch takes the rubies and arms an alarm;
 * each tick puts random cells on show and arms the next one after a longer wait. The real rolls
 * are taken only on the last tick, turned into cells by hit_cell and paid, so the spinning icons
 * have no bearing on the result. Drawing reads the same cells, along with the fields that touches
 * and ticks set.
 */
#include "draws/roulette.h"

#include <array>
#include <string>

#include "content/animal_rows.h"
#include "content/tool_rows.h"
#include "engine/touch_box.h"
#include "state/kind_names.h"

namespace draws {

namespace {

using state::GameState;

// Cells 1 to 7 are the draw's own tiers; 8 to 18 are shared by both draws. The single and the
// ten-fold table differ only in cells 1, 2 and 16 to 18: the ten-fold draw doubles the ruby
// odds at the cost of tiers 1 and 2.
constexpr int kTierCells = 7;

// A draw's tier cells are the first rows of its items, each paying one of its tier; the rest
// of the rows are never drawn.
constexpr std::array<Cell, kTierCells> tier_cells(content::Items items) {
    std::array<Cell, kTierCells> cells{};
    for (int tier = 1; tier <= kTierCells; ++tier) {
        const content::Item& item = content::tier_of(items, tier);
        const content::DrawOdds& d = item.draw;
        // Tiers count from 1 and the array from 0. The tier number also goes in as the amount,
        // which pay() uses as an index, not as a sum.
        cells[static_cast<std::size_t>(tier - 1)] = {item.name,
                                                     item.icon,
                                                     0,
                                                     Pay::Tier,
                                                     static_cast<double>(tier),
                                                     {d.single.lo, d.single.hi},
                                                     {d.ten_fold.lo, d.ten_fold.hi},
                                                     d.rare};
    }
    return cells;
}

// True when the rows with single-draw odds are exactly tiers 1 to 7. A row counts as drawn when
// its single.hi is above 0; the ten-fold interval is not looked at.
constexpr bool drawn_rows_lead(content::Items items) {
    for (int tier = 1; tier <= static_cast<int>(items.size()); ++tier) {
        if ((content::tier_of(items, tier).draw.single.hi > 0) != (tier <= kTierCells)) return false;
    }
    return true;
}
static_assert(drawn_rows_lead(content::kTools) && drawn_rows_lead(content::kAnimals),
              "a draw has room for seven tiers, its first seven");

struct DrawTable {
    const char* kind_name;
    const char* panel;
    const char* title;
    int chart_frame;
    // Picks the record's array of owned counts for this draw, so that pay() needs no branch on the
    // kind.
    std::span<double> (*counts)(GameState&);
    std::array<Cell, kTierCells> tiers;
};

constexpr DrawTable kEquipment{state::kinds::kEquipmentDraw,
                               "s_rulletpop",
                               "< 장비뽑기 >",
                               0,
                               [](GameState& s) { return std::span<double>(s.axeget); },
                               tier_cells(content::kTools)};

constexpr DrawTable kAnimals{state::kinds::kAnimalDraw,
                             "s_rulletpop2",
                             "< 동물뽑기 >",
                             1,
                             [](GameState& s) { return std::span<double>(s.aniget); },
                             tier_cells(content::kAnimals)};

// Each interval starts where the one before it ends, so no roll falls between two cells. These
// cells take rolls 1 to 3600 in the single draw and 1 to 4200 in the ten-fold one; the tier cells
// have to cover the rest up to kRollMax.
constexpr Cell kSharedCells[kCells - kTierCells] = {
    {"감자 1000", "s_itempotato", 0, Pay::Potato, 1000, {0, 600}, {0, 600}, false, "감자1000"},
    {"감자 3000", "s_itempotato", 1, Pay::Potato, 3000, {600, 1000}, {600, 1000}, false, "감자3000"},
    {"감자 5000", "s_itempotato", 2, Pay::Potato, 5000, {1000, 1300}, {1000, 1300}, false, "감자5000"},
    {"감자 10000", "s_itempotato", 3, Pay::Potato, 10000, {1300, 1500}, {1300, 1500}, false, "감자1만"},
    {"식이섬유 1000", "s_itemsic", 0, Pay::Fiber, 1000, {1500, 2100}, {1500, 2100}, false, "식이섬유1000"},
    {"식이섬유 3000", "s_itemsic", 1, Pay::Fiber, 3000, {2100, 2500}, {2100, 2500}, false, "식이섬유3000"},
    {"식이섬유 5000", "s_itemsic", 2, Pay::Fiber, 5000, {2500, 2800}, {2500, 2800}, false, "식이섬유5000"},
    {"식이섬유 10000", "s_itemsic", 3, Pay::Fiber, 10000, {2800, 3000}, {2800, 3000}, false, "식이섬유1만"},
    {"루비 200", "s_itemruby", 0, Pay::Ruby, 200, {3000, 3300}, {3000, 3600}, false, "루비200"},
    {"루비 500", "s_itemruby", 1, Pay::Ruby, 500, {3300, 3500}, {3600, 4000}, true, "루비500"},
    {"루비 1000", "s_itemruby", 2, Pay::Ruby, 1000, {3500, 3600}, {4000, 4200}, true, "루비1000"},
};

// The chart gives the single draw's odds in both draws; the ten-fold odds are shown nowhere.
// Its texts are made from the cells, so the chart can never tell other odds than the draw uses.
// Two columns of nine rows, by cell number.
constexpr int kChartLeft[9] = {1, 2, 3, 4, 5, 6, 7, 16, 17};
constexpr int kChartRight[9] = {8, 9, 10, 11, 12, 13, 14, 15, 18};
constexpr double kChartLeftX = 122, kChartRightX = 280, kChartFirstRowY = 108, kChartRowStep = 52;

// Fixed screen boxes, drawn by the panel picture.
constexpr engine::TouchBox kChartControl{40, 63, 127, 146};
constexpr engine::TouchBox kCloseControl{300, 325, 126, 145};

struct PayingControl {
    double dx;  // centre of the button from the pop-up's x
    double cost;
    double view;  // the value of `ready` it shows
    int alarm;
    const char* cost_text;
    double icon_dx, cost_dx, caption_dx;
    const char* caption;
};

// The alarm number tells on_alarm which draw is spinning, and spin_tick arms the same number
// again.
enum SpinAlarm { kSingleSpin = 0, kTenFoldSpin = 1 };

constexpr PayingControl kSingleDraw{-60, 100, 1, kSingleSpin, "100", -90, -50, -55, "1회"};
constexpr PayingControl kTenFoldDraw{60, 1000, 2, kTenFoldSpin, "1000", 30, 70, 70, "10회"};
constexpr PayingControl kPayingControls[] = {kSingleDraw, kTenFoldDraw};

// The boxes of the paying controls sit relative to the pop-up: x within 48 of the button's
// centre, y from 64 to 96 below the pop-up's y.
engine::TouchBox box_of(const PayingControl& p, double x, double y) {
    return {x + p.dx - 48, x + p.dx + 48, y + 64, y + 96};
}

// Ticks in a spin, the last of which settles it.
constexpr int kTicks = 20;
constexpr double kCellSpacing = 55;
// The ten-fold cells stand at fixed screen places, unlike the single cell, which is placed from
// the pop-up's x and y.
constexpr double kTenFoldLeftX = 68, kTenFoldRowY[2] = {210, 265};

const DrawTable& table_of(DrawKind kind) {
    return kind == DrawKind::Animal ? kAnimals : kEquipment;
}

const PayingControl& paying_control(Odds odds) {
    return odds == Odds::Single ? kSingleDraw : kTenFoldDraw;
}

}  // namespace

// n is not checked and must be 1 to 18: cell 7 is tiers[6], and cell 8 is kSharedCells[0].
const Cell& cell(DrawKind kind, int n) {
    return n <= kTierCells ? table_of(kind).tiers[n - 1] : kSharedCells[n - kTierCells - 1];
}

std::string percent_text(Interval odds) {
    const int width = odds.hi - odds.lo;  // in hundredths of a percent
    std::string text = std::to_string(width / 100);
    // The tenths digit is written even when it is 0, and the last digit only when it is not: a
    // width of 110 gives "1.1", 5 gives "0.05" and 2600 gives "26".
    if (int hundredths = width % 100; hundredths != 0) {
        text += '.';
        text += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
    }
    return text;
}

// The first cell whose interval holds the roll wins. A roll of 3550 is cell 18 (3500 to 3600) in
// the single draw but cell 16 (3000 to 3600) in the ten-fold one.
int hit_cell(DrawKind kind, Odds odds, std::int64_t roll) {
    for (int n = 1; n <= kCells; ++n) {
        const Cell& c = cell(kind, n);
        if ((odds == Odds::Single ? c.single : c.ten_fold).holds(roll)) return n;
    }
    return 0;
}

void open_draw(state::Game& game, DrawKind kind) {
    // Stays 1 until the close control sets it back to 0.
    game.st.popup = 1;
    game.play("sd_info");
    game.create<RoulettePopup>(180, 260, -30, kind);
}

RoulettePopup::RoulettePopup(DrawKind kind) : Kind(table_of(kind).kind_name), kind_(kind) {
    sprite = table_of(kind).panel;
}

// Built by the same box_of that on_release tests, so a tap inside it meets the real button
// wherever the pop-up stands.
engine::TouchBox RoulettePopup::paying_box(Odds odds) const {
    return box_of(paying_control(odds), x, y);
}

double RoulettePopup::price(Odds odds) {
    return paying_control(odds).cost;
}

engine::TouchBox RoulettePopup::close_box() {
    return kCloseControl;
}

void RoulettePopup::on_release(double x_touch, double y_touch) {
    // An open chart takes the whole release, even one on a control.
    if (chart == 1) {
        world().play("sd_info");
        chart = 0;
        return;
    }
    if (kChartControl.holds(x_touch, y_touch)) {
        world().play("sd_info");
        chart = 1;
        return;
    }
    if (ing == 1) return;  // the spin runs to its end; only the chart may be looked at
    if (kCloseControl.holds(x_touch, y_touch)) {
        world().play("sd_info");
        st().popup = 0;
        destroy();
        return;
    }
    // Rubies equal to the cost are enough. With fewer, the touch does nothing and makes no sound.
    for (const PayingControl& p : kPayingControls) {
        if (box_of(p, x, y).holds(x_touch, y_touch) && st().ruby >= p.cost) {
            start_spin(p.alarm, p.cost, p.view);
            return;
        }
    }
}

void RoulettePopup::start_spin(int alarm, double cost, double view) {
    world().play("sd_fiver");
    st().ruby -= cost;
    // The view changes at once, but its cells keep their earlier values until the first tick, one
    // frame later.
    ready = view;
    ing = 1;
    timelow = 1;
    set_alarm(alarm, 1);
}

void RoulettePopup::on_alarm(int n) {
    if (n == kSingleSpin) {
        // The single cell is passed as a span of one, so both views share spin_tick.
        if (spin_tick(n, std::span<double>(&rullet, 1))) settle_single();
    } else if (n == kTenFoldSpin) {
        if (spin_tick(n, rullets)) settle_ten_fold();
    }
}

bool RoulettePopup::spin_tick(int alarm, std::span<double> shown) {
    // Chosen again until it differs, so every tick changes every icon.
    for (double& shown_cell : shown) {
        std::int64_t next;
        // Ends quickly, as at most one of the 18 cells is refused. A cell still at 0 takes the
        // first number drawn.
        do {
            next = world().random().integer(1, kCells);
        } while (next == shown_cell);
        shown_cell = static_cast<double>(next);
    }
    world().play("sd_pong");
    // Ticks 1 to 19 each arm the next with a delay equal to their own number, 190 frames in all,
    // which makes the spin slow down. Tick 20 finds timelow at 20 and ends it.
    if (timelow < kTicks) {
        set_alarm(alarm, timelow);
        timelow += 1;
        return false;
    }
    // The caller settles within the same alarm, so the random cells set above are replaced before
    // they can be taken for a result.
    ing = 0;
    timelow = 1;
    return true;
}

void RoulettePopup::pay(const Cell& c) {
    auto& s = st();
    switch (c.pay) {
        // Tier t adds one at index t, so the counts array must reach index 7; index 0 is left
        // alone.
        case Pay::Tier: table_of(kind_).counts(s)[static_cast<std::size_t>(c.amount)] += 1; break;
        case Pay::Potato: s.potato += c.amount; break;
        case Pay::Fiber: s.sic2 += c.amount; break;
        case Pay::Ruby: s.ruby += c.amount; break;
    }
}

void RoulettePopup::settle_single() {
    // The cell is passed straight to cell(), which has no entry for 0, so the single intervals
    // must cover every roll from 1 to kRollMax.
    const int n = hit_cell(kind_, Odds::Single, world().random().integer(1, kRollMax));
    rullet = n;
    pay(cell(kind_, n));
    world().play(cell(kind_, n).rare ? "sd_ppop2" : "sd_ppop1");
}

void RoulettePopup::settle_ten_fold() {
    // Ten separate rolls: the same cell may come up more than once and is paid each time.
    for (double& shown_cell : rullets) {
        const int n = hit_cell(kind_, Odds::TenFold, world().random().integer(1, kRollMax));
        shown_cell = n;
        pay(cell(kind_, n));
        if (cell(kind_, n).rare) rare += 1;
    }
    // One sound for all ten.
    world().play(rare >= 1 ? "sd_ppop2" : "sd_ppop1");
    // Cleared here because the count is a field; left standing, it would give the next ten-fold
    // draw the rare sound.
    rare = 0;
}

void RoulettePopup::on_draw(engine::Canvas& canvas) {
    using engine::Align;
    const DrawTable& table = table_of(kind_);
    // The frame's check (frame 0) marks a result; the box and spinning cells get the bare frame.
    auto draw_cell = [&](double shown, double cx, double cy) {
        canvas.sprite("s_check", ing == 0 && shown >= 1 ? 0 : 1, cx, cy);
        if (shown >= 1 && shown <= kCells) {
            const Cell& c = cell(kind_, static_cast<int>(shown));
            canvas.sprite(c.icon, c.frame, cx, cy);
        }
    };

    canvas.sprite(sprite, 0, x, y);
    canvas.text(table.title, x, y - 90, Align::Centre);
    // The box shows only before the first spin, since start_spin sets ready to 1 or 2 and nothing
    // here sets it back.
    if (ready == 0) {
        canvas.sprite("s_check", 1, x, y - 20);
        canvas.sprite("s_rulletbox", 0, x, y - 20);
    } else if (ready == 1) {
        draw_cell(rullet, x, y - 20);
    } else {
        for (int i = 0; i < 10; ++i) {
            // Five to a row: i = 7 lands in the third column of the second row, at (178, 265).
            draw_cell(rullets[i], kTenFoldLeftX + kCellSpacing * (i % 5), kTenFoldRowY[i / 5]);
        }
    }
    // The buttons are hidden during a spin, when on_release takes no payment either.
    if (ing == 0) {
        for (const PayingControl& p : kPayingControls) {
            canvas.sprite("s_topmenu", 0, x + p.dx, y + 80);
            canvas.sprite("s_rubyicon", 0, x + p.icon_dx, y + 80);
            canvas.text(p.cost_text, x + p.cost_dx, y + 80, Align::Centre);
            canvas.text(p.caption, x + p.caption_dx, y + 110, Align::Centre);
        }
        if (ready == 1 && rullet >= 1 && rullet <= kCells) {
            canvas.text(cell(kind_, static_cast<int>(rullet)).label, x, y + 40, Align::Centre);
        }
    }
    // Drawn last so that it covers the pop-up, just as an open chart takes every release first.
    if (chart == 1) draw_chart(canvas);
}

void RoulettePopup::draw_chart(engine::Canvas& canvas) {
    using engine::Align;
    const DrawTable& table = table_of(kind_);
    canvas.sprite("s_chart", table.chart_frame, x, y + 50);
    // Uses the chart's own wording where a cell has one, else its label, with the chance on a
    // second line.
    auto chart_text = [&](int n) {
        const Cell& c = cell(kind_, n);
        return std::string(c.chart_name ? c.chart_name : c.label) + "\n" + percent_text(c.single) + "%";
    };
    for (int row = 0; row < 9; ++row) {
        const double row_y = kChartFirstRowY + kChartRowStep * row;
        canvas.text(chart_text(kChartLeft[row]), kChartLeftX, row_y, Align::Centre);
        canvas.text(chart_text(kChartRight[row]), kChartRightX, row_y, Align::Centre);
    }
}

void RoulettePopup::visit_fields(const engine::FieldVisitor& visit) const {
    visit("ready", ready);
    visit("ing", ing);
    visit("rullet", rullet);
    static constexpr const char* kPositions[10] = {"rullet1", "rullet2", "rullet3", "rullet4", "rullet5",
                                                   "rullet6", "rullet7", "rullet8", "rullet9", "rullet10"};
    // The names count from 1 and the array from 0, so rullets[0] is reported as rullet1.
    for (int i = 0; i < 10; ++i) visit(kPositions[i], rullets[i]);
    visit("timelow", timelow);
    visit("chart", chart);
    visit("rare", rare);
}

}  // namespace draws
