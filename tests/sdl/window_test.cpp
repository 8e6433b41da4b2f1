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

#include "sdl/code_card.h"
#include "sdl/events.h"
#include "sdl/frame_log.h"
#include "sdl/front_end.h"
#include "sdl/screenshots.h"

namespace {

namespace fs = std::filesystem;

// Gives the running test a path of its own, built from the process id and the test's name, so
// parallel runs do not share files. Whatever an earlier run left there is deleted, but the folder
// itself is not created: a caller that needs it must make it. current_test_info() is null outside
// a test, so call this only from a test body.
fs::path temp_folder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    fs::path p =
        fs::temp_directory_path() / ("potatofarm_window_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(p);
    return p;
}

// Builds a key press as SDL would deliver it. The rest of the event is zeroed first, so no check
// depends on leftover bytes in the union.
SDL_Event key(SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST(WindowKeys, FullscreenScreenshotRecordingCodeAndMuteAreTheWindowsOwn) {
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
        {"T", key(SDLK_t), WindowCommand::ShowCode},
        {"Ctrl+T", key(SDLK_t, KMOD_LCTRL), std::nullopt},
        {"M", key(SDLK_m), WindowCommand::ToggleMute},
        {"Shift+M", key(SDLK_m, KMOD_LSHIFT), WindowCommand::ToggleMute},
        {"Ctrl+M", key(SDLK_m, KMOD_LCTRL), std::nullopt},
        {"M held down", key(SDLK_m, KMOD_NONE, true), std::nullopt},
        {"Backspace is the game's", key(SDLK_BACKSPACE), std::nullopt},
        {"F1", key(SDLK_F1), WindowCommand::ShowKeys},
        {"? as its own key", key(SDLK_QUESTION), WindowCommand::ShowKeys},
        {"? as Shift+/", key(SDLK_SLASH, KMOD_RSHIFT), WindowCommand::ShowKeys},
        {"/ alone", key(SDLK_SLASH), std::nullopt},
    };
    // Comparing against the optional covers both directions: a row with nullopt fails if any
    // command comes back, so Ctrl+T must give nothing rather than merely not ShowCode.
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::window_command(c.event), c.want) << c.what;
        // And none of the window's keys reaches the game.
        if (c.want) {
            // Checked only for keys the window claims; rows with nullopt say nothing about what
            // translate makes of them.
            EXPECT_FALSE(sdl::translate(c.event)) << c.what;
        }
    }
}

TEST(WindowKeys, WatchingAReplayHasKeysOfItsOwn) {
    using sdl::WatchCommand;
    // Closing the window is not a key press, so key() cannot build this event.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<WatchCommand> want;
    } cases[] = {
        {"space", key(SDLK_SPACE), WatchCommand::Pause},
        {"space held", key(SDLK_SPACE, KMOD_NONE, true), std::nullopt},
        {"Right", key(SDLK_RIGHT), WatchCommand::Step},
        {"Right held steps on", key(SDLK_RIGHT, KMOD_NONE, true), WatchCommand::Step},
        {"+", key(SDLK_PLUS), WatchCommand::Faster},
        {"= (+ without Shift)", key(SDLK_EQUALS), WatchCommand::Faster},
        {"keypad -", key(SDLK_KP_MINUS), WatchCommand::Slower},
        {"Backspace", key(SDLK_BACKSPACE), WatchCommand::End},
        {"closing the window", quit, WatchCommand::End},
        {"F12 stays the window's", key(SDLK_F12), std::nullopt},
    };
    // Repeats are judged per key: a held space gives nothing, so it cannot flip the pause over and
    // over, while a held Right gives Step for every repeat.
    for (const Case& c : cases) EXPECT_EQ(sdl::watch_command(c.event), c.want) << c.what;
}

