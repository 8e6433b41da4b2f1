// settings.ini's [settings]: what is read, what is passed over, and how it is written back.
#include "app/settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "native/file_system.h"
#include "run_program.h"
#include "state/ini.h"

namespace {

native::SaveFolder folder_in(const TempFolder& dir) {
    return native::SaveFolder(dir.path(), native::real_file_system(),
                              [] { return engine::LocalTime{2026, 1, 2, 3, 4, 5}; });
}

TEST(Settings, AMissingFileGivesTheDefaults) {
    TempFolder dir;
    std::ostringstream err;
    EXPECT_EQ(app::read_settings(dir.path() / "settings.ini", err), app::Settings{});
    EXPECT_EQ(err.str(), "");
}

TEST(Settings, BadValuesAreReportedAndPassedOverOneByOne) {
    TempFolder dir;
    write_text(dir / "settings.ini",
               "[settings]\n"
               "time_server=example.org\n"
               "music_volume=40\n"
               "effects_volume=101\n"  // out of range
               "mute=yes\n"            // not 0 or 1
               "window_width=500\n"
               "window_height=12.5\n"  // not whole
               "window_x=-20\n"
               "window_y=junk\n"  // not a number
               "fullscreen=1\n");
    std::ostringstream err;
    const app::Settings s = app::read_settings(dir.path() / "settings.ini", err);
    EXPECT_EQ(s.music_volume, 40);
    EXPECT_EQ(s.effects_volume, 100) << "default kept";
    EXPECT_FALSE(s.mute);
    EXPECT_EQ(s.window_width, 500);
    EXPECT_EQ(s.window_height, std::nullopt);
    EXPECT_EQ(s.window_x, -20);
    EXPECT_EQ(s.window_y, std::nullopt);
    EXPECT_TRUE(s.fullscreen);
    const std::string text = err.str();
    for (const char* line :
         {"effects_volume takes a whole number from 0 to 100, not '101'", "mute takes 0 or 1",
          "window_height takes a whole number of pixels", "window_y takes", "not 'junk'"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "one line per bad value";
}

TEST(Settings, WebAddressIsAPlainPageAddress) {
    TempFolder dir;
    struct Case {
        const char* value;
        bool taken;
    } cases[] = {
        {"https://farm.example/play/", true},
        {"http://192.168.0.5:8080/", true},
        {"farm.example", false},                    // no scheme
        {"https://farm.example/#import=x", false},  // the code goes after '#'
        {"https://farm example/", false},
    };
    for (const Case& c : cases) {
        write_text(dir / "settings.ini", std::string("[settings]\nweb_address=") + c.value + "\n");
        std::ostringstream err;
        const app::Settings s = app::read_settings(dir.path() / "settings.ini", err);
        EXPECT_EQ(s.web_address.has_value(), c.taken) << c.value;
        EXPECT_EQ(err.str().find("web_address takes an http:// or https:// address") != std::string::npos,
                  !c.taken)
            << err.str();
    }
}

TEST(Settings, WritingKeepsEverythingElseAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const auto file = dir.path() / "settings.ini";
    write_text(file.string(), "[settings]\ntime_server=example.org:8080\nmute=1\n[other]\nkept=yes\n");
    app::Settings s;
    s.music_volume = 30;
    s.mute = false;
    s.window_width = 720;
    s.window_height = 1280;
    s.window_x = 10;
    s.fullscreen = true;
    std::string error;
    auto folder = folder_in(dir);
    ASSERT_TRUE(app::write_settings(folder, s, error)) << error;
    const auto doc = state::IniDocument::parse(read_text(file));
    EXPECT_EQ(doc.get("settings", "time_server"), "example.org:8080");
    EXPECT_EQ(doc.get("other", "kept"), "yes");
    EXPECT_EQ(doc.get("settings", "window_y"), std::nullopt) << "no position is written as none";
    std::ostringstream err;
    app::Settings back = app::read_settings(file, err);
    EXPECT_EQ(back, s);
    EXPECT_EQ(err.str(), "");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "settings.ini" || name.find("lock") != std::string::npos)
            << "left behind: " << name;
    }
}

TEST(Settings, AFileThatCannotBeReadIsNeverOverwritten) {
    TempFolder dir;
    const auto file = dir.path() / "settings.ini";
    std::filesystem::create_directory(file);  // there, but no file to read
    std::ostringstream err;
    EXPECT_EQ(app::read_settings(file, err), app::Settings{});
    EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
    std::string error;
    auto folder = folder_in(dir);
    EXPECT_FALSE(app::write_settings(folder, app::Settings{}, error));
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
