// The sound log tells the message boxes among the sounds in the order the game raised them,
// whichever frame's batch each came in.
#include <gtest/gtest.h>

#include <sstream>

#include "app/sound_log.h"
#include "engine/world.h"

namespace {

TEST(SoundLog, MessagesStandAmongTheSoundsWhereTheyWereRaised) {
    engine::SeededRandom random(1);
    engine::FrameClock clock({2026, 12, 22, 12, 0, 0});
    engine::MemorySaveStore save;
    engine::Quit quit;
    engine::World world({random, clock, save, quit});
    app::SoundLog log;
    std::ostringstream out;
    auto take = [&](std::int64_t frame) {
        log.write(&out, frame, world.take_sounds(), world.take_messages());
    };

    world.message("first");  // before any sound
    world.loop("sd_bgm1");
    take(0);
    world.play("sd_a");
    world.message("between");
    world.play("sd_b");
    world.message("last");
    take(1);
    // A batch not written still counts: the next message's place is after its sounds.
    world.play("sd_unlogged");
    log.write(nullptr, 2, world.take_sounds(), world.take_messages());
    world.message("alone");
    world.stop("sd_bgm1");
    take(3);
    EXPECT_EQ(out.str(),
              "0 message first\n0 loop sd_bgm1\n"
              "1 play sd_a\n1 message between\n1 play sd_b\n1 message last\n"
              "3 message alone\n3 stop sd_bgm1\n");
}

}  // namespace
