// The headless runner's time server setting, message boxes and pacing.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>

#include "../daily/loopback_server.h"
#include "run_program.h"

namespace {

// The date is captured by value because the script runs after this function has returned. The
// reply is a 400 on purpose: the game needs the Date header alone, and the tests below expect
// correcttime to become 1 from it.
LoopbackServer::Script reply_with(std::string date) {
    return [date](LoopbackServer& s, int c) {
        s.read_request(c);
        LoopbackServer::send_text(c, "HTTP/1.0 400 Bad Request\r\nDate: " + date + " GMT\r\n\r\n");
    };
}

// 03:00 UTC is the clock below in Korea time. Real time gives the loopback reply its 20 frames.
const std::vector<std::string> kTrustedRun = {
    "--headless", "--frames", "30", "--realtime", "--clock", "2026-12-22T12:00:10", "--dump", "-"};

// Ports 0 and 65536 sit just outside the usable range of 1 to 65535. The empty string is refused
// too, and is not taken to mean "no server".
TEST(TimeServerOption, BadValuesExitTwo) {
    for (const char* v : {"two words", "host:0", "host:65536", "", "bad\x01host", "host:port", "a/b"}) {
        auto r = run_program({"--headless", "--frames", "5", "--time-server", v});
        EXPECT_EQ(r.exit_code, 2) << v;
        EXPECT_NE(r.err.find("--time-server takes HOST or HOST:PORT"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x01'), std::string::npos) << "control characters are not echoed";
    }
    // Each of these options is given without --headless, which is enough for exit code 2.
    for (const char* opt : {"--realtime", "--hold-messages"}) {
        auto r = run_program({opt});
        EXPECT_EQ(r.exit_code, 2) << opt;
        EXPECT_NE(r.err.find("works only with --headless"), std::string::npos) << r.err;
    }
}

// The outcome is read from correcttime, which becomes 1 when a server's date was accepted. The
// reply says 03:00:00 UTC, or 12:00:00 in Korea, ten seconds from the run's clock.
TEST(TimeServerOption, FromTheCommandLineOrTheSettingsFileCommandLineFirst) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path() / "s");
    // Nothing listens on this port, so a run that wrongly preferred the settings file would get no
    // date and end with correcttime 0.
    const std::string closed = "127.0.0.1:" + std::to_string(LoopbackServer::closed_port());
    struct Case {
        const char* what;
        std::string settings;  // "" for no file; SERVER stands for the loopback server
        bool on_command_line;
        std::string correcttime;
    } cases[] = {
        {"settings file", "[settings]\ntime_server=SERVER\n", false, "1"},
        {"command line wins", "[settings]\ntime_server=" + closed + "\n", true, "1"},
        {"bad settings value: no server", "[settings]\ntime_server=not a host\n", false, "0"},
        {"no setting: a headless run asks no server", "", false, "0"},
    };
    // A fresh loopback server answers in each case, even where the program is never told its
    // address; there, 0 shows that it was not asked.
    for (const Case& c : cases) {
        LoopbackServer server(reply_with("Tue, 22 Dec 2026 03:00:00"));
        std::string settings = c.settings;
        if (auto at = settings.find("SERVER"); at != std::string::npos)
            settings.replace(at, 6, server.address());
        // The cases share one folder, so the previous settings file has to go first. Otherwise the
        // last case, which writes none, would run with the one before it.
        std::filesystem::remove(dir.path() / "s" / "settings.ini");
        if (!settings.empty()) write_text(dir.path() / "s" / "settings.ini", settings);
        // A copy, because the options added below must not pile up from case to case.
        auto args = kTrustedRun;
        args.insert(args.end(), {"--save-dir", dir / "s"});
        if (c.on_command_line) args.insert(args.end(), {"--time-server", server.address()});
        auto r = run_program(args);
        ASSERT_EQ(r.exit_code, 0) << c.what << ": " << r.err;
        EXPECT_EQ(parse_dump(r.out)["correcttime"], c.correcttime) << c.what;
        if (std::string(c.what).starts_with("bad")) {
            EXPECT_NE(r.err.find("time_server takes HOST or HOST:PORT"), std::string::npos) << r.err;
        }
    }
}

// No time server is given, and the time error box comes at frame 20. The script taps at frame 25,
// so the run of 30 frames shows what that tap reached.
TEST(MessageBoxes, LoggedAndAnsweredAtOnceUnlessHeld) {
    TempFolder dir;
    write_text(dir / "in.txt", "25 tap 20 20\n");
    for (bool hold : {false, true}) {
        std::vector<std::string> args = {
            "--headless", "--frames",         "30",     "--save-dir", dir / "s", "--input", dir / "in.txt",
            "--sounds",   dir / "sounds.txt", "--dump", "-"};
        if (hold) args.push_back("--hold-messages");
        auto r = run_program(args);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        std::string log = read_text(dir / "sounds.txt");
        EXPECT_NE(log.find("\n20 message time error\n"), std::string::npos) << log;
        // The search restarts one character past the first match, so it finds a second message of
        // any wording.
        EXPECT_EQ(log.find("message", log.find("message time error") + 1), std::string::npos) << "once";
        auto d = parse_dump(r.out);
        // The box is gone by frame 30 either way, but for different reasons: unheld, it was
        // answered at once; held, the tap at frame 25 closed it.
        EXPECT_EQ(d.count("count.o_message"), 0u) << "hold " << hold;
        // The tap at frame 25 opens the info pop-up, unless it went to close a held box.
        EXPECT_EQ(d["o_system.potatoinfo"], hold ? "0" : "1") << "hold " << hold;
    }
    // The same held run without a script: with no tap to close it, the box is still up at the last
    // frame.
    auto r = run_program(
        {"--headless", "--frames", "30", "--save-dir", dir / "s", "--hold-messages", "--dump", "-"});
    EXPECT_EQ(parse_dump(r.out)["count.o_message"], "1") << "held until a tap";
}

TEST(Headless, BackKeyEndsTheRunAtOnceWhileTheServerStalls) {
    // This server takes the request and never answers, so the program still has a question open
    // when the back key arrives.
    LoopbackServer stalled([](LoopbackServer& s, int c) { s.read_request(c); });
    TempFolder dir;
    write_text(dir / "in.txt", "30 back\n");
    auto r = run_program({"--headless", "--frames", "1000000", "--save-dir", dir / "s", "--input",
                          dir / "in.txt", "--time-server", stalled.address(), "--dump", "-"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The frame limit is a million, so stopping at 30 can come only from the key. A run that
    // waited for the reply would not end promptly.
    EXPECT_EQ(parse_dump(r.out)["frame"], "30");
    EXPECT_EQ(parse_dump(r.out)["correcttime"], "0");
}

TEST(Headless, RealtimeTakesASecondPerSixtyFrames) {
    TempFolder dir;
    auto started = std::chrono::steady_clock::now();
    auto r = run_program({"--headless", "--frames", "31", "--realtime", "--save-dir", dir / "s"});
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Between frames 1 and 31 lie 30 steps of 1/60 second, or 500 ms; the bound leaves 10 ms for
    // timer rounding. Only a lower bound is checked, since a busy machine may take longer.
    EXPECT_GE(took, std::chrono::milliseconds(490)) << "frame 31 starts half a second after frame 1";
}

}  // namespace
