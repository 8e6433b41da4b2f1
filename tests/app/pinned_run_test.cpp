// One long game pinned by what it leaves behind: 60,000 frames (some 17 minutes of play) from a
// save below the old man's floor, played by the eager autoplayer with scripted taps among its
// own, through draws, tower runs and the old man's reset. The hashes of its dump and sound log
// are written here, so that a change to the order of the game (a phase of the frame, a random
// draw, an alarm, a message) is a decision and not an accident: when a change is meant, take
// the new hashes from this test's failure and say in the commit why the game changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "run_program.h"

namespace {

// FNV-1a over the bytes, 64 bits: the same on every build.
std::uint64_t fnv1a64(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

constexpr std::uint64_t kDumpHash = 0xb02dc35f365b9990ULL;
constexpr std::uint64_t kSoundLogHash = 0xd7cc9119f7e76b7eULL;

TEST(PinnedRun, SixtyThousandFramesPlayTheGameThatIsWrittenDown) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path() / "s");
    write_text(dir / "s/save.ini",
               "[save]\nf=90\nftop=90\npotato=123456\nruby=480\nsic2=2600\npotatoget=12\npotatogetlv=13\n"
               "potatoattack=200\npotatoattacklv=201\nattackspeed=150\nattackspeedlv=4\nsecsic2=3\n"
               "axe2get=3\naxe3get=12\nani1get=2\nani2get=1\nani3get=1\nani5get=1\nani8get=1\n");
    std::string taps;  // all over the screen, now and then, between the autoplayer's own
    for (int f = 101; f < 60000; f += 1013) {
        taps += std::to_string(f) + " tap " + std::to_string(f * 37 % 360) + " " +
                std::to_string(f * 91 % 640) + "\n";
    }
    write_text(dir / "taps.txt", taps);
    auto r = run_program({"--headless", "--frames", "60000", "--seed", "7", "--clock", "2026-12-22T12:00:00",
                          "--autoplay", "eager", "--save-dir", dir / "s", "--input", dir / "taps.txt",
                          "--dump", dir / "dump.txt", "--sounds", dir / "sounds.txt"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string dump = read_text(dir.path() / "dump.txt");
    const std::string sounds = read_text(dir.path() / "sounds.txt");

    // The run goes where it is meant to, so that the hashes pin a game that plays it all.
    auto d = parse_dump(dump);
    EXPECT_LT(std::stod(d["f"]), std::stod(d["ftop"])) << "the old man sent the farm back to floor 1";
    EXPECT_NE(sounds.find(" play sd_towerstart\n"), std::string::npos) << "a tower run";
    EXPECT_NE(sounds.find(" play sd_pong\n"), std::string::npos) << "a draw";
    EXPECT_NE(sounds.find(" message time error\n"), std::string::npos);

    EXPECT_EQ(fnv1a64(dump), kDumpHash) << "the dump changed:\n" << dump;
    EXPECT_EQ(fnv1a64(sounds), kSoundLogHash) << "the sound log changed (" << sounds.size() << " bytes)";
}

}  // namespace
