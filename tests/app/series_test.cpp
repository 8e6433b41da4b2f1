// The runner's --autoplay and --series: refusals before the first frame, the CSV's shape, and
// one game for a seed.
#include <gtest/gtest.h>

#include <sstream>

#include "app/series.h"
#include "harness.h"
#include "run_program.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(Series, BadAutoplayAndSeriesOptionsAreRefusedBeforeAnyFrame) {
    TempFolder dir;
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string message;
    } cases[] = {
        {{"--autoplay", "greedy"}, 2, "--autoplay takes idle, frugal, eager, not 'greedy'"},
        {{"--series", dir / "s.csv", "--series-every", "0"}, 2, "--series-every takes a whole number"},
        {{"--series", dir / "s.csv", "--series-every", "-5"}, 2, "--series-every takes a whole number"},
        {{"--series", dir / "s.csv", "--series-every", "1e3"}, 2, "--series-every takes a whole number"},
        {{"--series-every", "60"}, 2, "--series-every needs --series FILE"},
        {{"--series", dir / "no/such/folder/s.csv"}, 1, "cannot write the series file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--frames", "600", "--save-dir", dir / "save"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = run_program(args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "save" / "save.ini")) << c.message;
    }
    auto r = run_program({"--autoplay", "eager"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("--autoplay works only with --headless"), std::string::npos) << r.err;
}

TEST(Series, RowsEveryNFramesFromStartUpAndOneGameForASeed) {
    TempFolder dir;
    auto run = [&](const std::string& name, const std::string& seed) {
        auto r =
            run_program({"--headless", "--frames", "36000", "--seed", seed, "--save-dir", dir / name,
                         "--autoplay", "eager", "--series", dir / (name + ".csv"), "--series-every", "7200"});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return read_text(dir / (name + ".csv"));
    };
    const std::string a = run("a", "3");
    auto rows = lines_of(a);
    ASSERT_EQ(rows.size(), 1u + 6u);  // frames 0, 7200, ..., 36000
    EXPECT_EQ(rows[0],
              "frame,seconds,floor,top_floor,stage,potato,ruby,fiber,attack,attack_speed,yield,"
              "axe1,axe2,axe3,axe4,axe5,axe6,axe7,axe8,ani1,ani2,ani3,ani4,ani5,ani6,ani7,ani8,tower_floors");
    EXPECT_EQ(rows[1].substr(0, 13), "0,0,1,1,1,0,0");
    EXPECT_EQ(rows[6].substr(0, 10), "36000,600,");
    for (const auto& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 27) << row;
    // Ten minutes of eager play: the top floor rose, and the first day's tower runs cleared floors.
    auto column = [&](const std::string& row, int n) {
        std::istringstream in(row);
        std::string cell;
        for (int i = 0; i <= n; ++i) std::getline(in, cell, ',');
        return std::stod(cell);
    };
    EXPECT_GT(column(rows[6], 3), 1);
    EXPECT_GT(column(rows[6], 27), 0);
    EXPECT_EQ(run("b", "3"), a) << "the same seed plays the same game";
}

TEST(Series, AFrameWithScriptedInputGetsNoAutoplayerTap) {
    TempFolder dir;
    // In frame 1 the eager player would tap the tower tab; the script taps the info button.
    write_text(dir / "input.txt", "1 tap 20 20\n");
    auto r = run_program({"--headless", "--frames", "1", "--seed", "1", "--save-dir", dir / "s", "--autoplay",
                          "eager", "--input", dir / "input.txt", "--dump", "-"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto d = parse_dump(r.out);
    EXPECT_EQ(d["count.o_infopotato"], "1");
    EXPECT_EQ(d["o_system.menu4"], "0");
    // Without the script, the same frame is the player's.
    r = run_program({"--headless", "--frames", "1", "--seed", "1", "--save-dir", dir / "t", "--autoplay",
                     "eager", "--dump", "-"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(parse_dump(r.out)["o_system.menu4"], "1");
}

// tower_floors counts the floors cleared in every run so far: the run now up, and the runs
// already over, whose dragons are gone.
TEST(Series, TowerFloorsAddUpOverRuns) {
    Harness h;
    // Attack 5 in 1500 frames clears four floors a run (the tower's own tests work it out).
    h.save.set_text("[save]\ntowerattack=5\ntowertime=1500\n");
    h.start();
    std::ostringstream csv;
    app::SeriesWriter series(csv, 1);
    series.observe(h.game, h.frame());
    auto step = [&](auto act) {
        act();
        series.observe(h.game, h.frame());
    };
    auto last_tower_floors = [&] {
        const std::vector<std::string> rows = lines_of(csv.str());
        const std::string& row = rows.back();
        return row.substr(row.rfind(',') + 1);
    };
    auto one_run = [&] {
        step([&] { h.tap(255, 595); });  // the tower tab
        step([&] { h.tap(280, 530); });  // enter
        step([&] { h.tap(180, 590); });  // start
        for (int i = 0; i < 3000 && h.count("o_dragonreward") == 0; ++i) step([&] { h.frames(1); });
        ASSERT_EQ(h.count("o_dragonreward"), 1);
    };
    EXPECT_EQ(last_tower_floors(), "0");
    one_run();
    EXPECT_EQ(last_tower_floors(), "4") << "the run now up";
    step([&] { h.tap(230, 310); });  // leave with the reward
    step([&] { h.frames(60); });
    EXPECT_EQ(h.count("o_dragon"), 0);
    EXPECT_EQ(last_tower_floors(), "4") << "a run that is over still counts";
    one_run();
    EXPECT_EQ(last_tower_floors(), "8") << "both runs";
    step([&] { h.tap(230, 310); });
    EXPECT_EQ(last_tower_floors(), "8");
}

}  // namespace
