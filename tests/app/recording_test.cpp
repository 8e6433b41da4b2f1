// Recording a game and playing it again: the same dump, sound log and pictures, the world
// outside (clock, time server, failed saves) given back as it came, and the refusals.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "../daily/loopback_server.h"
#include "app/version.h"
#include "run_program.h"
#include "state/save_code.h"

namespace {

// Replaces the first occurrence of old_line, which may be part of a line or span several. If it is
// not found, the test is marked failed and the text comes back unchanged, so a case that damaged
// nothing does not pass unnoticed.
std::string with_line(std::string text, const std::string& old_line, const std::string& new_line) {
    auto at = text.find(old_line);
    EXPECT_NE(at, std::string::npos) << old_line;
    if (at != std::string::npos) text.replace(at, old_line.size(), new_line);
    return text;
}

// Lines of the recording that start with `prefix` after the frame: "reply", "notice", ...
int events(const std::string& recording, const std::string& what) {
    // The spaces on both sides pick the word after a frame number, as in "20 notice write-failed
    // ...", and let `what` hold two words. An event with nothing after its word, such as back,
    // ends in a newline and is not counted.
    int n = 0;
    for (std::size_t at = 0; (at = recording.find(" " + what + " ", at)) != std::string::npos; ++at) ++n;
    return n;
}

TEST(Replay, PlaysTheRecordedGameToTheSameDumpSoundsAndPictures) {
    TempFolder dir;
    // A save that is not new, and a game of taps by the eager player.
    ASSERT_EQ(run_program({"--headless", "--frames", "4000", "--seed", "2", "--save-dir", dir / "s",
                           "--autoplay", "eager"})
                  .exit_code,
              0);
    write_text(dir / "in.txt", "9000 tap 30 30\n9001 tap 30 30\n");
    auto played =
        run_program({"--headless", "--frames", "12000", "--seed", "5", "--save-dir", dir / "s", "--autoplay",
                     "eager", "--input", dir / "in.txt", "--record", dir / "game.replay", "--dump",
                     dir / "dump", "--sounds", dir / "sounds", "--screenshot", "11000:" + dir / "shot.png"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    const std::string save_after = read_text(dir.path() / "s" / "save.ini");
    const std::string recording = read_text(dir / "game.replay");
    EXPECT_GT(events(recording, "tap"), 20) << recording.substr(0, 2000);

    // The player's own save folder is not even looked at.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // No --seed, --save-dir, --autoplay or --input here: the seed, the starting save and the taps
    // must come from the recording. XDG_DATA_HOME names a folder that does not exist, so use of
    // the default save folder would create it and show up below.
    auto again = run_program({"--headless", "--replay", dir / "game.replay", "--dump", dir / "dump2",
                              "--sounds", dir / "sounds2", "--screenshot", "11000:" + dir / "shot2.png",
                              "--record", dir / "again.replay"});
    unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the replay opened a save folder";
    EXPECT_EQ(read_text(dir / "dump2"), read_text(dir / "dump"));
    EXPECT_EQ(read_text(dir / "sounds2"), read_text(dir / "sounds"));
    EXPECT_EQ(read_text(dir / "shot2.png"), read_text(dir / "shot.png"));
    EXPECT_EQ(read_text(dir / "again.replay"), recording) << "a replay recorded is the same recording";
    EXPECT_EQ(read_text(dir.path() / "s" / "save.ini"), save_after) << "the replay touched the save";

    // --frames stops a replay early, on the frame the recorded game was on.
    auto part =
        run_program({"--headless", "--replay", dir / "game.replay", "--frames", "6000", "--dump", "-"});
    ASSERT_EQ(part.exit_code, 0) << part.err;
    // The recording runs to frame 12000, so 6000 in the dump shows that the option ended the
    // replay and not the end line.
    EXPECT_EQ(parse_dump(part.out)["frame"], "6000");
}

// Midnight on the device's clock, a time server that tells another time, and saves that stop
// landing (a folder takes the save's place once the first is there): each reaches the replay
// as it reached the game, on the same frame.
TEST(Replay, GivesBackTheClockTheTimeServerAndTheFailedSaves) {
    // Each client gets the same answer, dated 2030 while the game's clock says 2026, so device and
    // server disagree by years.
    LoopbackServer server([](LoopbackServer& s, int client) {
        s.read_request(client);
        LoopbackServer::send_text(client,
                                  "HTTP/1.0 400 Bad Request\r\nDate: Tue, 01 Jan 2030 00:00:00 GMT\r\n\r\n");
    });
    TempFolder dir;
    write_text(dir / "in.txt", "100 tap 20 20\n");
    // Started without waiting, because the save has to be broken while the game runs. --realtime
    // holds it to 60 frames a second, so 300 frames take about 5 seconds, and midnight, 2 seconds
    // after the starting clock, falls near frame 120.
    pid_t game = start_program({"--headless",
                                "--frames",
                                "300",
                                "--realtime",
                                "--seed",
                                "8",
                                "--save-dir",
                                dir / "s",
                                "--clock",
                                "2026-12-24T23:59:58",
                                "--time-server",
                                server.address(),
                                "--hold-messages",
                                "--input",
                                dir / "in.txt",
                                "--record",
                                dir / "game.replay",
                                "--dump",
                                dir / "dump",
                                "--sounds",
                                dir / "sounds"});
    const auto save = dir.path() / "s" / "save.ini";
    // Acts once the first save is there, so the game has one good write and the later ones fail.
    break_save_once_written(save);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the last save failed";
    const std::string recording = read_text(dir / "game.replay");
    const std::string sounds = read_text(dir / "sounds");
    // Without a reply and a failed write in the recording, the comparisons at the end would pass
    // without having tested either.
    EXPECT_GE(events(recording, "reply"), 1) << recording;
    EXPECT_GE(events(recording, "notice write-failed"), 1) << recording;
    EXPECT_NE(recording.find("\nmessages held\n"), std::string::npos);
    EXPECT_NE(sounds.find(" message time error\n"), std::string::npos) << sounds;
    EXPECT_NE(sounds.find(" message 저장하지 못했습니다\n"), std::string::npos) << sounds;
    const auto dump = parse_dump(read_text(dir / "dump"));
    EXPECT_EQ(dump.at("daytime"), "25") << "midnight passed on the device";
    EXPECT_EQ(dump.at("correcttime"), "0");

    // The clock, the time server and the holding of messages are not given again; they must come
    // from the recording.
    auto again = run_program({"--headless", "--replay", dir / "game.replay", "--dump", dir / "dump2",
                              "--sounds", dir / "sounds2"});
    EXPECT_EQ(again.exit_code, 0) << "a replay saves nothing, so nothing fails: " << again.err;
    EXPECT_EQ(read_text(dir / "dump2"), read_text(dir / "dump"));
    EXPECT_EQ(read_text(dir / "sounds2"), sounds);
}

// A game in a real window (SDL's offscreen driver), ended as a closed window ends: its
// recording replayed headless ends on the save the window left.
TEST(Replay, AWindowGameReplaysHeadlessToTheSaveItLeft) {
    TempFolder dir;
    // The child inherits these variables when it starts, so they are set just before and removed
    // right after, which leaves later programs of this process alone. The offscreen and software
    // drivers let SDL run without a display or GPU.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    pid_t window = start_program({"--mute", "--seed", "4", "--save-dir", dir / "s", "--time-server",
                                  "127.0.0.1:9", "--record", dir / "w.replay"});
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    // Wall time, about 150 frames at 60 a second. The exact count may vary between runs, since the
    // recording carries the frame it ended on.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    kill(window, SIGTERM);  // the window's "close", as SDL tells it
    int status = 0;
    waitpid(window, &status, 0);
    // SDL turns SIGTERM into a quit event, so the program must close by itself with code 0. Death
    // by the signal would make WIFEXITED false.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string recording = read_text(dir / "w.replay");
    // The close must stand in the recording as a back event, since the headless replay has no
    // window to be closed.
    ASSERT_NE(recording.find(" back\n"), std::string::npos) << recording;

    auto r = run_program({"--headless", "--replay", dir / "w.replay", "--replay-save", dir / "replayed.ini"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string save = read_text(dir.path() / "s" / "save.ini");
    // Makes sure there is a real save to compare, as two empty texts would be equal too.
    EXPECT_NE(save.find("\npotato="), std::string::npos) << save;
    EXPECT_EQ(read_text(dir / "replayed.ini"), save);
}

// Watching in the window: the recorded frames run, not one more, and no save folder is made.
TEST(Replay, WatchedInAWindowRunsTheRecordedFramesAndStops) {
    TempFolder dir;
    ASSERT_EQ(run_program({"--headless", "--frames", "90", "--seed", "3", "--save-dir", dir / "s",
                           "--autoplay", "eager", "--record", dir / "r.replay"})
                  .exit_code,
              0);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    pid_t window = start_program({"--mute", "--replay", dir / "r.replay", "--frame-log", dir / "frames.txt"});
    for (const char* name :
         {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "XDG_DATA_HOME"})
        unsetenv(name);
    // Well over the time needed: a window that played on would have logged some 300 frames by
    // then, so a count of 90 shows that it stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(5000));  // 90 frames are 1.5 s
    kill(window, SIGTERM);                                         // closing the window ends the watching
    int status = 0;
    waitpid(window, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = read_text(dir / "frames.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1 + 90) << "a header and the recorded frames:\n"
                                                                << log;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "potatofarm" / "save.ini"));
}

TEST(Replay, OtherVersionsAndDamagedFilesAreRefusedWithTheLine) {
    TempFolder dir;
    ASSERT_EQ(run_program({"--headless", "--frames", "200", "--seed", "1", "--save-dir", dir / "s",
                           "--record", dir / "good.replay"})
                  .exit_code,
              0);
    const std::string good = read_text(dir / "good.replay");
    // Built from kVersion, so the replaced text is the whole program line and the case still works
    // after a version change.
    const std::string program = std::string("program ") + app::kVersion;
    // The message is matched right after the file's name and may be just a beginning: the version
    // case stops at "this is ", so the running program's version need not be repeated.
    struct Case {
        std::string text, message;
    } cases[] = {
        {with_line(good, "potatofarm replay 1", "potatofarm replay 2"),
         "it is a replay of format 2, and this program plays format 1 only"},
        {with_line(good, program, "program potatofarm 0.0 (git 000000000000)"),
         "it was recorded by potatofarm 0.0 (git 000000000000), and this is "},
        {with_line(good, "200 end", "150 end\n200 end"),
         "line 9 is damaged: nothing may follow the end line"},
        {with_line(good, "200 end", "20 jump\n200 end"), "line 8 is damaged: no event 'jump'"},
        {with_line(good, "200 end", "201 tap 1 1\n200 end"), "line 9 is damaged: its frame comes before"},
        {with_line(good, "200 end", "30 reply %4\n200 end"), "line 8 is damaged: a broken %XX escape"},
        {with_line(good, "\n200 end\n", "\n"), "line 7 is damaged: the end line is missing (cut off?)"},
        {with_line(good, "seed 1", "seed one"), "line 3 is damaged: the seed is not a whole number"},
        {with_line(good, "200 end", "0 game-settings number_notation=roman\n200 end"),
         "line 8 is damaged: the game's settings are KEY=WORD of the settings it reads"},
        {"GIF89a", "line 1 is damaged: not a potatofarm replay"},
    };
    for (const Case& c : cases) {
        write_text(dir / "bad.replay", c.text);
        auto r = run_program({"--headless", "--replay", dir / "bad.replay", "--dump", dir / "dump"});
        EXPECT_EQ(r.exit_code, 2) << c.message;
        EXPECT_NE(r.err.find("cannot replay " + dir / "bad.replay" + ": " + c.message), std::string::npos)
            << r.err;
        // One newline means one message: reading stops at the first damage and nothing is told
        // after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Even damage on the last lines must be found before the first frame runs, so the file has
        // to be read to its end first.
        EXPECT_FALSE(std::filesystem::exists(dir / "dump")) << "nothing ran: " << c.message;
    }
    auto missing = run_program({"--headless", "--replay", dir / "none.replay"});
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;
    // What a recording decides is not the command line's.
    for (const auto& [word, value] : {std::pair{"--seed", "1"},
                                      {"--input", "in.txt"},
                                      {"--autoplay", "eager"},
                                      {"--save-dir", "s"},
                                      {"--notation", "korean"}}) {
        // The replay file is the good one, so the refusal must come from the option beside it.
        auto r = run_program({"--headless", "--replay", dir / "good.replay", word, value});
        EXPECT_EQ(r.exit_code, 2) << word;
        EXPECT_NE(r.err.find(std::string(word) + " does not go with --replay"), std::string::npos) << r.err;
    }
}

// settings.ini's notation reaches the game and its recording, --notation goes over it, and a
// replay draws the notation it was recorded with, whatever settings.ini says by then.
TEST(Replay, TheNotationChosenIsDrawnRecordedAndReplayed) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path() / "s");
    write_text(dir / "s/save.ini", "[save]\nf=30\nftop=30\npotato=123456789012345\n");
    write_text(dir / "s/settings.ini", "[settings]\nnumber_notation=scientific\n");
    // Plays 60 frames on the same folder and returns the bytes of the picture taken on the last
    // one. `more` holds the arguments that tell the runs apart.
    auto run = [&](const std::string& shot, std::vector<std::string> more) {
        std::vector<std::string> args = {
            "--headless",   "--frames",         "60",     "--seed",    "3", "--save-dir", dir / "s",
            "--screenshot", "60:" + dir / shot, "--dump", dir / "dump"};
        args.insert(args.end(), more.begin(), more.end());
        auto r = run_program(args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return read_text(dir / shot);
    };
    // No --notation here, so the scientific notation comes from settings.ini; the next run
    // overrides that same file from the command line.
    const std::string scientific = run("scientific.png", {"--record", dir / "game.replay"});
    const std::string korean = run("korean.png", {"--notation", "korean"});
    EXPECT_NE(scientific, korean) << "the notation changed nothing that is drawn";
    const std::string recording = read_text(dir / "game.replay");
    EXPECT_NE(recording.find("\n0 game-settings number_notation=scientific\n"), std::string::npos)
        << recording;

    // The settings now say korean while the recording says scientific, so the picture below shows
    // which of the two the replay follows.
    write_text(dir / "s/settings.ini", "[settings]\nnumber_notation=korean\n");
    auto again = run_program(
        {"--headless", "--replay", dir / "game.replay", "--screenshot", "60:" + dir / "again.png"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(read_text(dir / "again.png"), scientific);
}

// The save as a code: out of one folder and into another, checked as --import checks a file.
TEST(SaveCode, MovesTheSaveAndRefusesBadCodesChangingNothing) {
    TempFolder dir;
    ASSERT_EQ(run_program({"--headless", "--frames", "20000", "--seed", "3", "--save-dir", dir / "a",
                           "--autoplay", "eager"})
                  .exit_code,
              0);
    auto out = run_program({"--export-code", "--save-dir", dir / "a"});
    ASSERT_EQ(out.exit_code, 0) << out.err;
    const std::string code = out.out.substr(0, out.out.find('\n'));
    // Digits and capitals without I, L, O and U make 32 characters, so each can carry 5 bits. The
    // dash is a separator, and a space may stand in for it when the code is typed again below.
    EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ-"), std::string::npos) << code;

    ASSERT_EQ(run_program({"--headless", "--frames", "5", "--seed", "4", "--save-dir", dir / "b"}).exit_code,
              0);
    const std::string before = read_text(dir.path() / "b" / "save.ini");
    // One letter changed (among the format's, too), a whole code of a newer format, letters
    // that are no code, nothing at all.
    std::string typo = code, first_typo = code;
    // A turns into B and anything else into A, so the character differs whatever the code is.
    typo[7] = typo[7] == 'A' ? 'B' : 'A';
    // As the first character, 1 sets the top five bits to 00001, which gives a format of 8 to 15.
    // The message expected is the one for a wrong code, so the checksum has to be looked at before
    // the format; the other way round, this typo would be told as a newer game's code.
    first_typo[0] = '1';  // the format byte's top bits: format 8 and up, but the checksum fails
    // The checksum of this one holds, so the import gets as far as the format.
    const std::string newer = state::code_of_body({state::kSaveCodeFormat + 1, 0});
    for (const auto& [bad, message] : {std::pair{typo, "코드가 맞지 않습니다"},
                                       {first_typo, "코드가 맞지 않습니다"},
                                       {newer, "더 새로운 버전의 게임에서 만든 코드입니다"},
                                       {"AB!CD", "코드에 쓸 수 없는 글자가 있습니다: '!'"},
                                       {"-", "코드가 비어 있습니다"}}) {
        auto r = run_program({"--import-code", bad, "--save-dir", dir / "b"});
        EXPECT_EQ(r.exit_code, 1) << bad;
        EXPECT_NE(r.err.find(std::string("--import-code: ") + message), std::string::npos) << r.err;
        EXPECT_EQ(read_text(dir.path() / "b" / "save.ini"), before);
    }
    const auto backups = [&] {
        int n = 0;
        // With an error_code the iterator does not throw: a backups folder that was never made
        // gives an empty loop and a count of 0.
        std::error_code none;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / "b" / "backups", none))
            n += e.path().string().ends_with("-before-import.ini");
        return n;
    };
    // A refused import must stop before the backup step too.
    EXPECT_EQ(backups(), 0);

    // Read aloud and typed again: small letters, O for 0, spaces; or the page's link.
    std::string spoken = code;
    for (char& c : spoken) {
        if (c == '0') c = 'o';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '-') c = ' ';
    }
    // Both imports go into b, one after the other, so the second meets a save that was already
    // imported and must still be accepted.
    for (const std::string& given : {spoken, "https://farm.example/#import=" + code}) {
        auto in = run_program({"--import-code", given, "--save-dir", dir / "b"});
        ASSERT_EQ(in.exit_code, 0) << in.err;
        EXPECT_GE(backups(), 1) << "the save before the import is kept";
    }
    // Zero frames, so the dump shows the state as loaded, before play can change it.
    const auto a =
        parse_dump(run_program({"--headless", "--frames", "0", "--save-dir", dir / "a", "--dump", "-"}).out);
    const auto b =
        parse_dump(run_program({"--headless", "--frames", "0", "--save-dir", dir / "b", "--dump", "-"}).out);
    // at() throws for a key that is not in the dump, so a value that is gone from both cannot pass
    // as equal.
    for (const char* key :
         {"f", "ftop", "potato", "ruby", "sic2", "axe3get", "potatogetlv", "attackspeed", "daytime"})
        EXPECT_EQ(a.at(key), b.at(key)) << key;
}

}  // namespace

