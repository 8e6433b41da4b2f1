// A game killed at any moment while it saves leaves a complete save file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/services.h"
#include "run_program.h"
#include "state/game_state.h"
#include "state/ini.h"

namespace {

TEST(CrashSafety, KilledWhileSavingLeavesACompleteFile) {
    TempFolder dir;
    // A release on every frame: every frame saves, on top of the once-a-second save.
    std::string script;
    constexpr int kFrames = 200000;
    for (int f = 1; f <= kFrames; ++f) script += std::to_string(f) + " tap 200 200\n";
    write_text(dir / "in.txt", script);
    std::vector<std::string> args{"--headless", "--frames", std::to_string(kFrames), "--save-dir",
                                  dir / "s",    "--input",  dir / "in.txt"};
    // A first complete run of a few frames, so the file exists before the kills.
    ASSERT_EQ(run_program({"--headless", "--frames", "3", "--save-dir", dir / "s"}).exit_code, 0);

    engine::SeededRandom gen(12345);
    for (int round = 0; round < 25; ++round) {
        pid_t pid = start_program(args);
        // The last round lets the game well into play, even under a sanitiser.
        std::this_thread::sleep_for(std::chrono::microseconds(round == 24 ? 2000000 : gen.integer(5000, 150000)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        std::string text = read_text(dir.path() / "s" / "save.ini");
        auto doc = state::IniDocument::parse(text);
        for (const state::Key& k : state::keys()) {
            if (k.group != state::Group::Game && k.group != state::Group::Both) continue;
            auto v = doc.get("save", k.name);
            ASSERT_TRUE(v.has_value()) << "round " << round << ": key " << k.name << " missing in:\n" << text;
            ASSERT_TRUE(state::parse_number(*v).has_value())
                << "round " << round << ": " << k.name << "=" << *v;
        }
        ASSERT_EQ(text.back(), '\n') << "round " << round;
    }
    // The killed games got past start-up: each one backs up the save it starts from.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "s" / "backups"));
}

}  // namespace
