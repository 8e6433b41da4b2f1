// potatofarm_odds: writes docs/odds.md from the game's own tables, next to the frequencies
// measured by drawing with the game's own draw pop-up; with --check FILE it compares the
// tables part of FILE with the game's tables instead, for the test that keeps them the same.
//
//   potatofarm_odds [--draws N] [--seed S] > docs/odds.md
//   potatofarm_odds --check docs/odds.md
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/session.h"
#include "draws/roulette.h"
#include "engine/services.h"
#include "field/potato.h"
#include "state/game.h"
#include "state/number_text.h"

namespace {

using draws::Cell;
using draws::DrawKind;
using draws::Odds;

// Both markers are written by tables() and searched for by tables_part_of(), so changing either
// text makes an already written file fail --check until it is generated again.
constexpr const char* kTablesStart = "<!-- tables: made by potatofarm_odds from the game's tables -->";
constexpr const char* kTablesEnd = "<!-- end of tables -->";

struct DrawSide {
    DrawKind kind;
    const char* title;
    // The noun reward_text() puts before the tier number, as in "(tool, tier 3)".
    const char* tier_word;
};
// The order matters: measured_part() uses the position here as its index, and the seed of each
// table follows from it.
constexpr DrawSide kDraws[] = {
    {DrawKind::Equipment, "Equipment draw (장비뽑기)", "tool"},
    {DrawKind::Animal, "Animal draw (동물뽑기)", "animal"},
};

// The amount of a cell means different things: for a Tier cell it is the tier number and the label
// names the prize, for the other kinds it is the quantity paid.
std::string reward_text(const DrawSide& d, const Cell& c) {
    const std::string amount = state::whole_text(c.amount);
    switch (c.pay) {
        case draws::Pay::Tier: return std::string(c.label) + " (" + d.tier_word + ", tier " + amount + ")";
        case draws::Pay::Potato: return amount + " potatoes";
        case draws::Pay::Fiber: return amount + " fiber";
        case draws::Pay::Ruby: return amount + " rubies";
    }
    // Reached only by a pay kind without a case above; its reward column would then be blank.
    return "";
}

// Both ends are included, and a range of one value prints as a single number: 7 and 7 give "7", 1
// and 10 give "1–10".
std::string rolls_text(std::int64_t first, std::int64_t last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "–" + std::to_string(last);
}

// An Interval leaves out its lower end and includes its upper one, counted against rolls that
// start at 1, so lo 0 and hi 50 print as "1–50".
std::string rolls_text(draws::Interval i) {
    return rolls_text(i.lo + 1, i.hi);
}

// count in range as a percentage, exactly: the ranges are powers of ten.
std::string exact_percent(std::int64_t count, std::int64_t range) {
    // The scale grows tenfold until the division leaves no remainder, which keeps the arithmetic
    // in integers. For 5 in 10000, 500 and 5000 leave a remainder and 50000 does not, so scale is
    // 100 and decimals is 2. The range must not be zero.
    std::int64_t scale = 1;
    int decimals = 0;
    // Nine decimals is the limit for a range that never divides evenly; the digits after that are
    // cut, not rounded.
    while ((count * 100 * scale) % range != 0 && decimals < 9) {
        scale *= 10;
        ++decimals;
    }
    const std::int64_t scaled = count * 100 * scale / range;
    std::string whole = std::to_string(scaled / scale);
    if (decimals == 0) return whole + "%";
    std::string frac = std::to_string(scaled % scale);
    // The remainder loses its leading zeros when turned into text, so they are put back: 5 with
    // two decimals becomes "05", giving "0.05%" and not "0.5%". The remainder is below scale, so
    // it has at most that many digits.
    frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
    return whole + "." + frac + "%";
}

// Serves both the printed document and --check, which compares byte for byte, so any change of
// wording or spacing here requires docs/odds.md to be written again.
std::string tables() {
    std::ostringstream out;
    out << kTablesStart << "\n\n";
    for (const DrawSide& d : kDraws) {
        out << "## " << d.title << "\n\n"
            << "| cell | reward | single: rolls | single: chance | ten-fold: rolls | ten-fold: chance |\n"
            << "|---:|---|---:|---:|---:|---:|\n";
        for (int n = 1; n <= draws::kCells; ++n) {
            const Cell& c = draws::cell(d.kind, n);
            out << "| " << n << " | " << reward_text(d, c) << (c.rare ? " ★" : "") << " | "
                << rolls_text(c.single) << " | " << draws::percent_text(c.single) << "% | "
                << rolls_text(c.ten_fold) << " | " << draws::percent_text(c.ten_fold) << "% |\n";
        }
        out << "\n";
    }
    out << "## Item drops by floor\n\n"
        << "| tier | tool | animal | from floor | roll | tool drops on | tool chance | animal drops on | "
           "animal chance |\n"
        << "|---:|---|---|---:|---:|---:|---:|---:|---:|\n";
    // The tier doubles as a cell number in the label lookups, so the names are right only while
    // tier t is the prize of cell t in both draws. The roll ranges include both ends, hence the +
    // 1 when counting them: rolls 1 to 5 are 5 values.
    for (const field::DropRow& row : field::item_drops()) {
        out << "| " << row.tier << " | " << draws::cell(DrawKind::Equipment, row.tier).label << " | "
            << draws::cell(DrawKind::Animal, row.tier).label << " | " << state::whole_text(row.from) << " | "
            << rolls_text(1, row.range) << " | " << rolls_text(row.tool_lo, row.tool_hi) << " | "
            << exact_percent(row.tool_hi - row.tool_lo + 1, row.range) << " | "
            << rolls_text(row.ani_lo, row.ani_hi) << " | "
            << exact_percent(row.ani_hi - row.ani_lo + 1, row.range) << " |\n";
    }
    out << "\n" << kTablesEnd << "\n";
    return out.str();
}

// How often each cell came up in `results` results of one table, drawn through the game's own
// pop-up: a tap on its paying button, then frames until the spin has settled and paid.
struct Measured {
    // Indexed by cell number, which starts at 1, hence the extra slot; the report reads from slot
    // 1 on.
    std::array<std::int64_t, draws::kCells + 1> hits{};
    // Counts results, not taps, so a ten-fold draw adds 10. It is the divisor of the measured
    // shares.
    std::int64_t results = 0;
};

// Builds a whole game of its own from local objects, so several calls can run in parallel threads.
// The services are declared before the session and so outlive it.
Measured measure(DrawKind kind, Odds odds, std::int64_t results, std::uint64_t seed) {
    engine::SeededRandom random(seed);
    engine::FrameClock clock({2026, 1, 1, 0, 0, 0});
    engine::MemorySaveStore save;
    // Only the draw pop-up, in a game that is not started: no farm, no time check.
    app::Session session({random, clock, save}, std::cerr);
    state::Game& game = session.game();
    draws::open_draw(game, kind);
    auto* popup =
        game.first_of<draws::RoulettePopup>(kind == DrawKind::Animal ? "o_rulletpop2" : "o_rulletpop");
    const int per_draw = odds == Odds::Single ? 1 : 10;
    const auto box = popup->paying_box(odds);
    const auto tap = engine::InputEvent::release((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    Measured m;
    // The count goes up by per_draw, so a ten-fold total that is not a multiple of 10 would run
    // past the target; the caller passes 10 times the number of draws.
    while (m.results < results) {
        // Refilled before each tap so that the price of the draws cannot use up the rubies.
        game.st.ruby = 1e9;
        session.frame({tap});
        // Without this stop, a tap that starts nothing would count the previous result again. The
        // worker threads have no handler, so the throw ends the program.
        if (popup->ing != 1) throw std::runtime_error("the paying button did not start a draw");
        while (popup->ing == 1) session.frame();
        if (odds == Odds::Single) {
            ++m.hits[static_cast<int>(popup->rullet)];
        } else {
            // Each of the ten results is a hit of its own, matching the 10 added to m.results
            // below.
            for (double shown : popup->rullets) ++m.hits[static_cast<int>(shown)];
        }
        m.results += per_draw;
        session.take_sounds();
    }
    return m;
}

std::string measured_part(std::int64_t draws_each, std::uint64_t seed) {
    // Four tables, four games, side by side.
    Measured results[2][2];
    std::vector<std::thread> threads;
    for (int d = 0; d < 2; ++d) {
        for (int o = 0; o < 2; ++o) {
            // d and o are copied because the loops change them while the threads run; the rest may
            // be taken by reference because the threads are joined before this function returns.
            threads.emplace_back([&, d, o] {
                // Seeds depend on the table and not on thread timing: with seed 1, equipment gets
                // 1 and 2, animal 3 and 4, single before ten-fold.
                results[d][o] = measure(kDraws[d].kind, o == 0 ? Odds::Single : Odds::TenFold,
                                        o == 0 ? draws_each : 10 * draws_each, seed + 2 * d + o);
            });
        }
    }
    // The results may be read only after this point.
    for (auto& t : threads) t.join();

    std::ostringstream out;
    out << "## Measured\n\n"
        << "Each table drawn with the game's own draw pop-up: " << draws_each << " single draws, and "
        << draws_each << " ten-fold draws (" << 10 * draws_each << " results), each table from its own seed ("
        << seed << " to " << seed + 3 << "). The measured share sits next to the table's chance.\n\n";
    for (int d = 0; d < 2; ++d) {
        out << "### " << kDraws[d].title << "\n\n"
            << "| cell | reward | single: chance | single: measured | ten-fold: chance | ten-fold: measured "
               "|\n"
            << "|---:|---|---:|---:|---:|---:|\n";
        for (int n = 1; n <= draws::kCells; ++n) {
            const Cell& c = draws::cell(kDraws[d].kind, n);
            // The divisor is not zero, since --draws must be positive and measure() then makes at
            // least one draw. 250 hits in 100000 results print as "0.250%".
            auto share = [&](const Measured& m) {
                std::ostringstream s;
                s.setf(std::ios::fixed);
                s.precision(3);
                s << 100.0 * static_cast<double>(m.hits[n]) / static_cast<double>(m.results) << "%";
                return s.str();
            };
            out << "| " << n << " | " << reward_text(kDraws[d], c) << " | " << draws::percent_text(c.single)
                << "% | " << share(results[d][0]) << " | " << draws::percent_text(c.ten_fold) << "% | "
                << share(results[d][1]) << " |\n";
        }
        out << "\n";
    }
    return out.str();
}

// This text stands outside the markers, so --check does not compare it. Its numbers, such as the
// prices and the 10000 rolls, are typed by hand and have to be edited here when the game changes.
std::string introduction() {
    return "# The odds\n\n"
           "What the two draws and the item drops pay, as the game's own tables have them. The part "
           "between the two markers below is written by `potatofarm_odds` from those tables, and a test "
           "fails when it and the game differ; after a change to the tables, run "
           "`build/release/potatofarm_odds > docs/odds.md`.\n\n"
           "A draw rolls a whole number from 1 to 10000, each as likely; a cell takes the rolls in its "
           "range. One draw (\"1회\") costs 100 rubies and takes the single table; ten at once (\"10회\") "
           "cost 1000 rubies and take the ten-fold table for each of the ten, which doubles the ruby "
           "prizes at the cost of tiers 1 and 2. ★ marks the results with the rarer sound. The odds "
           "chart in the game shows the single table for both.\n\n"
           "Every clear of a floor at least a row's first floor rolls that row, each row on its own, "
           "in this order: a roll from 1 to the row's range drops the row's tool on the tool's rolls and "
           "its animal on the animal's. The \"i\" pop-up lists these first floors.\n\n";
}

// The lines from the start marker to the end marker, both included.
std::string tables_part_of(const std::string& text) {
    auto start = text.find(kTablesStart);
    auto end = text.find(kTablesEnd);
    if (start == std::string::npos || end == std::string::npos || end < start) return "";
    // The newline is added to match the one tables() ends with, whether or not the file has one
    // after its marker.
    return text.substr(start, end - start + std::string(kTablesEnd).size()) + "\n";
}

int check(const std::string& file) {
    // Binary mode keeps line endings as they are, so a carriage return in the file counts as a
    // difference.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "potatofarm_odds: cannot read " << file << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string published = tables_part_of(text.str());
    const std::string game = tables();
    // This comparison alone decides the outcome; the loop below only finds the first differing
    // line for the message.
    if (published == game) return 0;
    std::istringstream a(published), b(game);
    std::string pa, gb;
    for (int line = 1;; ++line) {
        bool more_a = static_cast<bool>(std::getline(a, pa));
        bool more_b = static_cast<bool>(std::getline(b, gb));
        if (!more_a && !more_b) break;
        if (!more_a || !more_b || pa != gb) {
            std::cerr << "potatofarm_odds: " << file << ": the published tables differ from the game's at "
                      << "line " << line << " of the tables: '" << (more_a ? pa : "(missing)")
                      << "', the game has '" << (more_b ? gb : "(nothing)")
                      << "'; run potatofarm_odds > docs/odds.md\n";
            break;
        }
    }
    return 1;
}

}  // namespace

// Exit codes: 0 for success, help or matching tables, 1 for a difference, an unreadable file or
// failed output, 2 for a bad command line.
int main(int argc, char** argv) {
    CLI::App cli("potatofarm_odds: the odds of the draws and the item drops, as docs/odds.md",
                 "potatofarm_odds");
    std::int64_t draws_each = 100000;
    std::uint64_t seed = 1;
    std::string check_file;
    cli.add_option("--draws", draws_each, "draws of each table to measure (default 100000)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "seed of the first table's game (default 1)");
    cli.add_option("--check", check_file,
                   "compare the tables part of FILE with the game's; exit 1 if they differ")
        ->option_text("FILE");
    // CallForHelp derives from ParseError in CLI11, so its handler has to come first, or --help
    // would end as an error with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "potatofarm_odds: " << e.what() << "\n";
        return 2;
    }
    if (!check_file.empty()) return check(check_file);
    std::cout << introduction() << tables() << "\n" << measured_part(draws_each, seed);
    // A write error leaves the stream in a failed state, which becomes exit code 1.
    return std::cout ? 0 : 1;
}
