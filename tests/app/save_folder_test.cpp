// The program and its save folder: one game per folder, refusals before frame 1, failed saves
// in the exit status, damaged saves replaced by a backup, export and import.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "run_program.h"

namespace {

// The command the tests here share; they append their own options to the result. The save folder
// is "s" inside the temporary folder, so logs and dumps can lie beside it without being taken for
// part of it.
std::vector<std::string> headless(const TempFolder& dir, const std::string& frames = "3") {
    return {"--headless", "--frames", frames, "--save-dir", dir / "s"};
}

TEST(SaveFolder, SecondGameOnTheFolderExitsOneBeforeAnyFrame) {
    TempFolder dir;
    // At 60 frames a second in real time this is close to half an hour, so the first game is
    // surely still running when the second one starts.
    auto args = headless(dir, "100000");
    args.push_back("--realtime");
    pid_t first = start_program(args);
    // The first game holds the lock once its save exists (saved in frame 1).
    for (int i = 0; i < 200 && !std::filesystem::exists(dir.path() / "s" / "save.ini"); ++i) {
        // Polls for two seconds at most, 200 times 10 ms, and goes on either way.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto second = headless(dir, "5");
    second.insert(second.end(), {"--dump", dir / "dump"});
    auto r = run_program(second);
    // Killed and reaped before the checks, whatever they find. Otherwise the long game would live
    // on and keep writing into a folder that the test is about to remove.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("another game is using the save folder"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "dump")) << "no frame ran";
}

TEST(SaveFolder, SpecialFilesOnTheCommandLineAreRefusedNotHungOn) {
    TempFolder dir;
    // Opening a pipe without a writer can block for ever, /dev/zero has no end, and a folder
    // cannot be read as text. run_program() has no time limit, so a program that opened these
    // carelessly would hang the test rather than fail it.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    for (std::string input : {dir / "fifo", std::string("/dev/zero"), dir.path().string()}) {
        auto args = headless(dir);
        args.insert(args.end(), {"--input", input});
        auto r = run_program(args);
        EXPECT_EQ(r.exit_code, 2) << input;
        EXPECT_NE(r.err.find("cannot read the input script " + input + ": "), std::string::npos) << r.err;
    }
    // The same kind of obstacle in the save folder gets a milder answer: the settings can be done
    // without, so the game reports it and plays, while a bad path on the command line ends with 2.
    std::filesystem::create_directories(dir.path() / "s" / "settings.ini");
    auto r = run_program(headless(dir));
    EXPECT_EQ(r.exit_code, 0) << "a bad settings file is passed over";
    EXPECT_NE(r.err.find("settings.ini: a folder, not a file"), std::string::npos) << r.err;
}

TEST(SaveFolder, OutputsAreCheckedBeforeFrameOneAndFailedWritesExitOne) {
    TempFolder dir;
    // Two ways to fail. A path in a folder that does not exist cannot be opened, which shows
    // before the game starts. /dev/full opens normally and refuses the data when it is written, so
    // that failure shows after frames have run. The exit status is 1 in both.
    struct Case {
        std::vector<std::string> extra;
        std::string message;
        bool before_frame_one;
    } cases[] = {
        {{"--dump", dir / "no/such/dump"}, "cannot write the dump", true},
        {{"--sounds", dir / "no/such/log"}, "cannot write the sound log", true},
        {{"--screenshot", "2:" + dir / "no/such/shot.png"}, "cannot write the screenshot", true},
        {{"--dump", "/dev/full"}, "cannot write the dump /dev/full", false},
        {{"--sounds", "/dev/full"}, "cannot write the sound log /dev/full", false},
    };
    for (const Case& c : cases) {
        // The save folder must be gone before each run, since the existence of save.ini is used
        // below as the sign that frame 1 was reached.
        std::filesystem::remove_all(dir.path() / "s");
        auto args = headless(dir);
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto r = run_program(args);
        EXPECT_EQ(r.exit_code, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Reads as "a save exists exactly when the failure was not found in advance". It catches
        // both a late check and a game that gave up too early.
        EXPECT_EQ(std::filesystem::exists(dir.path() / "s" / "save.ini"), !c.before_frame_one) << c.message;
    }
}

TEST(SaveFolder, LastSaveFailingExitsOneAndTellsThePlayer) {
    TempFolder dir;
    // Real time stretches the 240 frames to about four seconds. The save is broken within the
    // first second and a half or so, which leaves time for later saves to fail and for the message
    // to appear.
    auto args = headless(dir, "240");
    args.insert(args.end(), {"--realtime", "--sounds", dir / "log"});
    pid_t game = start_program(args);
    // Once the first save is there, a folder takes its place: every later save fails.
    const auto save = dir.path() / "s" / "save.ini";
    break_save_once_written(save);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // The game plays on to its last frame in spite of the failures; the exit status is where the
    // loss is reported.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    auto log = read_text(dir.path() / "log");
    // The writer thread tells of the failure a frame or so after the save that failed.
    auto told = log.find(" message 저장하지 못했습니다\n");
    EXPECT_NE(told, std::string::npos) << log;
    // Looks for a second message from one character behind the first, since searching from `told`
    // itself would find the same one again.
    EXPECT_EQ(log.find(" message 저장하지 못했습니다\n", told + 1), std::string::npos)
        << "told once, not on every save:\n"
        << log;
}

TEST(SaveFolder, DamagedSaveIsKeptAsideAndTheBackupPlayed) {
    TempFolder dir;
    // The "back" at frame 2 is part of each of the three runs, which share seed, input and length.
    write_text(dir / "in.txt", "2 back\n");
    auto args = headless(dir, "5");
    args.insert(args.end(), {"--input", dir / "in.txt", "--seed", "1"});
    ASSERT_EQ(run_program(args).exit_code, 0);  // a save, and its start-up backup next time
    ASSERT_EQ(run_program(args).exit_code, 0);
    auto save = dir.path() / "s" / "save.ini";
    std::string whole = read_text(save);
    // Keeps the first third, as a write that was broken off would leave it.
    write_text(save, whole.substr(0, whole.size() / 3));

    args.insert(args.end(), {"--sounds", dir / "log"});
    auto r = run_program(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("is damaged (cut off"), std::string::npos) << r.err;
    // The leading 0 is the frame: the notice belongs to the start, before frame 1.
    EXPECT_NE(read_text(dir.path() / "log").find("0 message 백업에서 불러왔습니다\n"), std::string::npos);
    EXPECT_EQ(read_text(save), whole) << "the backup was played and saved again";
}

// Held, the messages show as a player meets them: the backup's notice of the start first, and
// "time error" (raised at frame 20) only once a tap has closed it.
TEST(SaveFolder, HeldMessagesShowTheStartsNoticeBeforeTheTimeError) {
    TempFolder dir;
    write_text(dir / "back.txt", "2 back\n");
    auto args = headless(dir, "5");
    args.insert(args.end(), {"--input", dir / "back.txt", "--seed", "1"});
    ASSERT_EQ(run_program(args).exit_code, 0);
    ASSERT_EQ(run_program(args).exit_code, 0);
    auto save = dir.path() / "s" / "save.ini";
    // The same preparation as in the test above: two runs, so that a backup exists, then the save
    // cut to a third.
    std::string whole = read_text(save);
    write_text(save, whole.substr(0, whole.size() / 3));

    write_text(dir / "tap.txt", "25 tap 20 20\n");
    auto held = headless(dir, "30");
    // The game lasts 30 frames and the tap comes at 25, five frames after the time error was
    // raised. The error therefore has to wait behind the notice, and frames remain to see it
    // shown.
    held.insert(held.end(),
                {"--input", dir / "tap.txt", "--hold-messages", "--sounds", dir / "log", "--dump", "-"});
    auto r = run_program(held);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string log = read_text(dir.path() / "log");
    std::string messages;
    for (std::size_t at = log.find(" message "); at != std::string::npos;
         at = log.find(" message ", at + 1)) {
        // `at` is the space behind the frame number, so the start of the line is found by looking
        // back for a line end. On the first line rfind() returns npos, and adding 1 wraps it to 0,
        // the start of the log. The next line copies up to and including the line end.
        const std::size_t line = log.rfind('\n', at) + 1;
        messages += log.substr(line, log.find('\n', at) + 1 - line);
    }
    // Comparing the whole list settles the order, the frames and the absence of further messages
    // in one step. 25, not 20, is the frame at which the error became visible.
    EXPECT_EQ(messages, "0 message 백업에서 불러왔습니다\n25 message time error\n");
    auto d = parse_dump(r.out);
    EXPECT_EQ(d["o_system.potatoinfo"], "0") << "the tap at frame 25 closed the notice, nothing else";
    EXPECT_EQ(d["count.o_message"], "1") << "time error, still up";
}

// A save that cannot be read is left as it is, and the game does not start: a folder in its
// place with no backup, or a link to a file that is not there (a drive not mounted), backups
// or not, with nothing written through it.
TEST(SaveFolder, UnreadableSaveIsLeftAloneAndExitsOne) {
    // `make` prepares the save folder and `message` is the part of the complaint to look for;
    // `what` names the case when a check fails.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* message;
    } cases[] = {
        {"AFolder", [](const auto& s) { std::filesystem::create_directories(s / "save.ini"); },
         "save.ini cannot be read (a folder, not a file)"},
        {"ALinkToNothing",
         [](const auto& s) {
             // A backup is provided here on purpose. Playing it would mean saving through the link
             // later, so even with a backup at hand the game has to refuse. The link's target lies
             // in "drive", which does not exist.
             std::filesystem::create_directories(s / "backups");
             write_text(s / "backups" / "save-20261201-100000.ini", "[save]\nf=5\n");
             std::filesystem::create_symlink(s / "drive" / "save.ini", s / "save.ini");
         },
         "which is not there; it was left as it is and nothing is written through it"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        c.make(dir.path() / "s");
        // symlink_status() looks at the link itself. Following it would report "not found" and
        // could not tell a link left in place from one that was removed.
        const auto before = std::filesystem::symlink_status(dir.path() / "s" / "save.ini").type();
        auto r = run_program(headless(dir));
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::filesystem::symlink_status(dir.path() / "s" / "save.ini").type(), before) << c.what;
        // Creating the missing folder to make the save possible would count as writing through the
        // link.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "s" / "drive")) << c.what;
    }
}

TEST(SaveFolder, ExportAndImportFromTheCommandLine) {
    TempFolder dir;
    write_text(dir / "in.txt", "2 back\n");
    auto args = headless(dir, "5");
    args.insert(args.end(), {"--input", dir / "in.txt"});
    ASSERT_EQ(run_program(args).exit_code, 0);
    auto r = run_program({"--export", dir / "copy.ini", "--save-dir", dir / "s"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(read_text(dir / "copy.ini"), read_text(dir / "s/save.ini"));

    // Imports the copy into the folder it came from, so the content stays the same and is a fair
    // reference for the refused import below.
    r = run_program({"--import", dir / "copy.ini", "--save-dir", dir / "s"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(std::filesystem::exists(dir.path() / "s" / "backups"), true);

    // Thirty bytes are too few for a whole save. The refusal has to leave the present save byte
    // for byte as it was.
    write_text(dir / "cut.ini", read_text(dir / "copy.ini").substr(0, 30));
    auto before = read_text(dir / "s/save.ini");
    r = run_program({"--import", dir / "cut.ini", "--save-dir", dir / "s"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("cut.ini is not a whole save"), std::string::npos) << r.err;
    EXPECT_EQ(read_text(dir / "s/save.ini"), before);

    r = run_program({"--import", dir / "copy.ini", "--headless", "--frames", "1"});
    // 2 stands for options that do not go together, found before any work is done; the damaged
    // file above was refused during the import and gives 1.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("--import does not go with --headless"), std::string::npos) << r.err;
}

}  // namespace

// A real full disk: a 64 KiB tmpfs in a user namespace of its own (no privileges needed where
// the kernel allows unprivileged user namespaces; skipped where it does not).
TEST(SaveFolder, RealFullDiskKeepsTheSaveAndExitsOne) {
    TempFolder out;
    std::filesystem::create_directories(out.path() / "disk");
    const std::string disk = out / "disk";
    // The script plays once on the empty disk and copies that save out, fills the disk, plays
    // again, then copies out the save and the exit status. The copies go to `out` because the
    // mount is visible inside the namespace only and vanishes with it. dd is asked for 1000 KiB on
    // a disk of 64, so it stops when nothing is left. The script ends with 0 whatever the second
    // game returned, which is why that status travels in the file "rc".
    const std::string script =
        "mount -t tmpfs -o size=64k tmpfs " + disk + " || exit 90\n" + POTATOFARM_BINARY +
        " --headless --frames 3 --save-dir " + disk + "/s || exit 91\n" + "cp " + disk + "/s/save.ini " +
        out / "before.ini\n" + "dd if=/dev/zero of=" + disk + "/fill bs=1k count=1000 2>/dev/null\n" +
        POTATOFARM_BINARY + " --headless --frames 70 --save-dir " + disk + "/s 2>" + out / "err\n" +
        "echo $? > " + out / "rc\n" + "cp " + disk + "/s/save.ini " + out / "after.ini\n" + "exit 0\n";
    write_text(out / "run.sh", script);
    int rc =
        std::system(("unshare --user --map-root-user --mount sh " + out / "run.sh" + " 2>/dev/null").c_str());
    // 90 is the script's own sign for a failed mount, and 1 is what unshare returns when it cannot
    // make the namespace. 91, a first game that failed, is not skipped: it reaches the ASSERT
    // below.
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) == 90 || WEXITSTATUS(rc) == 1) {
        GTEST_SKIP() << "no tmpfs in a user namespace here";
    }
    ASSERT_EQ(WEXITSTATUS(rc), 0) << read_text(out / "err");
    EXPECT_EQ(read_text(out / "rc"), "1\n");
    EXPECT_NE(read_text(out / "err").find("No space left on device"), std::string::npos)
        << read_text(out / "err");
    EXPECT_NE(read_text(out / "err").find("the last save failed"), std::string::npos);
    // The failed saves must leave the previous file whole, neither cut short nor emptied.
    EXPECT_EQ(read_text(out / "after.ini"), read_text(out / "before.ini"));
    // Two missing or empty files would also be equal, so the first save is shown to have content.
    EXPECT_FALSE(read_text(out / "before.ini").empty());
}