namespace {

// What a recording's file says reaches the terminal on replay through the one rule for text
// from outside: a notice's detail and the program line cannot clear the screen or ring a bell.
TEST(Replay, TextFromTheRecordingReachesTheTerminalEscaped) {
    TempFolder dir;
    ASSERT_EQ(run_program({"--headless", "--frames", "10", "--seed", "3", "--save-dir", dir / "s", "--record",
                           dir / "game.replay"})
                  .exit_code,
              0);
    const std::string recorded = read_text(dir.path() / "game.replay");
    const std::size_t end = recorded.rfind("10 end\n");
    ASSERT_NE(end, std::string::npos) << recorded;
    // Written in the recording's own percent escapes, so the file is well formed and the control
    // bytes appear when the reader decodes them: %1B is ESC, %07 the bell and %FF a byte that
    // UTF-8 does not use.
    const std::string hostile = "%1B[2J%1B[31mRED%07%FF";
    // The notice goes on frame 10 just before the end line, because frames may not go back and
    // nothing may follow the end.
    write_text(dir / "notice.replay",
               recorded.substr(0, end) + "10 notice write-failed " + hostile + "\n10 end\n");
    std::string other = recorded;
    const std::size_t line = other.find("program ");
    // Here the same bytes go in raw. The program line no longer names this version, so the replay
    // is refused, and the refusal quotes the line.
    other.replace(line, other.find('\n', line) - line, "program \x1b[2J\x1b[31mRED\x07\xff");
    write_text(dir / "program.replay", other);
    // The two files reach the terminal by different ways: the notice is told by a replay that
    // runs, the program line by one that is refused. The double backslashes ask for the visible
    // characters \x1b, not for the byte.
    for (const auto& [file, want] : {std::pair{"notice.replay", "\\x1b[2J\\x1b[31mRED\\x07\\xff"},
                                     {"program.replay", "recorded by \\x1b[2J\\x1b[31mRED\\x07\\xff,"}}) {
        auto r = run_program({"--headless", "--replay", dir / file});
        EXPECT_NE(r.err.find(want), std::string::npos) << file << ": " << r.err;
        // Bytes from 0x80 up pass the first check, as Korean text in UTF-8 needs them; 0xFF is
        // ruled out separately because no UTF-8 text holds it.
        for (char c : r.err) {
            const auto b = static_cast<unsigned char>(c);
            EXPECT_TRUE(b >= 0x20 || b == '\n') << file << ": a control byte " << int(b) << " in " << r.err;
            EXPECT_NE(b, 0xFF) << file << ": a byte that is not UTF-8";
        }
    }
}

}  // namespace
