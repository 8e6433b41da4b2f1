// settings.ini's [settings]: what is read, what is passed over, and how it is written back.
#include "app/settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "native/file_system.h"
#include "run_program.h"
#include "state/ini.h"

namespace {

// A string literal with the NULs in it.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    // The array's length N counts the NUL that ends each literal, so N - 1 drops it and keeps
    // those inside. Building the string from a plain pointer would stop at the first NUL and cut
    // the binary and UTF-16 samples short.
    return std::string(text, N - 1);
}

// write_settings works through a SaveFolder, while read_settings takes the file's path, so the
// tests that write need this second view of the same temporary folder.
native::SaveFolder folder_in(const TempFolder& dir) {
    return native::SaveFolder(dir.path(), native::real_file_system());
}

// A first start has no settings.ini, and that is no error: the defaults come back and nothing is
// printed. A file that is there but cannot be read gives the same defaults with a message, as a
// later test checks.
TEST(Settings, AMissingFileGivesTheDefaults) {
    TempFolder dir;
    std::ostringstream err;
    EXPECT_EQ(app::read_settings(dir.path() / "settings.ini", err), app::Settings{});
    EXPECT_EQ(err.str(), "");
}

// Each value is judged alone, so a bad one costs only its own key and the good ones before and
// after it still count.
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
               "fullscreen=1\n"
               "number_notation=Korean\n"  // the words are lower case
               "[settings]\n"
               "time_server=감자\n");  // a second section of the same name, and no host
    std::ostringstream err;
    const app::Settings s = app::read_settings(dir.path() / "settings.ini", err);
    EXPECT_EQ(s.music_volume, 40);
    // A refused value is not pulled into range: 101 gives the default 100 because the key is
    // passed over, which is why the message is checked as well.
    EXPECT_EQ(s.effects_volume, 100) << "default kept";
    EXPECT_FALSE(s.mute);
    EXPECT_EQ(s.window_width, 500);
    // The window's keys have no default number. A refused height stays empty although the width
    // beside it was taken.
    EXPECT_EQ(s.window_height, std::nullopt);
    // Negative positions are valid, unlike negative volumes.
    EXPECT_EQ(s.window_x, -20);
    EXPECT_EQ(s.window_y, std::nullopt);
    EXPECT_TRUE(s.fullscreen);
    // Sections of the same name count as one, and the later value of a key is the one judged. Once
    // it is refused, the good example.org from the first section does not come back.
    EXPECT_EQ(s.time_server, std::nullopt);
    const std::string text = err.str();
    for (const char* line :
         {"effects_volume takes a whole number from 0 to 100, not '101'", "mute takes 0 or 1",
          "window_height takes a whole number of pixels", "window_y takes", "not 'junk'",
          "time_server takes HOST or HOST:PORT, not '감자'; passed over",
          "number_notation takes korean or scientific, not 'Korean'; passed over"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    // Seven fragments but six lines: "window_y takes" and "not 'junk'" belong to the same message.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << "one line per bad value";
}

// The notation the game draws: settings.ini's, unless the command line names one.
TEST(Settings, TheNotationIsTheFilesUnlessTheCommandLineSaysOtherwise) {
    using state::Notation;
    TempFolder dir;
    write_text(dir / "settings.ini", "[settings]\nnumber_notation=scientific\n");
    std::ostringstream err;
    const app::Settings s = app::read_settings(dir.path() / "settings.ini", err);
    EXPECT_EQ(s.game.notation, Notation::Scientific);
    // game_settings lays the command line's options over the file's settings. Options that name no
    // notation leave the file's choice standing.
    EXPECT_EQ(app::game_settings(app::Options{}, s).notation, Notation::Scientific);
    app::Options o;
    o.notation = Notation::Korean;
    EXPECT_EQ(app::game_settings(o, s).notation, Notation::Korean);
    // With neither the command line nor a file naming a notation, the result is Korean, so the
    // default comes from Settings itself.
    EXPECT_EQ(app::game_settings(app::Options{}, app::Settings{}).notation, Notation::Korean)
        << "the default";
    EXPECT_EQ(err.str(), "");
}

// A line the reader cannot take is told, once for all such lines, and the good lines around it
// are still read.
TEST(Settings, LinesThatAreNotSettingsAreToldOnce) {
    // The text is a std::string so that it can carry NULs. In the last sample the digit 1 is
    // written \x31, because \0 followed by a plain 1 would be read as the single octal escape \01.
    struct Case {
        const char* name;
        std::string text;
        const char* told;  // the one line on standard error
        int music_volume;  // what is read all the same
    } cases[] = {
        {"binary line", bytes("[settings]\nmusic_volume=40\nmu\0te=1\x01\neffects_volume=5\n"),
         "settings.ini: line 3 is not text (binary bytes, or not UTF-8); passed over", 40},
        {"not UTF-8", "[settings]\nmusic_volume=40\n\xC0\xAF\xFF=1\nwindow_x\xFE=1\n",
         "settings.ini: lines 3 and 4 are not text", 40},
        {"no equals sign, and a key before any section",
         "orphan=1\n[settings]\n# a comment\nmusic_volume 30\nmusic_volume=30\n",
         "settings.ini: lines 1 and 4 are not 'key=value' under a [section]; passed over", 30},
        {"UTF-16 with its byte-order mark", bytes("\xFF\xFE[\0s\0]\0\n\0"),
         "settings.ini: UTF-16 text, which is not read (save it as UTF-8); using the default settings", 100},
        {"UTF-16 without a mark", bytes("[\0s\0e\0t\0]\0\n\0m\0=\0\x31\0\n\0"),
         "settings.ini: lines 1, 2 and 3 are not text", 100},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        write_text(dir / "settings.ini", c.text);
        std::ostringstream err;
        const app::Settings s = app::read_settings(dir.path() / "settings.ini", err);
        EXPECT_EQ(s.music_volume, c.music_volume) << c.name;
        const std::string told = err.str();
        EXPECT_NE(told.find(c.told), std::string::npos) << c.name << "\n" << told;
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << c.name << "\n" << told;
    }
}

TEST(Settings, WebAddressIsAPlainPageAddress) {
    TempFolder dir;
    // An address needs a scheme and may carry a port, but a '#' part or a space gets it refused.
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
        // Checks both directions at once: the message must appear when the address is refused and
        // must be absent when it is taken.
        EXPECT_EQ(err.str().find("web_address takes an http:// or https:// address") != std::string::npos,
                  !c.taken)
            << err.str();
    }
}

TEST(Settings, WritingKeepsEverythingElseAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const auto file = dir.path() / "settings.ini";
    write_text(file.string(), "[settings]\ntime_server=example.org:8080\nmute=1\n[other]\nkept=yes\n");
    // window_y and time_server are left unset on purpose, to see what writing does with a value
    // that is empty. The two come out differently below.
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
    // The empty time_server in s does not erase the file's line: writing leaves that key as the
    // player put it.
    EXPECT_EQ(doc.get("settings", "time_server"), "example.org:8080");
    EXPECT_EQ(doc.get("other", "kept"), "yes");
    EXPECT_EQ(doc.get("settings", "window_y"), std::nullopt) << "no position is written as none";
    std::ostringstream err;
    app::Settings back = app::read_settings(file, err);
    // Reading back finds the server that stayed in the file, so s must be given it before the two
    // can be equal. The text "example.org:8080" splits into host and port.
    s.time_server = engine::ServerAddress{"example.org", 8080};
    EXPECT_EQ(back, s);
    EXPECT_EQ(err.str(), "");
    // A lock file may remain beside settings.ini. Any other name, such as a half-written copy,
    // fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "settings.ini" || name.find("lock") != std::string::npos)
            << "left behind: " << name;
    }
}

// Reading falls back to the defaults here, so a later write would replace the player's settings
// with those defaults. Refusing to write prevents that.
TEST(Settings, AFileThatCannotBeReadIsNeverOverwritten) {
    TempFolder dir;
    const auto file = dir.path() / "settings.ini";
    // A folder under the file's name makes reading fail without depending on file permissions,
    // which a privileged user would bypass.
    std::filesystem::create_directory(file);  // there, but no file to read
    std::ostringstream err;
    EXPECT_EQ(app::read_settings(file, err), app::Settings{});
    EXPECT_NE(err.str().find("cannot read " + file.string() + ": a folder"), std::string::npos) << err.str();
    std::string error;
    auto folder = folder_in(dir);
    EXPECT_FALSE(app::write_settings(folder, app::Settings{}, error));
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace

namespace {

// A player's own notes in the file stay where they were; the window's keys are changed where
// they stand and the missing ones are added at the end of the section.
TEST(Settings, RewritingKeepsCommentsAndTheOrderOfLines) {
    TempFolder dir;
    const auto file = dir.path() / "settings.ini";
    write_text(file,
               "; my settings\n"
               "[settings]\n"
               "# quieter at night\n"
               "music_volume = 20\n"
               "time_server=example.org\n"
               "window_width=400\n"
               "\n"
               "[other]\n"
               "kept=yes\n");
    app::Settings s;
    s.music_volume = 20;
    s.window_width = 500;
    s.window_height = 800;
    std::string error;
    auto folder = folder_in(dir);
    ASSERT_TRUE(app::write_settings(folder, s, error)) << error;
    // A key that is written takes the plain key=value form even when its value is unchanged, so
    // "music_volume = 20" loses its spaces. Added keys go before the blank line that closes the
    // section, not after it. window_x and window_y are empty in s and get no line.
    EXPECT_EQ(read_text(file),
              "; my settings\n"
              "[settings]\n"
              "# quieter at night\n"
              "music_volume=20\n"
              "time_server=example.org\n"
              "window_width=500\n"
              "effects_volume=100\n"
              "mute=0\n"
              "window_height=800\n"
              "fullscreen=0\n"
              "\n"
              "[other]\n"
              "kept=yes\n");
}

// A file written on Windows (as Notepad saves it: CR LF, often behind a byte order mark)
// keeps its line ends, in the lines kept, the lines changed and the lines added.
TEST(Settings, RewritingKeepsWindowsLineEnds) {
    // The expected text is compared byte for byte, so a single bare LF among the CR LF ends fails
    // the case.
    struct Case {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"keys changed and added in [settings]",
         "; mine\r\n[settings]\r\nmute=1\r\ntime_server=example.org\r\n\r\n[other]\r\nkept=yes\r\n",
         "; mine\r\n[settings]\r\nmute=0\r\ntime_server=example.org\r\nmusic_volume=40\r\n"
         "effects_volume=100\r\nfullscreen=0\r\n\r\n[other]\r\nkept=yes\r\n"},
        {"behind a byte order mark, the last line without an end",
         "\xEF\xBB\xBF[settings]\r\nmusic_volume=10",
         "\xEF\xBB\xBF[settings]\r\nmusic_volume=40\r\neffects_volume=100\r\nmute=0\r\nfullscreen=0\r\n"},
        {"no [settings] yet: the section added", "[other]\r\nkept=yes\r\n",
         "[other]\r\nkept=yes\r\n\r\n[settings]\r\nmusic_volume=40\r\neffects_volume=100\r\nmute=0\r\n"
         "fullscreen=0\r\n"},
    };
    // Only the volume differs from the defaults, and no window key is set. Each file therefore
    // ends up with four keys from s: music_volume=40, effects_volume=100, mute=0 and fullscreen=0.
    // Keys already there change in place, such as mute=1 in the first case, and the rest are
    // added.
    app::Settings s;
    s.music_volume = 40;
    for (const Case& c : cases) {
        TempFolder dir;
        const auto file = dir.path() / "settings.ini";
        write_text(file, c.before);
        std::string error;
        auto folder = folder_in(dir);
        ASSERT_TRUE(app::write_settings(folder, s, error)) << c.name << ": " << error;
        // The byte order mark stays in front and does not hide the [settings] header behind it. A
        // last line without an end gets CR LF before keys are added, and a new section is set off
        // by one blank line.
        EXPECT_EQ(read_text(file), c.after) << c.name;
    }
}

// Reading and writing differ here: reading passes over a binary line and keeps the rest, but
// writing refuses the whole file.
TEST(Settings, AFileWithBinaryLinesIsNotRewritten) {
    TempFolder dir;
    const auto file = dir.path() / "settings.ini";
    const std::string text("[settings]\nmute=1\n\x01\x02\n", 19);
    write_text(file, text);
    std::string error;
    auto folder = folder_in(dir);
    EXPECT_FALSE(app::write_settings(folder, app::Settings{}, error));
    EXPECT_NE(error.find("not text, so it is left as it is"), std::string::npos) << error;
    // The refusal must come before anything is changed: mute=1 is still there, although the
    // settings handed over have mute off.
    EXPECT_EQ(read_text(file), text);
}

}  // namespace
