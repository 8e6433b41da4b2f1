// The equipment and animal draws: odds tables, paying and refusals, the spin's timing,
// settling and its sounds, the views, the chart and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "draws/roulette.h"
#include "harness.h"

namespace {

using draws::DrawKind;
using draws::Odds;

// Touch points inside the pop-up's controls; they are not the positions at which the labels are
// drawn.
constexpr double kSingleX = 120, kTenFoldX = 240, kPayY = 340;
constexpr double kChartX = 50, kChartY = 136;
constexpr double kCloseX = 312, kCloseY = 135;
// Frames from the paying touch to the settling: the first tick comes one frame after the touch,
// and the 19 gaps after it last 1, 2, ... 19 frames, so 1 + 190 = 191.
constexpr int kSpinFrames = 191;

// The two draws are told apart by object name only; the class is the same for both.
const char* kind_name(DrawKind kind) {
    return kind == DrawKind::Animal ? "o_rulletpop2" : "o_rulletpop";
}

// A started game with the farm kept quiet (no throws, so no pickups pay anything meanwhile)
// and the draw of the given tab opened through its button.
struct DrawFixture {
    Harness h;
    DrawKind kind;
    // The order matters: throwing stops before the rubies are set, so that the balance stays what
    // the test gave it, and the tab is chosen before the button is tapped, since the same button
    // opens whichever draw belongs to the open tab.
    explicit DrawFixture(DrawKind k, double rubies = 0) : kind(k) {
        h.start();
        h.stop_throwing();
        h.state().ruby = rubies;
        h.tap(k == DrawKind::Animal ? 180 : 105, 595);
        h.tap(260, 510);
    }
    // Null once the pop-up is closed. live_popup() throws instead, for tests that need it open;
    // its reference must not be used after a closing touch.
    draws::RoulettePopup* popup() { return h.game.first_of<draws::RoulettePopup>(kind_name(kind)); }
    draws::RoulettePopup& live_popup() {
        auto* p = popup();
        if (!p) throw std::logic_error("the draw is not open");
        return *p;
    }
    // Pays a draw with the given rolls scripted for its settling, and runs it to the end.
    void draw(double x, std::initializer_list<int> rolls) {
        // Scripted for the range 1 to kRollMax, which the settling asks for. The picks shown while
        // spinning ask for 1 to kCells, so they do not use these values up. A single draw takes
        // one roll, a ten-fold draw ten, in the order of its positions.
        for (int r : rolls) h.random.script(1, draws::kRollMax, r);
        h.tap(x, kPayY);
        h.frames(kSpinFrames);
    }
};

// Name, frame and position must all match exactly; the order in the list plays no part.
bool sprite_at(const engine::DisplayList& list, std::string_view name, int frame, double x, double y) {
    return std::any_of(list.begin(), list.end(), [&](const engine::DrawCommand& c) {
        return c.kind == engine::DrawCommand::Kind::Sprite && c.name == name && c.frame == frame &&
               c.x == x && c.y == y;
    });
}

// Counts first_frame itself and takes only Play commands, so loops and stops are left out.
std::vector<std::string> cues_since(Harness& h, std::int64_t first_frame) {
    std::vector<std::string> out;
    for (const auto& s : h.sounds()) {
        if (s.frame >= first_frame && s.command.kind == engine::SoundCommand::Kind::Play)
            out.push_back(s.command.cue);
    }
    return out;
}

// ---- odds tables -------------------------------------------------------------------------

TEST(DrawTables, EveryRollHitsExactlyOneCellInAllFourTables) {
    // Asks every cell's interval directly instead of calling hit_cell, which gives a single answer
    // and so could not show an overlap. A gap would count 0 hits here, an overlap 2.
    for (DrawKind kind : {DrawKind::Equipment, DrawKind::Animal}) {
        for (Odds odds : {Odds::Single, Odds::TenFold}) {
            for (int roll = 1; roll <= draws::kRollMax; ++roll) {
                int hits = 0;
                for (int n = 1; n <= draws::kCells; ++n) {
                    const auto& c = draws::cell(kind, n);
                    hits += (odds == Odds::Single ? c.single : c.ten_fold).holds(roll) ? 1 : 0;
                }
                ASSERT_EQ(hits, 1) << "roll " << roll << " kind " << static_cast<int>(kind) << " odds "
                                   << static_cast<int>(odds);
            }
            // Rolls just outside 1 to kRollMax belong to no cell, and 0 stands for that.
            EXPECT_EQ(draws::hit_cell(kind, odds, 0), 0);
            EXPECT_EQ(draws::hit_cell(kind, odds, draws::kRollMax + 1), 0);
        }
    }
}

struct Boundary {
    DrawKind kind;
    Odds odds;
    int roll;
    int cell;
};

// Intervals leave out their lower end and include their upper one. For the single equipment draw,
// 3600 is thus the last roll of cell 18 and 3601 the first of cell 1; in the ten-fold table the
// same step lies between 4200 and 4201.
constexpr Boundary kBoundaries[] = {
    {DrawKind::Equipment, Odds::Single, 1, 8},      {DrawKind::Equipment, Odds::Single, 3600, 18},
    {DrawKind::Equipment, Odds::Single, 3601, 1},   {DrawKind::Equipment, Odds::Single, 10000, 7},
    {DrawKind::Equipment, Odds::TenFold, 1, 8},     {DrawKind::Equipment, Odds::TenFold, 3600, 16},
    {DrawKind::Equipment, Odds::TenFold, 4200, 18}, {DrawKind::Equipment, Odds::TenFold, 4201, 1},
    {DrawKind::Equipment, Odds::TenFold, 10000, 7}, {DrawKind::Animal, Odds::Single, 3600, 18},
    {DrawKind::Animal, Odds::Single, 3601, 1},      {DrawKind::Animal, Odds::Single, 6400, 1},
    {DrawKind::Animal, Odds::Single, 6401, 2},      {DrawKind::Animal, Odds::TenFold, 4200, 18},
    {DrawKind::Animal, Odds::TenFold, 6800, 1},     {DrawKind::Animal, Odds::TenFold, 9880, 4},
    {DrawKind::Animal, Odds::TenFold, 9881, 5},     {DrawKind::Animal, Odds::TenFold, 9960, 5},
    {DrawKind::Animal, Odds::TenFold, 9961, 6},     {DrawKind::Animal, Odds::TenFold, 10000, 7},
};

TEST(DrawTables, BoundaryRollsHitTheirCells) {
    for (const Boundary& b : kBoundaries) {
        EXPECT_EQ(draws::hit_cell(b.kind, b.odds, b.roll), b.cell)
            << "roll " << b.roll << " kind " << static_cast<int>(b.kind) << " odds "
            << static_cast<int>(b.odds);
    }
}

// Every cell's two edges, lo + 1 and hi, in all four tables, written out as the draw's rules
// give them, so that a point of chance moved from one cell to its neighbour shows at once.
struct CellOdds {
    int cell;
    draws::Interval single, ten_fold;
};

// Cells 8 to 18 have the same odds in both draws. Only 16, 17 and 18 differ between single and
// ten-fold: their widths double from 300, 200 and 100 to 600, 400 and 200, which moves the start
// of the tiers from 3600 to 4200.
constexpr CellOdds kSharedOdds[] = {
    {8, {0, 600}, {0, 600}},          {9, {600, 1000}, {600, 1000}},    {10, {1000, 1300}, {1000, 1300}},
    {11, {1300, 1500}, {1300, 1500}}, {12, {1500, 2100}, {1500, 2100}}, {13, {2100, 2500}, {2100, 2500}},
    {14, {2500, 2800}, {2500, 2800}}, {15, {2800, 3000}, {2800, 3000}}, {16, {3000, 3300}, {3000, 3600}},
    {17, {3300, 3500}, {3600, 4000}}, {18, {3500, 3600}, {4000, 4200}},
};
// The 600 points that the ten-fold ruby cells gain come from tiers 1 and 2, here 300 from each
// (2600 to 2300, and 2300 to 2000). Tiers 3 to 7 keep their odds.
constexpr CellOdds kEquipmentTierOdds[] = {
    {1, {3600, 6200}, {4200, 6500}},   {2, {6200, 8500}, {6500, 8500}}, {3, {8500, 9800}, {8500, 9800}},
    {4, {9800, 9910}, {9800, 9910}},   {5, {9910, 9980}, {9910, 9980}}, {6, {9980, 9995}, {9980, 9995}},
    {7, {9995, 10000}, {9995, 10000}},
};
// Here tier 1 gives up 200 points (2800 to 2600) and tier 2 gives up 400 (2050 to 1650), so the
// table again ends at 10000.
constexpr CellOdds kAnimalTierOdds[] = {
    {1, {3600, 6400}, {4200, 6800}},   {2, {6400, 8450}, {6800, 8450}}, {3, {8450, 9650}, {8450, 9650}},
    {4, {9650, 9880}, {9650, 9880}},   {5, {9880, 9960}, {9880, 9960}}, {6, {9960, 9990}, {9960, 9990}},
    {7, {9990, 10000}, {9990, 10000}},
};

TEST(DrawTables, EveryCellsFirstAndLastRollHitIt) {
    for (DrawKind kind : {DrawKind::Equipment, DrawKind::Animal}) {
        std::vector<CellOdds> cells(std::begin(kSharedOdds), std::end(kSharedOdds));
        // Both tier tables must have the same length, or this choice would no longer be an array
        // that std::begin and std::end accept.
        const auto& tiers = kind == DrawKind::Equipment ? kEquipmentTierOdds : kAnimalTierOdds;
        cells.insert(cells.end(), std::begin(tiers), std::end(tiers));
        for (const CellOdds& c : cells) {
            for (Odds odds : {Odds::Single, Odds::TenFold}) {
                const draws::Interval& in = odds == Odds::Single ? c.single : c.ten_fold;
                const char* draw = kind == DrawKind::Equipment ? "equipment" : "animal";
                const char* table = odds == Odds::Single ? "single" : "ten-fold";
                EXPECT_EQ(draws::hit_cell(kind, odds, in.lo + 1), c.cell)
                    << draw << " " << table << " roll " << in.lo + 1 << " is the first of cell " << c.cell;
                EXPECT_EQ(draws::hit_cell(kind, odds, in.hi), c.cell)
                    << draw << " " << table << " roll " << in.hi << " is the last of cell " << c.cell;
            }
        }
    }
}

// A width of 2600 gives "26" and 2050 gives "20.5": trailing zeros are dropped, while narrow cells
// keep two decimals, as 15 gives "0.15".
TEST(DrawTables, PercentTextIsTheWidthOverOneHundred) {
    for (auto [lo, hi, text] : {std::tuple{3600, 6200, "26"},
                                {9800, 9910, "1.1"},
                                {9980, 9995, "0.15"},
                                {9995, 10000, "0.05"},
                                {6400, 8450, "20.5"},
                                {0, 10000, "100"}}) {
        EXPECT_EQ(draws::percent_text({lo, hi}), text) << "(" << lo << ", " << hi << "]";
    }
}

// The whole odds chart of both draws, as the game's rules write it: it must agree with the
// single draw's table, cell by cell.
TEST(DrawChart, EveryTextOfBothChartsTellsTheSingleDrawsOdds) {
    const char* kRight[9] = {"감자1000\n6%",     "감자3000\n4%",     "감자5000\n3%",
                             "감자1만\n2%",      "식이섬유1000\n6%", "식이섬유3000\n4%",
                             "식이섬유5000\n3%", "식이섬유1만\n2%",  "루비1000\n1%"};
    // The left column holds tiers 1 to 7 and then cells 16 and 17; the right one, shared by both
    // draws, holds cells 8 to 15 and then 18. The last two on the left tell the tables apart: 300
    // and 200 points read 3% and 2%, where the ten-fold widths would read 6% and 4%.
    struct Chart {
        DrawKind kind;
        const char* left[9];
    } charts[] = {
        {DrawKind::Equipment,
         {"곡괭이\n26%", "모종삽\n23%", "물뿌리개\n13%", "수확의낫\n1.1%", "참새\n0.7%", "파이어소드\n0.15%",
          "황금곡괭이\n0.05%", "루비200\n3%", "루비500\n2%"}},
        {DrawKind::Animal,
         {"토끼\n28%", "거북이\n20.5%", "까마귀\n12%", "뱀\n2.3%", "곰돌이\n0.8%", "코끼리\n0.3%",
          "기린\n0.1%", "루비200\n3%", "루비500\n2%"}},
    };
    for (const Chart& chart : charts) {
        DrawFixture d(chart.kind);
        d.h.tap(kChartX, kChartY);
        for (int row = 0; row < 9; ++row) {
            // Rows stand 52 apart, from 108 down to 108 + 52 * 8 = 524.
            const double y = 108 + 52 * row;
            for (auto [text, x] : {std::pair{chart.left[row], 122.0}, {kRight[row], 280.0}}) {
                const auto* t = find_text(d.h.display(), text);
                ASSERT_NE(t, nullptr) << text;
                EXPECT_EQ(t->x, x) << text;
                EXPECT_EQ(t->y, y) << text;
            }
        }
    }
}

// ---- opening -----------------------------------------------------------------------------

TEST(DrawButton, OpensTheTabsDrawAndClosesTheGate) {
    for (DrawKind kind : {DrawKind::Equipment, DrawKind::Animal}) {
        DrawFixture d(kind);
        auto* p = d.popup();
        ASSERT_NE(p, nullptr);
        // The other draw's object must be absent, as a button that opened both would pass the
        // check above.
        EXPECT_EQ(d.h.count(kind == DrawKind::Animal ? "o_rulletpop" : "o_rulletpop2"), 0);
        EXPECT_EQ(p->x, 180);
        EXPECT_EQ(p->y, 260);
        EXPECT_EQ(p->depth, -30);
        EXPECT_EQ(d.h.state().popup, 1);
        EXPECT_EQ(d.h.played_in(d.h.frame()), std::vector<std::string>{"sd_info"});
        EXPECT_NE(find_text(d.h.display(), kind == DrawKind::Animal ? "< 동물뽑기 >" : "< 장비뽑기 >"),
                  nullptr);
        EXPECT_TRUE(sprite_at(d.h.display(), "s_rulletbox", 0, 180, 240));
    }
}

// The game starts on the harvest tab, so the touch that opens a draw elsewhere is made here
// without choosing a tab first.
TEST(DrawButton, DoesNothingOnTheHarvestTab) {
    Harness h;
    h.start();
    h.tap(260, 510);
    EXPECT_EQ(h.count("o_rulletpop") + h.count("o_rulletpop2"), 0);
    EXPECT_EQ(h.state().popup, 0);
}

// ---- paying and the spin -----------------------------------------------------------------

TEST(DrawSpin, CostAtTheTouchRewardsOnTheTwentiethTick) {
    DrawFixture d(DrawKind::Equipment, 100);
    d.h.random.script(1, draws::kRollMax, 3600);  // cell 18: 1000 rubies, rare
    d.h.tap(kSingleX, kPayY);
    // The frame of the touch is the zero point for all the timing below.
    const auto touch = d.h.frame();
    auto& p = d.live_popup();
    EXPECT_EQ(d.h.state().ruby, 0) << "exactly 100 rubies pay the single draw";
    EXPECT_EQ(p.ready, 1);
    EXPECT_EQ(p.ing, 1);
    EXPECT_EQ(d.h.played_in(touch), std::vector<std::string>{"sd_fiver"});
    EXPECT_EQ(find_text(d.h.display(), "1회"), nullptr) << "no controls during a spin";

    // Stops one frame short of the settling, to show that nothing is paid early.
    d.h.frames(kSpinFrames - 1);
    EXPECT_EQ(d.h.state().ruby, 0);
    EXPECT_EQ(p.ing, 1);
    d.h.frames(1);
    EXPECT_EQ(d.h.state().ruby, 1000);
    EXPECT_EQ(p.rullet, 18);
    EXPECT_EQ(p.ing, 0);
    EXPECT_EQ(p.timelow, 1);

    std::vector<std::int64_t> ticks;
    // The gap before each tick grows by one frame: the offsets from the touch are 1, 2, 4, 7, 11
    // and so on, up to 1 + 20 * 19 / 2 = 191 for the twentieth.
    for (int k = 1; k <= 20; ++k) ticks.push_back(touch + 1 + k * (k - 1) / 2);
    EXPECT_EQ(d.h.frames_playing("sd_pong"), ticks);
    // The last tick and the result's sound fall in the same frame, the tick first.
    EXPECT_EQ(d.h.played_in(touch + kSpinFrames), (std::vector<std::string>{"sd_pong", "sd_ppop2"}));
    EXPECT_EQ(d.h.frames_playing("sd_ppop1"), std::vector<std::int64_t>{});

    // The result view: its icon in the frame, its label, the controls back.
    EXPECT_TRUE(sprite_at(d.h.display(), "s_check", 0, 180, 240));
    EXPECT_TRUE(sprite_at(d.h.display(), "s_itemruby", 2, 180, 240));
    auto* label = find_text(d.h.display(), "루비 1000");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 180);
    EXPECT_EQ(label->y, 300);
    ASSERT_NE(find_text(d.h.display(), "1회"), nullptr);
    EXPECT_EQ(find_text(d.h.display(), "1회")->x, 125);
    EXPECT_EQ(find_text(d.h.display(), "10회")->y, 370);
}

