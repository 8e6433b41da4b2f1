// The recording's file and the replay's services, without the program around them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "run_program.h"

#include "app/autoplay.h"
#include "app/dump.h"
#include "app/recording.h"
#include "app/recording_shelf.h"
#include "app/session.h"
#include "app/version.h"
#include "state/game.h"

namespace {

using Event = app::Recording::Event;

// A device clock that is half a second into its second at start, keeps pace with the frames
// and is put three hours forward at frame 1000 (the player changed it), read by `frame`.
class WallClock final : public engine::DeviceClock {
public:
    // Holds the caller's pointer by reference, since the clock must exist before the session whose
    // world it reads. While that pointer is null, now() answers as for frame 0.
    explicit WallClock(const engine::World*& world) : world_(world) {}
    engine::LocalTime now() const override {
        const std::int64_t f = world_ ? world_->frame_number() : 0;
        // Integer division makes the second turn at frames 30, 90, 150 and so on. Frame 999 gives
        // 1029 / 60 = 17, so 22:59:57; frame 1000 gives 17 + 10800, so 01:59:57 on the 25th, a
        // jump that also crosses midnight.
        const std::int64_t seconds = (f + 30) / 60 + (f >= 1000 ? 3 * 3600 : 0);
        return engine::add_seconds({2026, 12, 24, 22, 59, 40}, seconds);
    }

private:
    const engine::World*& world_;
};

TEST(Recording, AClockThatJumpsIsGivenBackReadingForReading) {
    const engine::World* world = nullptr;
    WallClock wall(world);
    engine::MemorySaveStore save;
    engine::ScriptedTimeClient server;
    server.arrive("HTTP/1.0 400 Bad Request\r\nDate: Thu, 24 Dec 2026 13:59:40 GMT\r\n\r\n");
    engine::SeededRandom random(11);
    app::HostServices host{random, wall, save, &server};
    // Repeats the 11 given to SeededRandom above. The replay starts from the recording's text
    // alone, so another number here would make it play another game.
    host.record = app::RecordAs{11, ""};
    std::ostringstream log;
    app::Session game(host, log, app::Session::Messages::AnsweredAtOnce);
    // Set before the first frame: with the pointer left null the clock would stand at 22:59:40 and
    // neither tick nor jump.
    world = &game.game();
    game.start();
    app::Autoplayer player(app::Policy::Eager);
    constexpr int kFrames = 6000;
    for (int f = 1; f <= kFrames; ++f) {
        std::vector<engine::InputEvent> input;
        // The autoplayer chooses from the state before the frame, and its tap goes in as host
        // input, so the recording holds the tap itself and the replay needs no autoplayer.
        if (auto tap = player.next_tap(game.game())) input.push_back(*tap);
        game.frame(input);
    }
    const std::string text = game.recording();
    const app::Recording recording = app::read_recording(text, app::kVersion);
    int clocks = 0;
    for (const Event& e : recording.events) clocks += e.kind == Event::Kind::Clock;
    EXPECT_GE(clocks, 2) << "the first reading, the one half a second on, and the jump:\n" << text;
    EXPECT_LE(clocks, 4) << "a clock in step with the frames is not written again and again:\n" << text;

    // Played again, the recording's input and message boxes are the game's, whatever the host
    // hands in, and it ends with its last frame.
    app::Replay replay(recording);
    app::Session again(app::HostServices::replaying(replay), log);
    again.start();
    // The extra 60 frames are a stop for a replay that does not end by itself; the frame count
    // below would then differ from 6000.
    for (int f = 1; f <= kFrames + 60 && !again.ended(); ++f)
        again.frame({engine::InputEvent::release(180, 300)});
    EXPECT_EQ(again.frame_number(), kFrames);
    EXPECT_EQ(replay.astray(), "");
    EXPECT_EQ(app::dump_state(again.game()), app::dump_state(game.game()));
    EXPECT_EQ(replay.saved(), save.text());
}

TEST(Recording, EveryEventAndEveryByteReadsBackAsWritten) {
    app::Recording r;
    r.program = app::kVersion;
    r.seed = 18446744073709551615u;
    r.answer_messages = true;
    // All 256 byte values, so newline, NUL and bytes above 0x7f have to be escaped to fit a text
    // of plain lines. This is no valid save, and the reader must not mind: here a save is just
    // bytes.
    for (int b = 0; b < 256; ++b) r.save += static_cast<char>(b);
    r.settings = "[settings]\nmute=1\n";
    auto add = [&](Event e) { r.events.push_back(std::move(e)); };
    Event tap;
    tap.frame = 3;
    // 0.1 has no exact binary form, so enough digits must be written to come back to the same
    // number.
    tap.input = engine::InputEvent::release(0.1, 639.75);
    add(tap);
    Event key = tap;
    key.input = engine::InputEvent::key_press(27);
    add(key);
    Event clock;
    clock.frame = 3;
    clock.kind = Event::Kind::Clock;
    clock.reading = 7;
    clock.time = {2027, 1, 1, 0, 0, 59};
    add(clock);
    Event reply;
    reply.frame = 20;
    reply.kind = Event::Kind::Reply;
    reply.text = "Date: x\r\n%% \x01\xff";
    add(reply);
    Event notice;
    notice.frame = 20;
    notice.kind = Event::Kind::Notice;
    notice.notice = engine::SaveNotice::Kind::Restored;
    notice.text = "save.ini was damaged: 다시";
    add(notice);
    Event settings;
    settings.frame = 21;
    settings.kind = Event::Kind::Settings;
    settings.settings.notation = state::Notation::Scientific;
    add(settings);
    r.last_frame = 99;

    const std::string text = app::write_recording(r);
    for (char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7f)) << "plain text, one event a line";
    const app::Recording back = app::read_recording(text, app::kVersion);
    // Writing the result again compares all the written fields at once, 0.1 and the seed included.
    // A field the writer left out would not show here, so the most telling ones are also compared
    // one by one below.
    EXPECT_EQ(app::write_recording(back), text);
    EXPECT_EQ(back.save, r.save);
    EXPECT_EQ(back.events.size(), r.events.size());
    EXPECT_EQ(back.events[0].input.y, 639.75);
    EXPECT_EQ(back.events[1].input.key, 27);
    EXPECT_EQ(back.events[2].time, clock.time);
    EXPECT_EQ(back.events[3].text, reply.text);
    EXPECT_EQ(back.events[4].notice, engine::SaveNotice::Kind::Restored);
    EXPECT_EQ(back.events[5].settings, settings.settings);
    EXPECT_EQ(back.last_frame, 99);
}