// The card T shows: the code's letters in full, under a QR code when there is a page to link to.
TEST(CodeCard, TheCodeInFullUnderItsQrCode) {
    // Eleven groups of five letters joined by hyphens, the form the card's text is put back into
    // below.
    const std::string code = "053T1-VRBM3-QGQY4-Q0708-H2HDJ-J0WZZ-5H0VG-05G73-06WEP-D7R4E-PDR0D";
    for (const bool linked : {true, false}) {
        const auto card =
            sdl::code_card(code, linked ? std::optional<std::string>("https://farm.example/") : std::nullopt);
        std::string letters;
        // Both start at the far end, so the first text and the first module replace them.
        double first_text = 1e9, lowest_rect = 0;
        int rects = 0;
        // Coordinates must stay inside a 360 by 640 area, with y growing downwards.
        for (const engine::DrawCommand& c : card) {
            EXPECT_GE(c.x, 0);
            EXPECT_LE(c.x2, 360);
            EXPECT_LE(c.y2, 640);
            if (c.kind == engine::DrawCommand::Kind::Rect) {
                ++rects;
                // The first rectangle is the card's paper, which lies behind everything, so
                // counting it would make the check of QR code against text meaningless.
                if (rects > 1) lowest_rect = std::max(lowest_rect, c.y2);
            } else if (c.name.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ-") == std::string::npos) {
                // A text made only of code letters and hyphens is taken as a piece of the code; a
                // caption with a space or a lowercase letter is passed over. Pieces are joined
                // with a hyphen in drawing order, so the card must break its lines between groups,
                // leave out the hyphen at the break and draw them from first to last.
                letters += (letters.empty() ? "" : "-") + c.name;
                first_text = std::min(first_text, c.y);
            }
        }
        EXPECT_EQ(letters, code) << "linked " << linked;
        if (linked) {
            EXPECT_GT(rects, 50) << "the QR code's modules";
            // The lowest module must end more than 10 units above the top line of letters.
            EXPECT_LT(lowest_rect + 10, first_text) << "the code is written below the QR code";
        } else {
            EXPECT_EQ(rects, 1) << "the card's paper alone";
        }
    }
    EXPECT_EQ(sdl::import_link("https://farm.example/", code), "https://farm.example/#import=" + code);
}

TEST(Screenshots, NamedByLocalDateAndTimeAndNeverOverwritten) {
    std::tm when{};
    // tm counts years from 1900 and months from 0, so 126 and 0 must come out as 2026 and 01.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    EXPECT_EQ(sdl::screenshot_name(when), "potatofarm-20260102-030405.png");

    const fs::path dir = temp_folder() / "screenshots";  // made on the first picture
    // Read once and used for both pictures, which forces the name clash even if the clock moves on
    // between them.
    const std::time_t now = std::time(nullptr);
    {
        sdl::ScreenshotWriter writer(dir);
        for (int i = 0; i < 2; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(s, nullptr);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
            // The surface is handed over here and not freed by the test.
            writer.save(s, now);
        }
    }  // waits for both
    std::tm local{};
    localtime_r(&now, &local);
    // The writer was given a plain time_t, so the expected name comes from the same moment
    // converted to local time.
    const std::string first = sdl::screenshot_name(local);
    const fs::path a = dir / first;
    // Cuts the four characters of ".png" and puts the number before the extension:
    // "potatofarm-20260102-030405.png" becomes "potatofarm-20260102-030405-2.png".
    const fs::path b = dir / (first.substr(0, first.size() - 4) + "-2.png");
    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(fs::exists(b)) << "a second picture in the same second gets a name of its own";
    // Loading the file shows it is a complete picture of the right size, not just a name on disk.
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
    // The first frame sets time zero. Frame 3 then reads 5050 - 5000 = 50 ms since the start and
    // 5050 - 5016 = 34 ms since frame 2.
    log.frame(5000);
    // Marks the frame logged just before it, so it has to follow its frame() call; frame 2 gets
    // none and ends in 0.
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
    // write() does not create missing folders: it returns false and puts the reason in error.
    EXPECT_FALSE(log.write(dir / "no such folder" / "frames.txt", error));
    EXPECT_NE(error, "");
    fs::remove_all(dir);
}

}  // namespace