TEST(DrawSpin, EveryTickChangesTheShownCell) {
    // 1200 rubies pay exactly for the three draws: 100, 1000 and 100.
    DrawFixture d(DrawKind::Equipment, 1200);
    d.draw(kSingleX, {3600});  // single view left showing cell 18
    d.draw(kTenFoldX, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    auto& p = d.live_popup();
    ASSERT_EQ(p.ready, 2);

    // Back to the single view: a pick equal to the cell shown there is drawn again.
    d.h.random.script(1, draws::kCells, 18);
    d.h.random.script(1, draws::kCells, 4);
    d.h.tap(kSingleX, kPayY);
    EXPECT_EQ(p.ready, 1);
    d.h.frames(1);
    EXPECT_EQ(p.rullet, 4);
    // Now 4 is the shown cell, so both fours are refused and 9 is taken; a repeat is drawn again
    // as often as needed, not just once.
    d.h.random.script(1, draws::kCells, 4);
    d.h.random.script(1, draws::kCells, 4);
    d.h.random.script(1, draws::kCells, 9);
    d.h.frames(1);
    EXPECT_EQ(p.rullet, 9);
    // Nothing left over proves that the repeated picks were really drawn and refused, not passed
    // by.
    EXPECT_EQ(d.h.random.pending(), 0u);
}

TEST(DrawSpin, TenFoldTicksChangeAllTenPositions) {
    DrawFixture d(DrawKind::Animal, 1000);
    d.h.tap(kTenFoldX, kPayY);
    auto& p = d.live_popup();
    // A copy, since the pop-up changes its array in place; each tick is compared with the one
    // before it.
    std::vector<double> before(std::begin(p.rullets), std::end(p.rullets));
    int ticks = 0;
    for (int f = 0; f < kSpinFrames - 1; ++f) {
        d.h.frames(1);
        const auto cues = d.h.played_in(d.h.frame());
        // Positions stand still between ticks, so frames without the tick sound are passed over.
        if (std::find(cues.begin(), cues.end(), "sd_pong") == cues.end()) continue;
        ++ticks;
        for (int i = 0; i < 10; ++i) {
            EXPECT_NE(p.rullets[i], before[i]) << "position " << i + 1 << " on tick " << ticks;
            EXPECT_GE(p.rullets[i], 1);
            EXPECT_LE(p.rullets[i], draws::kCells);
            before[i] = p.rullets[i];
        }
    }
    // The twentieth tick is left out on purpose: it settles the draw, and a rolled result may
    // equal the cell shown before it.
    EXPECT_EQ(ticks, 19);
}

TEST(DrawRefusals, TooFewRubiesDoNothing) {
    // One ruby short of the ten-fold price of 1000, yet enough for a single draw.
    DrawFixture d(DrawKind::Equipment, 999);
    d.h.tap(kTenFoldX, kPayY);
    auto& p = d.live_popup();
    EXPECT_EQ(d.h.state().ruby, 999);
    EXPECT_EQ(p.ready, 0);
    EXPECT_EQ(p.ing, 0);
    EXPECT_TRUE(d.h.played_in(d.h.frame()).empty());
    d.h.tap(kSingleX, kPayY);
    EXPECT_EQ(d.h.state().ruby, 899) << "the single draw still runs";
    EXPECT_EQ(p.ing, 1);
}

TEST(DrawRefusals, PayingAndCloseIgnoredDuringASpin) {
    // After the first payment 4000 rubies remain, enough for either draw, so a refusal can only
    // come from the spin.
    DrawFixture d(DrawKind::Equipment, 5000);
    d.h.tap(kTenFoldX, kPayY);
    d.h.frames(3);
    for (auto [x, y] :
         {std::pair{kSingleX, kPayY}, std::pair{kTenFoldX, kPayY}, std::pair{kCloseX, kCloseY}}) {
        d.h.tap(x, y);
        EXPECT_EQ(d.h.state().ruby, 4000);
        EXPECT_NE(d.popup(), nullptr);
        EXPECT_EQ(d.h.state().popup, 1);
        auto cues = d.h.played_in(d.h.frame());
        // Only these two cues are counted, because a tick may sound in the same frame: the first
        // of these taps lands on the tick four frames after the touch.
        EXPECT_EQ(std::count(cues.begin(), cues.end(), "sd_info"), 0);
        EXPECT_EQ(std::count(cues.begin(), cues.end(), "sd_fiver"), 0);
    }
    EXPECT_EQ(d.live_popup().ready, 2);
}

TEST(DrawRefusals, LeavingDuringASpinKeepsTheCostAndPaysNothing) {
    DrawFixture d(DrawKind::Equipment, 100);
    d.h.tap(kSingleX, kPayY);
    d.h.frames(10);
    d.h.back();
    // The cost is already in the save when the player leaves.
    EXPECT_EQ(d.h.saved("ruby"), "0");
    // Still the single tool a new game has; an unfinished spin adds none.
    EXPECT_EQ(d.h.saved("axe1get"), "1");
}

// ---- settling ----------------------------------------------------------------------------

struct TenFoldCase {
    // Ten rolls in the order of the positions, and the one result sound they must give together.
    const char* what;
    std::vector<int> rolls;
    const char* sound;
};

// In the ten-fold table 4200 is the last roll of cell 18, so one rare cell among ten is enough for
// the rare sound. The first row's rolls land on cells 8 to 16 and 1, none of them rare.
TEST(DrawSettle, TenFoldPlaysOneResultSound) {
    const TenFoldCase cases[] = {
        {"no rare cell", {1, 601, 1001, 1301, 1501, 2101, 2501, 2801, 3001, 5000}, "sd_ppop1"},
        {"one rare cell", {1, 1, 1, 1, 4200, 1, 1, 1, 1, 1}, "sd_ppop2"},
        {"many rare cells", {9801, 9911, 9981, 9996, 3601, 4001, 1, 1, 1, 1}, "sd_ppop2"},
    };
    for (const auto& c : cases) {
        DrawFixture d(DrawKind::Equipment, 1000);
        for (int r : c.rolls) d.h.random.script(1, draws::kRollMax, r);
        d.h.tap(kTenFoldX, kPayY);
        const auto touch = d.h.frame();
        d.h.frames(kSpinFrames);
        // Starting one frame after the touch leaves out the paying sound; with the ticks removed
        // as well, only the result's sound may remain.
        auto cues = cues_since(d.h, touch + 1);
        cues.erase(std::remove(cues.begin(), cues.end(), "sd_pong"), cues.end());
        EXPECT_EQ(cues, std::vector<std::string>{c.sound}) << c.what;
        EXPECT_EQ(d.h.played_in(touch + kSpinFrames).back(), c.sound) << c.what;
        // The mark is cleared after settling, so one rare result does not colour the sound of the
        // next draw.
        EXPECT_EQ(d.live_popup().rare, 0) << c.what;
    }
}

TEST(DrawSettle, TenFoldPaysEveryPositionAndShowsIt) {
    DrawFixture d(DrawKind::Equipment, 1000);
    // Two of the same cell add up; 3600 is 200 rubies here, 4200 is 1000.
    d.draw(kTenFoldX, {1, 1, 1500, 2800, 3600, 4200, 4201, 8500, 9995, 10000});
    const auto& s = d.h.state();
    EXPECT_EQ(s.potato, 2000 + 10000);
    EXPECT_EQ(s.sic2, 5000);
    // The 1000 rubies held at the start went on the draw, so this is prize money alone.
    EXPECT_EQ(s.ruby, 200 + 1000);
    // One owned from the start and one from roll 4201.
    EXPECT_EQ(s.axeget[1], 2);
    EXPECT_EQ(s.axeget[2], 1);
    EXPECT_EQ(s.axeget[6], 1);
    EXPECT_EQ(s.axeget[7], 1);
    auto& p = d.live_popup();
    const double expect[10] = {8, 8, 11, 14, 16, 18, 1, 2, 6, 7};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.rullets[i], expect[i]) << "position " << i + 1;

    const auto& list = d.h.display();
    // Positions fill two rows of five, 55 apart: x runs from 68 to 288, with y at 210 and then
    // 265. The sixth position, cell 18, therefore opens the second row at (68, 265).
    EXPECT_TRUE(sprite_at(list, "s_itempotato", 0, 68, 210));
    EXPECT_TRUE(sprite_at(list, "s_itemruby", 0, 288, 210));
    EXPECT_TRUE(sprite_at(list, "s_itemruby", 2, 68, 265));
    EXPECT_TRUE(sprite_at(list, "s_iaxe7", 0, 288, 265));
    EXPECT_TRUE(sprite_at(list, "s_check", 0, 233, 265));
    EXPECT_EQ(find_text(list, "루비 1000"), nullptr) << "the ten-fold view shows no labels";
}

