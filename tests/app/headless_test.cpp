// The headless runner as players and bug reports use it: options, scripts, dumps, logs.
#include <gtest/gtest.h>

#include <map>

#include "app/input_script.h"
#include "run_program.h"

namespace {

// Every case must exit with 2, name its mistake on standard error and leave no file behind. The
// cases share one folder, so a file written by one would also fail those after it.
TEST(Headless, BadCommandLinesExitTwoBeforeAnyFrame) {
    TempFolder dir;
    write_text(dir / "input.txt", "# a comment\n\n10 tap 20 20\n12 jump\n");
    // An escape sequence and a NUL from the file reach the terminal as text, and do not cut
    // the message short.
    constexpr char kRaw[] = "7 tap \x1b[2J 1\0 after\n";
    // The length is passed because a plain C string would end at the embedded NUL; the - 1 drops
    // the literal's own terminator.
    write_text(dir / "raw.txt", std::string(kRaw, sizeof kRaw - 1));
    struct Case {
        std::vector<std::string> args;
        // Looked for anywhere in the error output, so a case gives just the part that tells its
        // mistake from the others.
        std::string message;
    } cases[] = {
        {{"--headless", "--frames", "10", "--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--frames", "5", "--frames", "6"}, "option --frames is given more than once"},
        {{"--headless", "--frames", "ten"}, "--frames takes a whole number"},
        {{"--headless", "--frames", "5", "--notation", "Scientific"},
         "--notation takes korean or scientific, not 'Scientific'"},
        {{"--headless"}, "--headless needs --frames"},
        {{"--headless", "--frames", "5", "--clock", "2026-13-01T00:00:00"}, "--clock takes"},
        {{"--headless", "--frames", "5", "--screenshot", "nofile"}, "--screenshot takes"},
        {{"--headless", "--frames", "5", "--screenshot", "0:" + dir / "shot.png"},
         "--screenshot takes a frame from 1 up"},
        {{"--headless", "--frames", "5", "--screenshot", "6:" + dir / "shot.png"},
         "is after the last frame (--frames 5)"},
        {{"--frames", "5"}, "works only with --headless"},
        {{"--headless", "--frames", "5", "--integer-scale"}, "--integer-scale works only in the window"},
        {{"--headless", "--frames", "5", "--frame-log", dir / "f.txt"},
         "--frame-log works only in the window"},
        {{"--headless", "--frames", "5", "--save-dir", dir / "save", "--input", dir / "input.txt"},
         "input line 4 does not parse: '12 jump'"},
        {{"--headless", "--frames", "5", "--input", dir / "raw.txt"},
         "input line 1 does not parse: '7 tap \\x1b[2J 1\\x00 after' (expected"},
        {{"--headless", "--frames", "5", "--input", dir / "missing.txt"}, "cannot read the input script"},
    };
    for (const Case& c : cases) {
        auto r = run_program(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // This bites for the case that names the save folder: its script must be parsed before the
        // game can write a save.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "save" / "save.ini")) << c.message;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png")) << c.message;
    }
}

TEST(Headless, VersionAndHelpNeedNoWindow) {
    auto v = run_program({"--version"});
    EXPECT_EQ(v.exit_code, 0);
    // Searching backwards from position 0 can match only at 0, so this is a starts-with test.
    EXPECT_EQ(v.out.rfind("potatofarm ", 0), 0u) << v.out;
    EXPECT_NE(v.out.find('('), std::string::npos) << "the revision, or that there is none: " << v.out;
    auto h = run_program({"--help"});
    EXPECT_EQ(h.exit_code, 0);
    // The spaces around M keep the letter from matching inside another word.
    for (const char* key :
         {"F11", "Alt+Enter", "F12", "Backspace", "  M ", "music_volume", "--integer-scale"}) {
        EXPECT_NE(h.out.find(key), std::string::npos) << key;
    }
}

TEST(Headless, SaveFolderThatCannotBeMadeExitsOne) {
    TempFolder dir;
    // A plain file stands where the parent folder should be, so making "below" fails for any user,
    // even one whom permissions would not stop.
    write_text(dir / "file", "x");
    auto r = run_program({"--headless", "--frames", "5", "--save-dir", dir / "file/below"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("cannot create the save folder"), std::string::npos) << r.err;
}

TEST(Headless, DumpAfterTheLastFrame) {
    TempFolder dir;
    auto r = run_program(
        {"--headless", "--frames", "1200", "--seed", "7", "--save-dir", dir / "s", "--dump", "-"});
    // Stops here on failure, since the checks below would only be reading an empty or partial
    // dump.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto d = parse_dump(r.out);
    EXPECT_EQ(d["frame"], "1200");
    // Ten throws at frames 60, 180, ... 1140; the tenth hit clears floor 1.
    EXPECT_EQ(d["f"], "2");
    EXPECT_EQ(d["ftop"], "2");
    // The dump shows the live state, so it is one potato ahead of the save file read at the end.
    EXPECT_EQ(d["potato"], "10");
    EXPECT_EQ(d["axe1get"], "1");
    EXPECT_EQ(d["popup"], "0");
    EXPECT_EQ(d["dragonhp"], "10");
    EXPECT_EQ(d["o_system.map"], "1");
    EXPECT_EQ(d["o_system.menu1"], "1");
    EXPECT_EQ(d["o_system.axepick3"], "0");
    // Throws are 120 frames apart: after 1140 comes 1260, which is 60 frames past the dump.
    EXPECT_EQ(d["o_system.alarm0"], "60") << "next throw at 1260";
    EXPECT_EQ(d["o_system.alarm5"], "1") << "the once-a-second save at 1201";
    EXPECT_EQ(d["o_potato.hplow"], "10");
    EXPECT_EQ(d["o_hal.qs"], "0");
    EXPECT_EQ(d["count.o_system"], "1");
    EXPECT_EQ(d["count.o_ani8"], "1");
    // Asks for the key itself, because an object with no instances is expected to have no count
    // line rather than a zero.
    EXPECT_EQ(d.count("count.o_axe1"), 0u);
    // The last once-a-second save came at frame 1141, before the tenth potato landed.
    EXPECT_NE(read_text(dir.path() / "s" / "save.ini").find("\npotato=9\n"), std::string::npos);
}

TEST(Headless, SameSeedSameGame) {
    TempFolder dir;
    write_text(dir / "in.txt", "100 tap 20 20\n101 tap 200 400\n900 tap 285 285\n");
    std::string dumps[2];
    for (auto& d : dumps) {
        // The second run must start without the first one's save, or it would continue that game
        // and the dumps would differ. The clock is fixed for the same reason: the seed alone does
        // not settle the date.
        std::filesystem::remove_all(dir.path() / "s");
        auto r = run_program({"--headless", "--frames", "3000", "--seed", "99", "--save-dir", dir / "s",
                              "--clock", "2026-03-15T10:00:00", "--input", dir / "in.txt", "--dump", "-"});
        ASSERT_EQ(r.exit_code, 0);
        d = r.out;
    }
    // Compares the whole text, so any dumped value that drifts between the runs fails the test.
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(Headless, BackKeyEndsTheRunAndSavesBothGroups) {
    TempFolder dir;
    write_text(dir / "in.txt", "30 back\n");
    auto r = run_program({"--headless", "--frames", "500", "--save-dir", dir / "s", "--input", dir / "in.txt",
                          "--dump", dir / "dump.txt", "--sounds", dir / "sounds.txt"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // 500 frames were asked for, yet the dump is still written, for frame 30, and the exit code is
    // 0: leaving by the back key counts as a normal end.
    EXPECT_EQ(parse_dump(read_text(dir / "dump.txt"))["frame"], "30");
    std::string save = read_text(dir.path() / "s" / "save.ini");
    // The leading newline ties each key to the start of a line; a bare "f=" could match the end of
    // a longer name.
    for (const char* key : {"\nf=", "\ndaytime=", "\ndayreward1=", "\ndayreward2=", "\ntowerenter="}) {
        EXPECT_NE(save.find(key), std::string::npos) << key;
    }
}

TEST(Headless, SoundLog) {
    TempFolder dir;
    auto r = run_program(
        {"--headless", "--frames", "70", "--save-dir", dir / "s", "--sounds", dir / "sounds.txt"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string log = read_text(dir / "sounds.txt");
    // Each line is frame, action, sound. The music starts at frame 0, before the first frame is
    // played, so these two lines must open the log.
    EXPECT_EQ(log.rfind("0 stop sd_bgm2\n0 loop sd_bgm1\n", 0), 0u) << log;
    // Three frames after the first throw at frame 60; a run of 70 is just long enough to include
    // it.
    EXPECT_NE(log.find("63 play sd_punch\n"), std::string::npos) << log;

    // "-" is standard output, as for the dump, and no file of that name is made.
    auto to_stdout = run_program({"--headless", "--frames", "70", "--save-dir", dir / "s2", "--sounds", "-"});
    ASSERT_EQ(to_stdout.exit_code, 0) << to_stdout.err;
    // The second run has its own new folder, s2, so both start from nothing and must log the same
    // sounds. Equality also shows that nothing else is printed to standard output.
    EXPECT_EQ(to_stdout.out, log);
    EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST(Headless, ScriptedTapsReachTheGame) {
    TempFolder dir;
    // The tap falls on the last frame of the run, so it must take effect within that same frame; a
    // delay of one frame would leave the dump unchanged.
    write_text(dir / "in.txt", "5 tap 20 20\n");
    auto r = run_program(
        {"--headless", "--frames", "5", "--save-dir", dir / "s", "--input", dir / "in.txt", "--dump", "-"});
    ASSERT_EQ(r.exit_code, 0);
    auto d = parse_dump(r.out);
    EXPECT_EQ(d["o_system.potatoinfo"], "1");
    EXPECT_EQ(d["count.o_infopotato"], "1");
}

// Lines of a script may come in any order: they are played by frame, and lines of the same
// frame in the order the file gives them. None is dropped.
TEST(InputScript, OutOfOrderLinesArePlayedByFrameNoneDropped) {
    // Two lines share frame 10 and two share frame 30, each pair split by other lines, so a sort
    // that does not keep equal frames in order can be caught.
    auto events = app::parse_input_script(
        "30 tap 1 1\n"
        "# a comment between\n"
        "10 tap 2 2\n"
        "30 back\n"
        "20 tap 3 3\n"
        "10 tap 4 4\n");
    // Five events from six lines, as the comment yields none. It must hold before the indexing
    // below.
    ASSERT_EQ(events.size(), 5u);
    std::vector<std::int64_t> frames;
    for (const auto& e : events) frames.push_back(e.frame);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{10, 10, 20, 30, 30}));
    EXPECT_EQ(events[0].event.x, 2) << "same frame: the file's order";
    EXPECT_EQ(events[1].event.x, 4);
    EXPECT_EQ(events[2].event.x, 3);
    // The tap at frame 30 stands before the back key in the file and must stay there, or the game
    // could end before the tap is played.
    EXPECT_EQ(events[3].event.x, 1);
    EXPECT_EQ(events[4].event.kind, engine::InputEvent::Kind::Key);
}

TEST(Headless, ScreenshotWithoutADisplay) {
    TempFolder dir;
    // Unlike --frames, --screenshot may be repeated. Frame 65 is the last one and still valid,
    // while a frame past the end is refused as a bad command line.
    auto r = run_program({"--headless", "--frames", "65", "--save-dir", dir / "s", "--screenshot",
                          "62:" + (dir / "shot.png"), "--screenshot", "65:" + (dir / "shot2.png")});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (const char* name : {"shot.png", "shot2.png"}) {
        std::string png = read_text(dir / name);
        // Fatal on purpose: substr(1, 3) throws on an empty string.
        ASSERT_GT(png.size(), 1000u) << name;
        // A PNG file opens with a non-text byte, and the three letters follow it.
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }
}

// A game that ends (here on the back key) before a screenshot's frame says so and fails.
TEST(Headless, AScreenshotTheGameNeverReachedIsAFailure) {
    TempFolder dir;
    write_text(dir / "in.txt", "30 back\n");
    // Both screenshots lie within the 65 frames, so the command line is accepted; only the back
    // key at frame 30 puts frame 40 out of reach.
    auto r = run_program({"--headless", "--frames", "65", "--save-dir", dir / "s", "--input", dir / "in.txt",
                          "--screenshot", "20:" + (dir / "early.png"), "--screenshot",
                          "40:" + (dir / "late.png")});
    // 1 is a run that failed, as opposed to 2 for a command line that was refused.
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(
        r.err.find("the screenshot " + (dir / "late.png") + " was not written: the game ended at frame 30"),
        std::string::npos)
        << r.err;
    // The screenshot taken before the end is kept even though the run as a whole fails.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "early.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "late.png"));
}

}  // namespace
