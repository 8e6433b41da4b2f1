// Every text stays inside its box, plate or bar, and clear of its neighbours, however large the
// amounts of a long game grow: checked on the display list of every screen and pop-up, by the
// widths the font draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bonus/bonus_box.h"
#include "daily/day_reward.h"
#include "daily/message_box.h"
#include "daily/save_notice.h"
#include "draws/roulette.h"
#include "engine/sprites.h"
#include "engine/text_metrics.h"
#include "farm/fiber_shop.h"
#include "farm/touch_targets.h"
#include "field/info_popup.h"
#include "field/potato.h"
#include "harness.h"
#include "state/game_settings.h"
#include "state/game_state.h"
#include "tower/dragon.h"
#include "tower/dragon_reward.h"

namespace {

using engine::DrawCommand;

// Edges in screen pixels. A point on the edge counts as held, so a text anchored exactly on its
// plate's border still belongs to it. Areas that merely touch don't overlap: a text ending at x =
// 100 is clear of an icon starting at 100.
struct Area {
    double l, t, r, b;
    bool holds(double x, double y) const { return x >= l && x <= r && y >= t && y <= b; }
    bool overlaps(const Area& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

// Widens only the left and right limits. The overlap test takes no slack.
constexpr double kSlack = 0.01;  // rounding of the sums
// A text squeezed below this part of the font's size stops being read as a number.
constexpr double kSmallestScale = 0.7;

// The box the text covers once drawn: c.y is its vertical middle, and c.x is its left edge, centre
// or right edge by alignment. A right-aligned text 40 wide at scale 0.7 and x = 170 covers 142 to
// 170.
Area text_area(const DrawCommand& c) {
    const double w = engine::text_width(c.name) * c.scale, h = engine::text_height(c.name) * c.scale;
    const double l = c.align == engine::Align::Left     ? c.x
                     : c.align == engine::Align::Centre ? c.x - w / 2
                                                        : c.x - w;
    return {l, c.y - h / 2, l + w, c.y + h / 2};
}

// A sprite is placed by its origin, so its corner is the position less the origin. The size is the
// manifest's own and ignores c.scale.
Area sprite_area(const DrawCommand& c) {
    const engine::SpriteInfo* info = engine::SpriteManifest::builtin().find(c.name);
    // A name the manifest lacks gets an area of no size at (0, 0), which covers nothing elsewhere
    // on the screen.
    if (!info) return {0, 0, 0, 0};
    const double l = c.x - info->origin_x, t = c.y - info->origin_y;
    return {l, t, l + info->width, t + info->height};
}

// Backgrounds a text is written on. A text must stay within the sides of its own plate and touch
// none of the others.
bool is_plate(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Bar) return true;
    return c.kind == DrawCommand::Kind::Sprite && (c.name == "s_topmenu" || c.name == "s_topmenu2" ||
                                                   c.name == "s_x2button" || c.name == "s_towerexit");
}
bool is_icon(const DrawCommand& c) {
    // The length test leaves out a sprite named just "icon"; something must come before the
    // ending.
    return c.kind == DrawCommand::Kind::Sprite && c.name.size() > 4 && c.name.ends_with("icon");
}
// Panels do two jobs in misfits(): they bound the texts standing in them, and they hide what was
// drawn before them. A new pop-up's background belongs in this list, or the texts under it are
// still checked as if visible.
bool is_panel(const DrawCommand& c) {
    static const std::vector<std::string> panels = {
        "s_qs",         "s_infopotato", "s_dragonreward", "s_dayreward", "s_adpanel",    "s_rulletpop",
        "s_rulletpop2", "s_sicshop",    "s_bottombox",    "s_towermenu", "s_towerimage", "s_chart"};
    // A rectangle over the whole 360 x 640 screen isn't a panel. If it were, it would hide every
    // command before it and those texts would go unchecked.
    if (c.kind == DrawCommand::Kind::Rect) return !(c.x == 0 && c.y == 0 && c.x2 == 360 && c.y2 == 640);
    return c.kind == DrawCommand::Kind::Sprite &&
           std::find(panels.begin(), panels.end(), c.name) != panels.end();
}
// Rectangles and bars may give their corners in either order, so min and max sort them. A text has
// to go through text_area() instead, since its extent comes from the font.
Area area_of(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Sprite) return sprite_area(c);
    return {std::min(c.x, c.x2), std::min(c.y, c.y2), std::max(c.x, c.x2), std::max(c.y, c.y2)};
}

// Every way a text of the list leaves its place; empty when all fit.
std::vector<std::string> misfits(const engine::DisplayList& list) {
    // The list is in drawing order, and every check leans on that: a later command lies over an
    // earlier one. One text can add several lines, so the result counts faults found, not texts.
    std::vector<std::string> out;
    auto say = [&out](const DrawCommand& t, const std::string& what) {
        out.push_back("\"" + t.name + "\" at (" + std::to_string(t.x) + ", " + std::to_string(t.y) +
                      ") scale " + std::to_string(t.scale) + ": " + what);
    };
    // What a pop-up drawn later covers is out of sight: a panel after it holds its middle.
    auto hidden = [&list](std::size_t i) {
        // Only the middle point decides. Something half covered by a later panel counts as hidden
        // if its middle is under the panel and as visible if it isn't.
        const Area a = list[i].kind == DrawCommand::Kind::Text ? text_area(list[i]) : area_of(list[i]);
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (is_panel(list[j]) && area_of(list[j]).holds((a.l + a.r) / 2, (a.t + a.b) / 2)) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawCommand& t = list[i];
        // Hidden texts are skipped because a pop-up may lie across them without harm.
        if (t.kind != DrawCommand::Kind::Text || t.name.empty() || hidden(i)) continue;
        const Area a = text_area(t);
        if (t.scale < kSmallestScale) say(t, "is drawn too small to read");
        // Only the left and right sides are checked, here and against the plate and panel below;
        // growing amounts make a text wider, not taller.
        if (a.l < -kSlack || a.r > 360 + kSlack) say(t, "leaves the screen");
        // The plate or bar it is written on, and the panel it stands in: the last drawn under it.
        const DrawCommand* plate = nullptr;
        const DrawCommand* panel = nullptr;
        // Later matches overwrite earlier ones, so each pointer ends on the topmost plate or panel
        // holding the text's anchor point. Both point into the list, which must not change
        // meanwhile.
        for (std::size_t j = 0; j < i; ++j) {
            const DrawCommand& c = list[j];
            if (hidden(j) || !area_of(c).holds(t.x, t.y)) continue;
            if (is_plate(c)) plate = &c;
            if (is_panel(c)) panel = &c;
        }
        if (plate) {
            const Area p = area_of(*plate);
            if (a.l < p.l - kSlack || a.r > p.r + kSlack) say(t, "passes its plate " + plate->name);
            // This goes over the whole list, as an icon may be drawn after the text. An icon
            // belongs to the plate when its own position lies on it.
            for (std::size_t j = 0; j < list.size(); ++j) {
                const DrawCommand& c = list[j];
                if (is_icon(c) && !hidden(j) && p.holds(c.x, c.y) && sprite_area(c).overlaps(a)) {
                    say(t, "covers the icon " + c.name);
                }
            }
        }
        if (panel) {
            const Area p = area_of(*panel);
            if (a.l < p.l - kSlack || a.r > p.r + kSlack) say(t, "passes its panel " + panel->name);
        }
        // Each pair of differing texts is met from both sides, so a collision is reported once for
        // each. The comparison of names also keeps a text from colliding with itself.
        for (std::size_t j = 0; j < list.size(); ++j) {
            const DrawCommand& c = list[j];
            if (&c == plate || hidden(j)) continue;
            // Plates and bars it is not written on, icons, other texts. The same words a pixel
            // aside are a rim drawn round them.
            const bool other_text = c.kind == DrawCommand::Kind::Text && c.name != t.name && !c.name.empty();
            if (!(is_plate(c) || is_icon(c) || other_text)) continue;
            const Area o = other_text ? text_area(c) : area_of(c);
            if (o.overlaps(a)) say(t, "runs into " + (c.name.empty() ? std::string("a bar") : c.name));
        }
    }
    return out;
}

// One screen or pop-up, set up on a started harness whose record already holds the amounts.
struct Screen {
    const char* name;
    std::function<void(Harness&)> show;
};

// The middle of the box is used because touch boxes are open intervals: a tap on the very edge
// would miss.
void tap_centre(Harness& h, engine::TouchBox b) {
    h.tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

// Each entry runs after one frame has passed with the extreme amounts, and the test adds another
// frame afterwards so that what the entry opened or changed is drawn.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"harvest tab, gathering on", [](Harness& h) { h.state().fiver = 1; }},
        {"harvest tab, at the caps", [](Harness& h) { h.state().attackspeedlv = h.state().secsic2lv = 41; }},
        {"equipment tab", [](Harness& h) { tap_centre(h, farm::tab_box(farm::kEquipmentTab)); }},
        {"animal tab", [](Harness& h) { tap_centre(h, farm::tab_box(farm::kAnimalTab)); }},
        {"tower tab", [](Harness& h) { tap_centre(h, farm::tab_box(farm::kTowerTab)); }},
        {"old man's offer", [](Harness& h) { h.tap(285, 270); }},
        {"potato info", [](Harness& h) { tap_centre(h, farm::info_button_box()); }},
        {"fiber exchange", [](Harness& h) { h.tap(110, 530); }},
        {"daily reward", [](Harness& h) { daily::open_daily_reward(h.game); }},
        {"bonus box",
         [](Harness& h) {
             // The box gets a frame of its own before the tap that opens it.
             h.game.create<bonus::BonusBox>(180, 420, -5, bonus::BoxKind::Potato);
             h.frames(1);
             h.tap(180, 420);
         }},
        {"equipment draw with its chart",
         [](Harness& h) {
             draws::open_draw(h.game, draws::DrawKind::Equipment);
             h.game.first_of<draws::RoulettePopup>("o_rulletpop")->chart = 1;
         }},
        {"animal draw with its chart",
         [](Harness& h) {
             draws::open_draw(h.game, draws::DrawKind::Animal);
             h.game.first_of<draws::RoulettePopup>("o_rulletpop2")->chart = 1;
         }},
        {"tower screen, a run under way",
         [](Harness& h) {
             // The dragon is fetched only after the tower has had a frame, and the pointer is used
             // unchecked, so it must exist by then.
             h.controller().enter_tower();
             h.frames(1);
             h.controller().towerstart = 1;
             h.controller().towertimelow = h.state().towertime;
             auto* dragon = h.game.first_of<tower::Dragon>("o_dragon");
             // The largest double on both sides gives a full bar and the greatest hit points that
             // can be written.
             dragon->hplow = dragon->hpmax = std::numeric_limits<double>::max();
             dragon->dragonf = h.state().f;
             dragon->rubyreward = h.state().ruby;
         }},
        {"tower reward",
         [](Harness& h) {
             h.controller().enter_tower();
             h.frames(1);
             h.game.first_of<tower::Dragon>("o_dragon")->rubyreward = h.state().ruby;
             h.game.create<tower::DragonReward>(tower::kRewardX, tower::kRewardY, tower::kRewardDepth);
         }},
    };
    return all;
}