TEST(DrawSettle, EachDrawPaysOnlyItsOwnCollection) {
    // The first seven rolls hit tiers 1 to 7 in order in both ten-fold tables, although their
    // limits differ; 9950, for example, lies in (9910, 9980] and in (9880, 9960]. The three 4300s
    // are tier 1 again. No ruby cell is hit, so the balance can end at 0.
    const std::initializer_list<int> tiers = {5000, 7000, 9000, 9850, 9950, 9985, 10000, 4300, 4300, 4300};
    for (DrawKind kind : {DrawKind::Equipment, DrawKind::Animal}) {
        DrawFixture d(kind, 1100);
        // Taken by value, because the draws below change the state itself.
        const state::ToolArray axe_before = d.h.state().axeget;
        const state::AnimalArray ani_before = d.h.state().aniget;
        d.draw(kTenFoldX, tiers);
        // 9990 is tier 6 in both single tables, and the last roll of it for animals.
        d.draw(kSingleX, {9990});
        const auto& s = d.h.state();
        const auto& paid = kind == DrawKind::Equipment ? s.axeget : s.aniget;
        const auto& paid_before = kind == DrawKind::Equipment ? axe_before : ani_before;
        EXPECT_EQ(kind == DrawKind::Equipment ? s.aniget : s.axeget,
                  kind == DrawKind::Equipment ? ani_before : axe_before);
        // At least one more rather than exactly one, since tiers 1 and 6 are hit more than once.
        for (int t = 1; t <= 7; ++t) EXPECT_GE(paid[t], paid_before[t] + 1) << "tier " << t;
        EXPECT_EQ(paid[8], paid_before[8]) << "the eighth tier never comes from a draw";
        EXPECT_EQ(s.ruby, 0);
    }
}