// The text of the top bar's potatoes: the first text drawn right of the potato icon.
std::string potatoes_shown(const engine::DisplayList& list) {
    // Matches the text's exact place, so moving the top bar means changing these numbers. With no
    // such text the result is empty and the comparisons in the test fail.
    for (const engine::DrawCommand& c : list) {
        if (c.kind == engine::DrawCommand::Kind::Text && c.y == 26 && c.x == 244) return c.name;
    }
    return "";
}

// The notation chosen at the start and changed twice in play (as the page's menu does) draws
// other texts, and the recording gives each change back on its frame: the replay draws what
// the game drew, frame for frame.
TEST(Recording, SettingsChangedInPlayAreReplayedOnTheirFrame) {
    engine::SeededRandom random(4);
    engine::FrameClock clock({2026, 12, 22, 12, 0, 0});
    engine::MemorySaveStore save;
    save.set_text("[save]\nf=30\nftop=30\npotato=123456789012345\n");
    app::HostServices host{random, clock, save, nullptr, &clock};
    host.settings.notation = state::Notation::Scientific;
    host.record = app::RecordAs{4, ""};
    std::ostringstream log;
    app::Session game(host, log, app::Session::Messages::AnsweredAtOnce);
    game.start();
    std::vector<engine::DisplayList> drawn;
    for (int f = 1; f <= 100; ++f) {
        if (f == 41) game.change_settings({state::Notation::Korean});
        if (f == 71) game.change_settings({state::Notation::Scientific});
        game.frame();
        drawn.push_back(game.display());
    }
    // drawn[i] holds frame i + 1: index 39 is frame 40, the last before the change, and index 40
    // is frame 41, the first after it. 123456789012345 is 1.23e14, or 123 whole 조 (10^12).
    EXPECT_EQ(potatoes_shown(drawn[39]), "1.23e14");
    EXPECT_EQ(potatoes_shown(drawn[40]), "123조");
    EXPECT_EQ(potatoes_shown(drawn[70]), "1.23e14");
    const std::string text = game.recording();
    // The starting notation is written as frame 0, and a change made before a frame runs carries
    // that frame's number. The newline in front keeps a longer number with the same ending from
    // matching.
    for (const char* line :
         {"\n0 game-settings number_notation=scientific\n", "\n41 game-settings number_notation=korean\n",
          "\n71 game-settings number_notation=scientific\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }

    app::Replay replay(app::read_recording(text, app::kVersion));
    app::Session again(app::HostServices::replaying(replay), log);
    again.start();
    again.change_settings({state::Notation::Korean});  // a replay keeps to the recording's
    for (int f = 1; !again.ended(); ++f) {
        again.frame();
        // Stops at the first difference, so the failure names the frame where the two games part.
        ASSERT_EQ(again.display(), drawn[f - 1]) << "frame " << f;
    }
    EXPECT_EQ(again.frame_number(), 100);
    EXPECT_EQ(replay.astray(), "");
}

TEST(RecordingShelf, NamedByLocalTimeAndNeverOverwritten) {
    TempFolder dir;
    std::ostringstream err;
    const engine::LocalTime now{2026, 12, 24, 9, 5, 7};
    {
        app::RecordingShelf shelf(dir.path() / "recordings", err);
        // The parts of the time are padded with zeros, so 9:05:07 becomes 090507. The second put
        // in the same second finds the name taken and adds -2.
        EXPECT_EQ(shelf.put("first\n", now), dir.path() / "recordings" / "potatofarm-20261224-090507.replay");
        EXPECT_EQ(shelf.put("second\n", now),
                  dir.path() / "recordings" / "potatofarm-20261224-090507-2.replay");
    }
    EXPECT_EQ(read_text(dir.path() / "recordings" / "potatofarm-20261224-090507.replay"), "first\n");
    EXPECT_EQ(read_text(dir.path() / "recordings" / "potatofarm-20261224-090507-2.replay"), "second\n");
    EXPECT_NE(err.str().find("the recording so far is in "), std::string::npos) << err.str();

    // A folder that cannot be made is told, not thrown.
    write_text(dir / "file", "x");
    std::ostringstream err2;
    {
        // The parent is a plain file, so no folder can be made under it.
        app::RecordingShelf shelf(dir.path() / "file" / "recordings", err2);
        shelf.put("x", now);
    }
    EXPECT_NE(err2.str().find("cannot write the recording"), std::string::npos) << err2.str();
}

}  // namespace
