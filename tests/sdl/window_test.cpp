// The window's own keys, its screenshots and its frame log, without a display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdl/events.h"
#include "sdl/frame_log.h"
#include "sdl/screenshots.h"

namespace {

namespace fs = std::filesystem;

fs::path temp_folder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    fs::path p =
        fs::temp_directory_path() / ("potatofarm_window_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(p);
    return p;
}

SDL_Event key(SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST(WindowKeys, FullscreenScreenshotRecordingAndMuteAreTheWindowsOwn) {
    using sdl::WindowCommand;
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<WindowCommand> want;
    } cases[] = {
        {"F11", key(SDLK_F11), WindowCommand::ToggleFullscreen},
        {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), WindowCommand::ToggleFullscreen},
        {"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_RALT), WindowCommand::ToggleFullscreen},
        {"Enter alone", key(SDLK_RETURN), std::nullopt},
        {"F12", key(SDLK_F12), WindowCommand::Screenshot},
        {"F9", key(SDLK_F9), WindowCommand::SaveRecording},
        {"M", key(SDLK_m), WindowCommand::ToggleMute},
        {"Shift+M", key(SDLK_m, KMOD_LSHIFT), WindowCommand::ToggleMute},
        {"Ctrl+M", key(SDLK_m, KMOD_LCTRL), std::nullopt},
        {"M held down", key(SDLK_m, KMOD_NONE, true), std::nullopt},
        {"Backspace is the game's", key(SDLK_BACKSPACE), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::window_command(c.event), c.want) << c.what;
        // And none of the window's keys reaches the game.
        if (c.want) {
            EXPECT_FALSE(sdl::translate(c.event)) << c.what;
        }
    }
}

TEST(Screenshots, NamedByLocalDateAndTimeAndNeverOverwritten) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    EXPECT_EQ(sdl::screenshot_name(when), "potatofarm-20260102-030405.png");

    const fs::path dir = temp_folder() / "screenshots";  // made on the first picture
    const std::time_t now = std::time(nullptr);
    {
        sdl::ScreenshotWriter writer(dir);
        for (int i = 0; i < 2; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(s, nullptr);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
            writer.save(s, now);
        }
    }  // waits for both
    std::tm local{};
    localtime_r(&now, &local);
    const std::string first = sdl::screenshot_name(local);
    const fs::path a = dir / first;
    const fs::path b = dir / (first.substr(0, first.size() - 4) + "-2.png");
    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(fs::exists(b)) << "a second picture in the same second gets a name of its own";
    SDL_Surface* back = IMG_Load(b.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 8);
    EXPECT_EQ(back->h, 4);
    SDL_FreeSurface(back);
    fs::remove_all(dir.parent_path());
}

TEST(FrameLog, OneLinePerFrameWithItsIntervalAndWhetherItWasShown) {
    const fs::path dir = temp_folder();
    fs::create_directories(dir);
    sdl::FrameLog log(1000);  // ticks are milliseconds
    log.frame(5000);
    log.shown();
    log.frame(5016);
    log.frame(5050);
    log.shown();
    std::string error;
    ASSERT_TRUE(log.write(dir / "frames.txt", error)) << error;
    std::ifstream in(dir / "frames.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"# frame ms delta_ms shown", "1 0.000 0.000 1",
                                               "2 16.000 16.000 0", "3 50.000 34.000 1"}));
    EXPECT_FALSE(log.write(dir / "no such folder" / "frames.txt", error));
    EXPECT_NE(error, "");
    fs::remove_all(dir);
}

}  // namespace