TEST(DrawSettle, AnimalSingleDrawLabelsAndIcons) {
    DrawFixture d(DrawKind::Animal, 100);
    // The last roll of cell 1 in the single animal table.
    d.draw(kSingleX, {6400});
    EXPECT_EQ(d.h.state().aniget[1], 1);
    EXPECT_TRUE(sprite_at(d.h.display(), "s_iani1", 0, 180, 240));
    EXPECT_NE(find_text(d.h.display(), "토끼"), nullptr);
    EXPECT_EQ(d.h.frames_playing("sd_ppop1").size(), 1u);
}

// ---- chart and closing -------------------------------------------------------------------

TEST(DrawChart, OpensDuringASpinAndItsClosingTouchDoesNothingElse) {
    // Enough for two draws, so the later touch on the pay button cannot be refused for lack of
    // rubies.
    DrawFixture d(DrawKind::Equipment, 200);
    d.h.random.script(1, draws::kRollMax, 1);
    d.h.tap(kSingleX, kPayY);
    d.h.frames(5);
    d.h.tap(kChartX, kChartY);
    auto& p = d.live_popup();
    EXPECT_EQ(p.chart, 1);
    // This touch falls six frames after the payment, between the ticks at four and seven, so its
    // own sound stands alone.
    EXPECT_EQ(d.h.played_in(d.h.frame()), std::vector<std::string>{"sd_info"});
    EXPECT_TRUE(sprite_at(d.h.display(), "s_chart", 0, 180, 310));
    const auto* top_left = find_text(d.h.display(), "곡괭이\n26%");
    ASSERT_NE(top_left, nullptr);
    EXPECT_EQ(top_left->x, 122);
    EXPECT_EQ(top_left->y, 108);
    const auto* bottom_right = find_text(d.h.display(), "루비1000\n1%");
    ASSERT_NE(bottom_right, nullptr);
    EXPECT_EQ(bottom_right->x, 280);
    EXPECT_EQ(bottom_right->y, 524);
    // The chart is drawn over everything the pop-up draws.
    const auto& list = d.h.display();
    // Drawing follows the order of the list, so the chart must come later in it than the panel.
    auto chart_at = std::find_if(list.begin(), list.end(), [](const auto& c) { return c.name == "s_chart"; });
    auto panel_at =
        std::find_if(list.begin(), list.end(), [](const auto& c) { return c.name == "s_rulletpop"; });
    EXPECT_LT(panel_at, chart_at);

    d.h.frames(kSpinFrames);
    EXPECT_EQ(p.ing, 0);
    EXPECT_EQ(p.chart, 1) << "the chart stays up while the spin ends";
    EXPECT_EQ(d.h.state().potato, 1000) << "and the spin pays";

    // The touch lies on the pay button, yet with the chart up it only closes the chart.
    d.h.tap(kSingleX, kPayY);
    EXPECT_EQ(p.chart, 0);
    EXPECT_EQ(p.ing, 0) << "the closing touch starts no draw";
    EXPECT_EQ(d.h.state().ruby, 100);
    EXPECT_EQ(d.h.played_in(d.h.frame()), std::vector<std::string>{"sd_info"});
    // The same again for the close button: the chart is reopened first, and the pop-up has to
    // survive.
    d.h.tap(kChartX, kChartY);
    d.h.tap(kCloseX, kCloseY);
    EXPECT_NE(d.popup(), nullptr) << "the touch that closes the chart does not close the pop-up";
}