// Late-game records: every currency, cost and stat at one size, the floors far up, and the
// potato with the most hit points a double holds; in each notation.
class TextsFitIn : public testing::TestWithParam<state::Notation> {};

TEST_P(TextsFitIn, EveryScreenAtExtremeAmounts) {
    // Five amounts, two floors and fourteen screens make 140 set-ups for each notation. Each gets
    // a new harness, so no pop-up or amount carries over into the next.
    const double amounts[] = {1e9, 1e13, 1e20, 1e53, 1e300};
    const double floors[] = {99999, 1e15};
    for (double amount : amounts) {
        for (double floor : floors) {
            for (const Screen& screen : screens()) {
                SCOPED_TRACE(std::string(screen.name) + ", amounts " + std::to_string(amount) + ", floor " +
                             std::to_string(floor));
                Harness h;
                h.start();
                h.session.change_settings({GetParam()});
                h.stop_throwing();
                state::GameState& s = h.state();
                // Costs are found by the "need" prefix of their key, so a new cost named that way
                // is covered without touching this test.
                for (const state::Key& k : state::keys()) {
                    if (k.name.starts_with("need")) k.field(s) = amount;
                }
                s.potato = s.ruby = s.sic2 = amount;
                s.potatoget = s.potatoattack = s.secsic2 = amount;
                s.towerattack = s.towercri = s.towerspeed = s.towertime = s.towerenter = amount;
                for (int t = 1; t <= state::kToolTiers; ++t) s.axeget[t] = amount;
                for (int t = 1; t <= state::kAnimalTiers; ++t) s.aniget[t] = amount;
                // Both floors are far above 100, the last floor on which the old man is hidden, so
                // his offer can be opened.
                s.f = s.ftop = floor;
                s.correcttime = s.dayreward1 = s.dayreward2 = 1;
                auto* potato = h.game.first_of<field::Potato>("o_potato");
                potato->hplow = potato->hpmax = std::numeric_limits<double>::max();
                // The amounts must be in place before this frame and before the screen is shown,
                // since an offer is computed when it is opened and then stays as it was.
                h.frames(1);
                screen.show(h);
                h.frames(1);
                const std::vector<std::string> bad = misfits(h.display());
                // The streamed part is evaluated only when the expectation fails, so front() is
                // never called on an empty list.
                EXPECT_TRUE(bad.empty()) << bad.size() << " texts do not fit, first " << bad.front();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Notations, TextsFitIn,
                         testing::Values(state::Notation::Korean, state::Notation::Scientific),
                         [](const testing::TestParamInfo<state::Notation>& p) {
                             // This word becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must differ between the
                             // notations.
                             return std::string(state::notation_word(p.param));
                         });

// The fixed texts: every draw result, the chart, and every message the game raises.
TEST(TextsFit, DrawResultsAndMessages) {
    for (auto kind : {draws::DrawKind::Equipment, draws::DrawKind::Animal}) {
        for (int n = 1; n <= draws::kCells; ++n) {
            SCOPED_TRACE("result " + std::to_string(n));
            Harness h;
            h.start();
            draws::open_draw(h.game, kind);
            auto* draw = h.game.first_of<draws::RoulettePopup>(
                kind == draws::DrawKind::Animal ? "o_rulletpop2" : "o_rulletpop");
            // The result is written straight into the pop-up, so each cell is reached in turn
            // without depending on chance.
            draw->ready = 1;
            draw->rullet = n;
            h.frames(1);
            const std::vector<std::string> bad = misfits(h.display());
            EXPECT_TRUE(bad.empty()) << bad.front();
        }
    }
    // Every save notice's line, "time error", and a line longer than any of them.
    std::vector<std::string> boxes{"time error",
                                   "저장하지 못했습니다, 저장 파일이 손상되었습니다, 백업에서 불러왔습니다"};
    // The loop stops at the first row with an empty word. It relies on save_notice_row() returning
    // such a row for the number after the last kind; without it the loop would not end.
    for (int i = 0; !daily::save_notice_row(static_cast<engine::SaveNotice::Kind>(i)).word.empty(); ++i) {
        const std::string_view line = daily::save_notice_row(static_cast<engine::SaveNotice::Kind>(i)).text;
        // A kind may have a word but no line to show. It is passed over without ending the loop.
        if (!line.empty()) boxes.emplace_back(line);
    }
    for (const std::string& text : boxes) {
        SCOPED_TRACE(text);
        Harness h;
        h.hold_messages = true;
        h.start();
        daily::show_message(h.game, text);
        h.frames(1);
        const std::vector<std::string> bad = misfits(h.display());
        EXPECT_TRUE(bad.empty()) << bad.front();
        // Written whole, over more lines where one would be too wide.
        bool written = false;
        for (const DrawCommand& c : h.display()) {
            std::string joined = c.name;
            // Turning breaks back into spaces lets a wrapped message equal its source. That holds
            // only if each break replaces a space and the whole message is one text command.
            std::replace(joined.begin(), joined.end(), '\n', ' ');
            written = written || (c.kind == DrawCommand::Kind::Text && joined == text);
        }
        EXPECT_TRUE(written);
    }
}

// The hit points are written in full while that fits the bar, by the display rule once not;
// in scientific notation, from 10^9 on whether or not it would fit.
TEST(TextsFit, HitPointsSwitchToTheDisplayRuleWhenTooWide) {
    using enum state::Notation;
    // Units cut digits off and don't round: 249510 is 24만 though it is nearly 25, and the largest
    // double reads 1.7e308. In scientific notation 999999999 still reads 99999만, being just under
    // 10^9. Rows that name no notation use Korean.
    struct Case {
        double low, most;
        const char* text;
        state::Notation notation = Korean;
    } cases[] = {
        {99999, 99999, "99999/99999"},
        {123456, 99999, "123456/99999"},  // 106 pixels: just fits
        {249510, 249510, "24만/24만"},
        {665686, 1487190, "66만/148만"},
        {23634192, 23634192, "2363만/2363만"},
        {5, 1e15, "5/1000조"},
        {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), "1.7e308/1.7e308"},
        {123456, 99999, "123456/99999", Scientific},
        {249510, 249510, "24만/24만", Scientific},
        {5, 1e9, "5/1.00e9", Scientific},
        {999999999, 1e15, "99999만/1.00e15", Scientific},
        {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), "1.79e308/1.79e308",
         Scientific},
    };
    for (const Case& c : cases) {
        Harness h;
        h.start();
        h.session.change_settings({c.notation});
        h.stop_throwing();
        auto* potato = h.game.first_of<field::Potato>("o_potato");
        // The current value may exceed the most, as in 123456/99999; that row is there for its
        // width.
        potato->hplow = c.low;
        potato->hpmax = c.most;
        h.frames(1);
        const DrawCommand* t = find_text(h.display(), c.text);
        // An assertion, not an expectation, because the next lines read through the pointer.
        ASSERT_NE(t, nullptr) << c.text;
        // The limit is 106 pixels, the 110 of the bar less 4, which is exactly the width of
        // 123456/99999. One pixel less and that row would switch to units.
        EXPECT_LE(engine::text_width(t->name) * t->scale, 110 - 4 + kSlack) << c.text;
        EXPECT_TRUE(misfits(h.display()).empty()) << c.text;
    }
}

}  // namespace
