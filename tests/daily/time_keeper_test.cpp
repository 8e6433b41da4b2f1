// The time keeper with a scripted time server: the time check at frame 20, the message box,
// and the day watch with its reset and the dragon's return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daily/time_keeper.h"
#include "harness.h"

namespace {

// The harness's device clock starts at 2026-12-22 12:00:00 Korea time, 03:00:00 UTC.
const std::string kTrusted = "HTTP/1.1 400 Bad Request\r\nDate: Tue, 22 Dec 2026 03:00:41 GMT\r\n\r\n";

// Throws rather than returning null, so a test that loses its keeper ends with a reason instead of
// crashing. The reference belongs to the game and is good only while that keeper lives.
daily::TimeKeeper& keeper(Harness& h) {
    auto* k = h.game.first_of<daily::TimeKeeper>("o_systemsever");
    if (!k) throw std::logic_error("no time keeper");
    return *k;
}

// Gives one entry per showing, so a comparison with {20} checks both the frame and that the text
// was shown just once; an empty result means it was not shown.
std::vector<std::int64_t> message_frames(Harness& h, std::string_view text) {
    std::vector<std::int64_t> out;
    for (const auto& [frame, shown] : h.messages()) {
        if (shown == text) out.push_back(frame);
    }
    return out;
}

TEST(TimeRequest, TwentyBytesSentOnceAndClosedWithTheKeeper) {
    Harness h;
    h.start();
    ASSERT_TRUE(h.time_server.request());
    // The explicit length matters: the request holds NUL bytes, and a plain C string would end at
    // the first one, after 16 of the 20 bytes.
    EXPECT_EQ(*h.time_server.request(), std::string("GET   HTTP/1.0\r\n\0\r\n\0", 20));
    h.frames(3);
    EXPECT_EQ(h.time_server.polls(), 3) << "polled once a frame";
    EXPECT_FALSE(h.time_server.closed());
    // The closing is looked for one frame after destroy(), not in the same call.
    keeper(h).destroy();
    h.frames(1);
    EXPECT_TRUE(h.time_server.closed());
}

TEST(TimeCheck, AtFrameTwentyAgainstTheDeviceClock) {
    struct Case {
        const char* what;
        std::vector<std::string> arrivals;  // handed over before start-up
        double correcttime;
    } cases[] = {
        {"agrees to the minute (seconds not compared)", {kTrusted}, 1},
        {"split inside the header",
         {"HTTP/1.1 200 OK\r\nDa", "te: Tue, 22 Dec 2026 03:0", "0:12 GMT\r\n"},
         1},
        {"server a minute ahead", {"Date: Tue, 22 Dec 2026 03:01:00 GMT"}, 0},
        {"server a minute behind", {"Date: Tue, 22 Dec 2026 02:59:59 GMT"}, 0},
        {"device clock on UTC, not Korea time", {"Date: Tue, 22 Dec 2026 12:00:00 GMT"}, 0},
        {"another day", {"Date: Mon, 21 Dec 2026 03:00:00 GMT"}, 0},
        {"no answer", {}, 0},
        {"no readable date", {"HTTP/1.1 200 OK\r\nDate: soon\r\n"}, 0},
        {"binary junk", {std::string("\0\xff\x01", 3) + "Date", "\x80\x81"}, 0},
    };
    // Each case needs a fresh harness, because the check runs once per start. Pieces are queued
    // one by one, so the split header has to be joined by the keeper.
    for (const Case& c : cases) {
        Harness h;
        for (const auto& a : c.arrivals) h.time_server.arrive(a);
        h.start();
        // Stopping at 19 and then stepping once pins the check to frame 20 exactly. The device
        // clock still reads 12:00 there, so the reply's 03:00:41 GMT, 12:00:41 in Korea, agrees to
        // the minute.
        h.frames(19);
        EXPECT_EQ(h.state().correcttime, 0) << c.what << ": not before frame 20";
        h.frames(1);
        EXPECT_EQ(h.state().correcttime, c.correcttime) << c.what;
        EXPECT_EQ(message_frames(h, "time error"),
                  c.correcttime == 1 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{20})
            << c.what;
        h.frames(200);
        EXPECT_EQ(h.state().correcttime, c.correcttime) << c.what << ": no second check";
        EXPECT_LE(message_frames(h, "time error").size(), 1u) << c.what << ": shown once";
    }
}

// The late reply would agree with the device clock, so correcttime staying 0 shows that it is not
// compared, rather than compared and refused.
TEST(TimeCheck, AReplyAfterFrameTwentyIsReadButNeverCompared) {
    Harness h;
    h.start();
    h.frames(20);
    EXPECT_FALSE(keeper(h).timea());
    h.time_server.arrive(kTrusted);
    h.frames(1);  // frame 21
    ASSERT_TRUE(keeper(h).timea());
    // 03:00:41 GMT plus nine hours; the seconds are kept here although the check leaves them out.
    EXPECT_EQ(*keeper(h).timea(), (engine::LocalTime{2026, 12, 22, 12, 0, 41}));
    h.frames(300);
    EXPECT_EQ(h.state().correcttime, 0);
    EXPECT_EQ(message_frames(h, "time error"), std::vector<std::int64_t>{20});
}

TEST(MessageBox, TheTapThatClosesItDoesNothingElse) {
    Harness h;
    // Without this the harness answers boxes by itself, and there would be none left to tap.
    h.hold_messages = true;
    h.start();
    h.frames(19);
    // A tap runs a frame of its own, so after 19 frames this one is frame 20.
    h.tap(105, 595);  // frame 20: the box appears in the alarms, before the player could see it
    EXPECT_EQ(h.controller().menu[2], 1) << "a tap in the frame the box appears still reaches the game";
    EXPECT_EQ(h.count("o_message"), 1);
    h.frames(5);
    ASSERT_NE(find_text(h.display(), "time error"), nullptr);
    // Counted just before the closing tap, so that saves made earlier, such as by the day watch,
    // do not blur the comparison.
    int writes = h.save.writes();
    h.tap(30, 595);  // on the harvest tab
    EXPECT_EQ(h.count("o_message"), 0);
    EXPECT_EQ(h.controller().menu[2], 1) << "the closing tap selects no tab";
    EXPECT_TRUE(h.played_in(h.frame()).empty());
    EXPECT_EQ(h.save.writes(), writes) << "nor saves";
    EXPECT_EQ(find_text(h.display(), "time error"), nullptr);
    h.tap(30, 595);
    EXPECT_EQ(h.controller().menu[1], 1) << "the next tap is the game's again";
}

TEST(MessageBox, InFrontOfAnOpenPopUp) {
    Harness h;
    h.hold_messages = true;
    // Rubies in hand give a tap that slipped through to the exchange something to spend.
    h.save.set_text("[save]\nruby=1000\n");
    h.start();
    h.tap(110, 530);  // the fiber exchange, before the check
    ASSERT_EQ(h.count("o_sicshop"), 1);
    // The opening tap took frame 1, so this ends at frame 26, past the check at 20.
    h.frames(25);
    ASSERT_FALSE(h.display().empty());
    // Later entries of the display list are drawn over earlier ones, so the last is the front.
    EXPECT_EQ(h.display().back().name, "time error") << "drawn in front of everything";
    double ruby = h.state().ruby;
    h.tap(220, 200);  // over the exchange's first offer: only the box closes
    EXPECT_EQ(h.count("o_message"), 0);
    EXPECT_EQ(h.state().ruby, ruby);
    EXPECT_EQ(h.count("o_sicshop"), 1);
}

TEST(DayWatch, FirstStartResetsAndTheDragonReturnsAtFrame80OnlyWhenTrusted) {
    for (bool trusted : {true, false}) {
        Harness h;
        if (trusted) h.time_server.arrive(kTrusted);
        // A missing daytime loads as 0, which is no day of a month, so the first look at the clock
        // finds a difference and resets.
        h.save.set_text("[save]\ndragonon=0\n");  // no daytime: a first start
        h.start();
        EXPECT_EQ(h.state().daytime, 0) << "creation leaves the loaded day";
        EXPECT_EQ(h.state().towerenter, 3);
        EXPECT_EQ(h.state().dayreward1, 1);
        h.frames(20);
        EXPECT_EQ(h.state().daytime, 22);
        EXPECT_EQ(h.saved("daytime"), "22");
        EXPECT_EQ(h.saved("towerenter"), "3");
        // The dragon's return is due 60 frames after the reset at frame 20, and it depends on the
        // time check having agreed.
        h.frames(59);
        EXPECT_EQ(h.state().dragonon, 0) << "frame 79";
        h.frames(1);
        EXPECT_EQ(h.state().dragonon, trusted ? 1 : 0) << "frame 80, trusted " << trusted;
        h.frames(600);
        EXPECT_EQ(h.state().dragonon, trusted ? 1 : 0) << "no later reset that day";
    }
}

// The stored daytime is a day number without month or year, so 22 matches the clock in both cases
// and no reset follows.
TEST(DayWatch, SameDayOfTheMonthKeepsTheCounters) {
    struct Case {
        const char* what;
        engine::LocalTime start;
    } cases[] = {
        {"the same day", {2026, 12, 22, 12, 0, 0}},
        {"the 22nd of a later month", {2027, 3, 22, 9, 30, 0}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.clock = engine::FrameClock(c.start);
        h.time_server.arrive(kTrusted);
        // These values differ from what a reset gives (1, 1 and 3), so a reset would show.
        h.save.set_text("[save]\ndaytime=22\ndayreward1=0\ndayreward2=0\ntowerenter=1\ndragonon=0\n");
        h.start();
        h.frames(200);
        EXPECT_EQ(h.state().dayreward1, 0) << c.what;
        EXPECT_EQ(h.state().dayreward2, 0) << c.what;
        EXPECT_EQ(h.state().towerenter, 1) << c.what;
        EXPECT_EQ(h.state().dragonon, 0) << c.what;
        EXPECT_FALSE(keeper(h).alarm_left(daily::kDragonReturn)) << c.what;
        EXPECT_EQ(h.saved("dayreward1"), "0") << c.what;
    }
}

TEST(DayWatch, ANewDayDuringPlayIsNoticedWithinSixtyFrames) {
    for (bool trusted : {true, false}) {
        Harness h;
        h.clock = engine::FrameClock({2026, 12, 22, 23, 59, 30});
        // 14:59:30 GMT is 23:59:30 in Korea, the same minute as the device clock.
        if (trusted) h.time_server.arrive("Date: Tue, 22 Dec 2026 14:59:30 GMT");
        h.save.set_text("[save]\ndaytime=22\ndayreward1=0\ndayreward2=0\ntowerenter=0\ndragonon=0\n");
        h.start();
        h.frames(20);
        EXPECT_EQ(h.state().correcttime, trusted ? 1 : 0);
        // Thirty seconds to midnight at 60 frames a second are 1800 frames, less the 20 already
        // run.
        h.frames(1800 - 20);  // the device clock turns to the 23rd at frame 1800
        EXPECT_EQ(h.clock.now().day, 23);
        EXPECT_EQ(h.state().towerenter, 0) << "the day watch has not looked yet";
        // The watch looks at frame 20 and every 60 frames after it. 20 + 30 * 60 = 1820 is its
        // first look after midnight, hence nothing at 1819.
        h.frames(19);  // frame 1819
        EXPECT_EQ(h.state().towerenter, 0);
        h.frames(1);  // frame 1820: the day watch
        EXPECT_EQ(h.state().towerenter, 3);
        EXPECT_EQ(h.state().dayreward1, 1);
        EXPECT_EQ(h.state().dayreward2, 1);
        EXPECT_EQ(h.state().daytime, 23);
        EXPECT_EQ(h.saved("towerenter"), "3");
        // The return again comes 60 frames after the reset, 1820 + 60 = 1880, and still rests on
        // the check made at frame 20.
        h.frames(59);
        EXPECT_EQ(h.state().dragonon, 0);
        h.frames(1);  // frame 1880
        EXPECT_EQ(h.state().dragonon, trusted ? 1 : 0) << "trusted " << trusted;
    }
}

}  // namespace