TEST(DrawChart, AnimalChartHasItsOwnFrameAndTexts) {
    DrawFixture d(DrawKind::Animal);
    d.h.tap(kChartX, kChartY);
    EXPECT_TRUE(sprite_at(d.h.display(), "s_chart", 1, 180, 310));
    const auto* rabbit = find_text(d.h.display(), "토끼\n28%");
    ASSERT_NE(rabbit, nullptr);
    EXPECT_EQ(rabbit->y, 108);
    const auto* giraffe = find_text(d.h.display(), "기린\n0.1%");
    ASSERT_NE(giraffe, nullptr);
    // Tier 7 is the seventh row: 108 + 52 * 6 = 420.
    EXPECT_EQ(giraffe->y, 420);
    EXPECT_NE(find_text(d.h.display(), "루비500\n2%"), nullptr);
    EXPECT_EQ(find_text(d.h.display(), "곡괭이\n26%"), nullptr);
}

TEST(DrawClose, ReopeningShowsTheRouletteBoxAgain) {
    DrawFixture d(DrawKind::Equipment, 100);
    // Roll 5000 is cell 1, so this draw leaves a result and a label that the reopened pop-up must
    // not show.
    d.draw(kSingleX, {5000});
    d.h.tap(kCloseX, kCloseY);
    EXPECT_EQ(d.popup(), nullptr);
    EXPECT_EQ(d.h.state().popup, 0);
    EXPECT_EQ(d.h.played_in(d.h.frame()), std::vector<std::string>{"sd_info"});
    EXPECT_FALSE(sprite_at(d.h.display(), "s_rulletpop", 0, 180, 260));

    d.h.tap(260, 510);  // the tab works again, and the draw opens fresh
    auto& p = d.live_popup();
    EXPECT_EQ(p.ready, 0);
    EXPECT_EQ(p.rullet, 0);
    EXPECT_TRUE(sprite_at(d.h.display(), "s_rulletbox", 0, 180, 240));
    EXPECT_EQ(find_text(d.h.display(), "곡괭이"), nullptr);
}

// Comparing whole sets catches a missing field as well as an extra one; the order of reporting is
// not checked. The numbered names run from rullet1 to rullet10, beside the plain rullet of the
// single view.
TEST(DrawFields, ReportedForTheDump) {
    DrawFixture d(DrawKind::Equipment);
    std::set<std::string> names;
    d.live_popup().visit_fields([&](std::string_view name, double) { names.emplace(name); });
    std::set<std::string> want{"ready", "ing", "rullet", "timelow", "chart", "rare"};
    for (int i = 1; i <= 10; ++i) want.insert("rullet" + std::to_string(i));
    EXPECT_EQ(names, want);
}

}  // namespace
