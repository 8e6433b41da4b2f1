// The runtime's rules: frame order, alarms, creation and removal, input dispatch, motion,
// collisions and drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/world.h"

namespace {

using engine::InputEvent;
using engine::World;

// The manifest is parsed once, on the first call, and shared by every fixture. The box20 line puts
// the origin at (10, 10) of a 20 x 20 picture, so an instance at (100, 100) has its picture start
// at 90 and its collision box cover pixels 90 to 109. The coordinates in the tests below are all
// worked out from this. strip3 has three frames and serves the animation test.
const engine::SpriteManifest& test_sprites() {
    static const auto m = engine::SpriteManifest::parse(
        "# name, frames, w, h, ox, oy, box\n"
        "box20, 1, 20, 20, 10, 10, 0, 0, 19, 19\n"
        "strip3, 3, 10, 10, 0, 0, 0, 0, 9, 9\n");
    return m;
}

// Members are built in the order they are declared and the world's services are made from the ones
// above it, so `world` has to stay last. The fixed seed and the fixed start time make every run
// begin in the same state.
struct Fixture {
    engine::SeededRandom random{1};
    engine::FrameClock clock{{2026, 1, 1, 0, 0, 0}};
    engine::MemorySaveStore save;
    engine::Quit quit;
    World world{engine::Services{random, clock, save, quit, test_sprites()}};
};

// A kind that writes down every event it gets into a shared log.
class Probe : public engine::Instance {
public:
    // The log is held by reference, so several probes write into one sequence and a test can
    // compare the order of events across instances. The name tells the entries apart, while the
    // kind is what the world counts and matches by. Setting the sprite here gives every probe a
    // picture and a box without further set-up.
    Probe(std::vector<std::string>& log, std::string name, std::string kind = "probe")
        : Instance(std::move(kind)), log_(log), name_(std::move(name)) {
        sprite = "box20";
    }
    // The hooks let a test act from inside an event. Each handler writes its note first and then
    // runs its hook, if one is set, so an event shows in the log even when the hook destroys
    // something or creates another instance.
    std::function<void(Probe&, int)> alarm;
    std::function<void(Probe&)> step, release;
    std::function<void(Probe&, engine::Instance&)> collision;
    bool collide = false;
    std::vector<std::string_view> targets{"probe"};  // the kinds it meets, while `collide`

    void on_create() override { note("create"); }
    void on_alarm(int n) override {
        note("alarm" + std::to_string(n));
        if (alarm) alarm(*this, n);
    }
    void on_step() override {
        note("step");
        if (step) step(*this);
    }
    void on_release(double, double) override {
        note("release");
        if (release) release(*this);
    }
    void on_release_self(double, double) override { note("self"); }
    void on_key(int code) override { note("key" + std::to_string(code)); }
    // The base call has to stay: this override issues no draw command of its own, and the drawing
    // and animation tests read the world's display list.
    void on_draw(engine::Canvas& c) override {
        note("draw");
        Instance::on_draw(c);
    }
    // The span only points into this probe's own `targets`, so the vector must not be changed
    // while a caller still walks the span. An empty span means that the probe looks for no
    // collisions, though others may still collide with it.
    std::span<const std::string_view> collision_kinds() const override {
        return collide ? std::span<const std::string_view>(targets) : std::span<const std::string_view>();
    }
    void on_collision(engine::Instance& o) override {
        note("collision");
        if (collision) collision(*this, o);
    }
    // An entry reads name:event@frame, for example "a:step@1". The frame number is taken from the
    // world, which on_create already uses, so an instance must be attached to its world before its
    // create event runs.
    void note(const std::string& what) {
        log_.push_back(name_ + ":" + what + "@" + std::to_string(world().frame_number()));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(World, FrameOrderAndCreateRunsAtOnce) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    // Creation outside a frame logs frame 0 and happens inside the create call itself; no frame
    // has to pass first.
    EXPECT_EQ(log, std::vector<std::string>{"a:create@0"});
    // Armed in frame 0 for one frame, so it is due in frame 1, the frame run below.
    a.set_alarm(0, 1);
    log.clear();
    f.world.frame({InputEvent::key_press(8), InputEvent::release(0, 0)});
    // One frame holds the whole order: alarms, then the input events in the order given, then
    // step, then draw. The release at (0, 0) lies on the probe's picture, which starts at -10, so
    // the general release is followed by the one on itself.
    EXPECT_EQ(log, (std::vector<std::string>{"a:alarm0@1", "a:key8@1", "a:release@1", "a:self@1", "a:step@1",
                                             "a:draw@1"}));
}

TEST(World, AlarmsFireOnTheirAbsoluteFrameWhicheverPhaseArmedThem) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    // This arms the alarm in the step phase, which comes after the alarm phase of the same frame.
    // Three frames from frame 1 must mean frame 4.
    a.step = [](Probe& p) {
        if (p.world().frame_number() == 1) p.set_alarm(1, 3);
    };
    // This arms the same alarm from within the alarm phase. A counter lowered once per frame could
    // come out one frame off between the two phases; a due frame fixed at arming time cannot: 1 +
    // 3 = 4, 4 + 3 = 7, 7 + 3 = 10.
    a.alarm = [](Probe& p, int n) {
        if (n == 1 && p.world().frame_number() < 10) p.set_alarm(1, 3);  // re-arms itself
    };
    for (int i = 0; i < 10; ++i) f.world.frame();
    std::vector<std::string> alarms;
    for (auto& s : log) {
        if (s.find("alarm") != std::string::npos) alarms.push_back(s);
    }
    EXPECT_EQ(alarms, (std::vector<std::string>{"a:alarm1@4", "a:alarm1@7", "a:alarm1@10"}));
}

TEST(World, RearmingReplacesAndPeriodsRound) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    // The second call must overwrite the first. Keeping the earlier alarm, or adding the two,
    // would leave 50 or 55 instead of 5.
    a.set_alarm(2, 50);
    a.set_alarm(2, 5);
    EXPECT_EQ(a.alarm_left(2), 5);
    // Periods go to the nearest whole frame with halves going up, so 34.29 gives 34 and 34.5 gives
    // 35. Results below one frame become 1, because an alarm cannot be due in the current frame or
    // the past. 1e300 is held at a ceiling, since converting it straight to an integer would be
    // undefined.
    for (auto [period, frames] :
         {std::pair<double, std::int64_t>{34.29, 34}, {34.5, 35}, {0.2, 1}, {-3.0, 1}, {1e300, 6000000000}}) {
        a.set_alarm(3, period);
        EXPECT_EQ(a.alarm_left(3), frames) << period;
    }
    // NaN needs its own case because every ordered comparison with it is false, so a plain lower
    // or upper limit may let it through. It is expected to count as the shortest period.
    a.set_alarm(3, std::nan(""));
    EXPECT_EQ(a.alarm_left(3), 1);
}

// A broken contract stops the program, naming it, in every build: an alarm index out of range
// would otherwise write into the kind's own first field without a word.
class Other : public engine::Instance {
public:
    // It shares the kind name of Probe but is a different class, which is what lets the test ask
    // first_of for a class that does not fit the instance it finds.
    Other() : Instance("probe") {}
};

TEST(WorldDeathTest, BrokenContractsStopTheProgram) {
    // In this style the child process runs the test again from the start up to the death
    // statement, instead of going on from a bare fork. Either way the statement runs in the child
    // only, so `a` and the world here stay as they were after each expected death.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    EXPECT_DEATH(a.set_alarm(engine::kAlarmCount, 1), "an alarm index is 0 to 11");
    EXPECT_DEATH(a.set_alarm(-1, 1), "an alarm index is 0 to 11");
    EXPECT_DEATH(a.clear_alarm(engine::kAlarmCount), "an alarm index is 0 to 11");
    EXPECT_DEATH((void)a.alarm_left(99), "an alarm index is 0 to 11");
    EXPECT_DEATH(f.world.create<Probe>(0, 0, 0, log, "b", ""), "a kind has a name");
    // The Other instance is created second, so the first of kind "probe" is still `a`. Asking for
    // it as Probe succeeds, and asking for it as Other must stop the program rather than return a
    // wrongly typed reference or pointer.
    f.world.create<Other>(0, 0, 0);
    EXPECT_EQ(f.world.first_of<Probe>("probe"), &a) << "the first of the kind is a Probe";
    EXPECT_DEATH((void)f.world.first_of<Other>("probe"), "first_of asks for the class");
    EXPECT_EQ(f.world.first_of<Probe>("none"), nullptr) << "no instance of a kind is no contract broken";
    // Index 11 is the last valid one. It must be accepted, and an alarm that was never armed reads
    // as no value rather than as zero.
    EXPECT_EQ(a.alarm_left(engine::kAlarmCount - 1), std::nullopt);
}

TEST(World, InstanceCreatedDuringAReleaseDoesNotGetThatRelease) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    Probe* made = nullptr;
    a.release = [&](Probe& p) {
        // The guard limits this to one new instance. Without it the second release would create
        // another probe, and the log would no longer show plainly who received what.
        if (!made) made = &p.world().create<Probe>(0, 0, 0, log, "b");
    };
    f.world.frame({InputEvent::release(0, 0)});
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:release@1"), 0);
    // The next release does reach the new instance, so it was only left out of the dispatch that
    // was running when it was made.
    f.world.frame({InputEvent::release(0, 0)});
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:release@2"), 1);
}

TEST(World, ReleasesGoInCreationOrderThenOnPictures) {
    Fixture f;
    std::vector<std::string> log;
    // The depths are the reverse of what the draw order would need to give the same result: by
    // depth, "second" would come before "first". The expected log therefore shows that input
    // follows creation and not depth.
    f.world.create<Probe>(100, 100, -5, log, "first");
    f.world.create<Probe>(0, 0, 5, log, "second");
    log.clear();
    // The point (105, 95) is inside the picture of "first" and far from that of "second". Both
    // still get the general release, and only "first" gets the one on itself, after the general
    // round has finished for everybody.
    f.world.frame({InputEvent::release(105, 95)});
    std::vector<std::string> input(log.begin(), log.begin() + 3);
    EXPECT_EQ(input, (std::vector<std::string>{"first:release@1", "second:release@1", "first:self@1"}));
}

TEST(World, PictureTestUsesTheSpritesRectangle) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(100, 100, 0, log, "a");  // 20 x 20 around its centre
    // The left and top edges belong to the picture and the right and bottom ones do not: 100 - 10
    // = 90 is in, 109.5 is in, and 90 + 20 = 110 is out. Two pictures side by side therefore never
    // both claim a point on their shared border.
    EXPECT_TRUE(f.world.picture_holds(a, 90, 90));
    EXPECT_TRUE(f.world.picture_holds(a, 109.5, 109.5));
    EXPECT_FALSE(f.world.picture_holds(a, 110, 100));
    EXPECT_FALSE(f.world.picture_holds(a, 89.9, 100));
}

TEST(World, DestroyedInstanceGetsNoFurtherEventsAndIsFreedAtTheEnd) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    auto& b = f.world.create<Probe>(0, 0, 0, log, "b");
    // The id is kept because the instance is freed at the end of the frame, after which the
    // reference `b` must not be used. Looking up the id is the way to ask whether it still exists.
    auto b_id = b.id();
    // Probe `a` was created first and so handles the release first. By the time the turn of `b`
    // comes it is already destroyed, and it must miss this same release as well as the step that
    // follows.
    a.release = [&](Probe&) { b.destroy(); };
    // The alarm is due one frame after the removal, which checks that an alarm still pending goes
    // away with its instance.
    b.set_alarm(0, 2);
    log.clear();
    f.world.frame({InputEvent::release(0, 0)});
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:release@1"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:step@1"), 0);
    EXPECT_EQ(f.world.find(b_id), nullptr);
    EXPECT_EQ(f.world.count("probe"), 1);
    f.world.frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:alarm0@2"), 0);
}

TEST(World, MotionAddsGravityThenMoves) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 100, 0, log, "a");
    // Directions are in degrees counted anticlockwise while y grows downwards, so 90 degrees at
    // speed 10 becomes a vspeed of -10. The tolerance is there because the cosine of 90 degrees is
    // not exactly zero in floating point.
    a.set_motion(90, 10);  // straight up
    a.gravity = 0.5;
    EXPECT_NEAR(a.vspeed, -10, 1e-12);
    EXPECT_NEAR(a.hspeed, 0, 1e-12);
    f.world.frame();
    // Gravity is added before the move: -10 + 0.5 = -9.5 takes y from 100 to 90.5, and then -9
    // takes it to 81.5. Moving first would give 90 after the first frame.
    EXPECT_NEAR(a.y, 90.5, 1e-12);
    f.world.frame();
    EXPECT_NEAR(a.y, 81.5, 1e-12);
    a.set_motion(0, 3);
    f.world.frame();
    EXPECT_NEAR(a.x, 3, 1e-12);
}

// Motion comes between the step and the collisions: a pair that only meets once this frame's
// motion is done collides in this frame, seeing the moved positions.
TEST(World, CollisionsSeeThisFramesMotion) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    // The box of `a` covers -10 to 9 and that of `b` covers 15 to 34. After a motion of 10 the box
    // of `a` covers 0 to 19 and overlaps, so a collision in frame 1 is possible only with the
    // moved position.
    auto& b = f.world.create<Probe>(25, 0, 0, log, "b");  // boxes 20 wide: 5 pixels apart
    a.collide = true;
    a.set_motion(0, 10);
    // Neither position can be -1 in this test, so a hook that never ran shows up as a mismatch
    // instead of passing by chance.
    double x_in_step = -1, x_in_collision = -1;
    a.step = [&](Probe& p) { x_in_step = p.x; };
    a.collision = [&](Probe& p, engine::Instance&) { x_in_collision = p.x; };
    (void)b;
    log.clear();
    f.world.frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:collision@1"), 1) << "they meet after frame 1's motion";
    EXPECT_EQ(x_in_step, 0);
    EXPECT_EQ(x_in_collision, 10);
    auto step_at = std::find(log.begin(), log.end(), "a:step@1");
    auto collision_at = std::find(log.begin(), log.end(), "a:collision@1");
    auto draw_at = std::find(log.begin(), log.end(), "a:draw@1");
    EXPECT_LT(step_at, collision_at);
    EXPECT_LT(collision_at, draw_at);
}

// Collision boxes are inclusive pixel boxes: two boxes that share only an edge or a corner
// pixel collide; one pixel further apart, they do not.
TEST(World, BoxesThatOnlyTouchCollide) {
    // box20's box is pixels 0 to 19 of its picture, so at 19 pixels apart the last column of one
    // is the first of the other.
    struct Case {
        // With `a` at 100 its box ends at pixel 109. At dx = 19 the other box starts at 109 and
        // shares that column; at 19.5 it starts at 109.5 and is already past it. In the two last
        // rows one axis touches and the other does not, so both axes have to meet.
        double dx, dy;
        bool meet;
    } cases[] = {
        {19, 0, true},  {-19, 0, true}, {0, 19, true},   {0, -19, true},   {19, 19, true},  {-19, 19, true},
        {20, 0, false}, {0, 20, false}, {-20, 0, false}, {19.5, 0, false}, {19, 20, false}, {20, 19, false},
    };
    for (const Case& c : cases) {
        // A new world for each case puts the frame count back to 0, so the entry looked for is
        // always the one of frame 1.
        Fixture f;
        std::vector<std::string> log;
        auto& a = f.world.create<Probe>(100, 100, 0, log, "a");
        f.world.create<Probe>(100 + c.dx, 100 + c.dy, 0, log, "b");
        // Only `a` looks for collisions, so a meeting gives one entry under its name, not one for
        // each side.
        a.collide = true;
        f.world.frame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "a:collision@1"), c.meet ? 1 : 0)
            << "b at (" << c.dx << ", " << c.dy << ") from a";
    }
}

TEST(World, CollisionPairsAreFoundFirstAndASideRemovedEarlierIsSkipped) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    auto& b = f.world.create<Probe>(5, 5, 0, log, "b");
    auto& c = f.world.create<Probe>(500, 500, 0, log, "c");
    // With `a` and `b` both looking, the overlap gives two pairs, a with b and b with a. Both are
    // found before a handler runs, so the second pair still exists once `b` is destroyed and has
    // to be passed over when its turn comes. `c` is out of reach and must stay silent.
    a.collide = b.collide = c.collide = true;
    // a removes the one it touches: b's own pair with a must then be skipped.
    a.collision = [](Probe&, engine::Instance& other) { other.destroy(); };
    log.clear();
    f.world.frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:collision@1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:collision@1"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:collision@1"), 0);
}

// Only the kinds an instance has a handler for are tested, and the pairs still come in
// creation order of both sides whatever order the kinds are listed in.
TEST(World, CollisionsMeetOnlyTheKindsNamedInCreationOrder) {
    Fixture f;
    std::vector<std::string> log;
    auto& tool = f.world.create<Probe>(0, 0, 0, log, "tool", "tool");
    f.world.create<Probe>(2, 2, 0, log, "pot2", "pot");
    f.world.create<Probe>(3, 3, 0, log, "rock", "rock");
    f.world.create<Probe>(4, 4, 0, log, "dragon", "dragon");
    f.world.create<Probe>(1, 1, 0, log, "pot5", "pot");
    f.world.create<Probe>(90, 90, 0, log, "far", "pot");  // the right kind, out of reach
    auto& other = f.world.create<Probe>(0, 0, 0, log, "tool2", "tool");
    tool.collide = other.collide = true;
    // The list names "dragon" before "pot", yet the expected meetings follow the ids 2, 4, 5. The
    // rock, id 3, overlaps too but is not listed. The second tool also overlaps, and the first
    // does not meet it because its own list lacks "tool": a pair is one-way.
    tool.targets = {"dragon", "pot"};
    other.targets = {"tool"};  // its own kind: it meets the first tool, never itself
    std::vector<std::string> met;
    auto note = [&](Probe& self, engine::Instance& o) {
        met.push_back(self.kind() + ">" + o.kind() + "@" + std::to_string(o.id()));
    };
    tool.collision = other.collision = note;
    f.world.frame();
    EXPECT_EQ(met, (std::vector<std::string>{"tool>pot@2", "tool>dragon@4", "tool>pot@5", "tool>tool@1"}));
}

TEST(World, DrawsLargerDepthFirstTiesInCreationOrder) {
    Fixture f;
    std::vector<std::string> log;
    f.world.create<Probe>(0, 0, -1, log, "front");
    f.world.create<Probe>(0, 0, 10, log, "back");
    f.world.create<Probe>(0, 0, 0, log, "mid1");
    f.world.create<Probe>(0, 0, 0, log, "mid2");
    log.clear();
    f.world.frame();
    std::vector<std::string> draws;
    for (auto& s : log) {
        // Cutting at the colon turns "back:draw@1" into "back", so the comparison is about order
        // alone.
        if (s.find(":draw") != std::string::npos) draws.push_back(s.substr(0, s.find(':')));
    }
    EXPECT_EQ(draws, (std::vector<std::string>{"back", "mid1", "mid2", "front"}));
    EXPECT_EQ(f.world.display().size(), 4u);
}

TEST(World, AnimationAdvancesAndWraps) {
    Fixture f;
    std::vector<std::string> log;
    auto& a = f.world.create<Probe>(0, 0, 0, log, "a");
    a.sprite = "strip3";
    a.image_speed = 0.5;
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) {
        f.world.frame();
        // There is only one instance, so the last command on the display list is its picture.
        frames.push_back(f.world.display().back().frame);
    }
    // At half a picture per frame each picture lasts two frames, and after the last of the three
    // it starts again at 0. The single 0 at the front fixes when the advance becomes visible: a
    // list starting 0, 0, 1 would mean that the animation runs one frame late.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 0, 0}));
}

TEST(Services, ClockAdvancesAndCarries) {
    engine::FrameClock clock({2026, 12, 31, 23, 59, 59});
    EXPECT_EQ(clock.now(), (engine::LocalTime{2026, 12, 31, 23, 59, 59}));
    // Sixty frames make one second. Starting at 23:59:59 on the last day of the year, that one
    // second has to carry through minute, hour, day, month and year.
    clock.set_frame(60);
    EXPECT_EQ(clock.now(), (engine::LocalTime{2027, 1, 1, 0, 0, 0}));
    // 2028 is a leap year, so one hour after 23:00 on 28 February is the 29th and not 1 March.
    EXPECT_EQ(engine::add_seconds({2028, 2, 28, 23, 0, 0}, 3600), (engine::LocalTime{2028, 2, 29, 0, 0, 0}));
}

TEST(Services, ParseLocalTime) {
    EXPECT_EQ(engine::parse_local_time("2026-12-22T07:05:09"), (engine::LocalTime{2026, 12, 22, 7, 5, 9}));
    // Each text breaks one rule: nothing at all, a missing time, a space in place of the T, a day
    // the month does not have, an hour past 23, a letter inside a number, and a character left
    // over at the end. Passing the pattern is thus not enough; the values must form a real time
    // and use up the whole text.
    for (const char* bad : {"", "2026-12-22", "2026-12-22 07:05:09", "2026-02-30T00:00:00",
                            "2026-12-22T24:00:00", "2026-1a-22T07:05:09", "2026-12-22T07:05:09Z"}) {
        EXPECT_FALSE(engine::parse_local_time(bad)) << bad;
    }
}

TEST(Services, ScriptedRandomMatchesByRange) {
    engine::ScriptedRandom r;
    r.script(1, 100, 7);
    r.script(1, 10, 3);
    // The range 1 to 10 was scripted second and is asked for first. Values are matched by their
    // range and not by the order of scripting, so code that adds a roll of another range does not
    // disturb a test.
    EXPECT_EQ(r.integer(1, 10), 3);
    // Nothing is scripted for this range, so any value within the bounds will do and the scripted
    // 7 must stay waiting.
    auto fallback = r.integer(0, 360);
    EXPECT_GE(fallback, 0);
    EXPECT_LE(fallback, 360);
    EXPECT_EQ(r.integer(1, 100), 7);
    EXPECT_EQ(r.pending(), 0u);
    // A value outside its own range is refused when it is scripted, so the mistake shows in the
    // test that made it and not later in the game code.
    EXPECT_THROW(r.script(1, 10, 11), std::logic_error);

    // Refusing applies to a roll that has no script left: the 5 is still handed out, and only the
    // next request throws.
    r.refuse_unscripted(1, 1000);
    r.script(1, 1000, 5);
    EXPECT_EQ(r.integer(1, 1000), 5);
    EXPECT_THROW(r.integer(1, 1000), std::logic_error) << "a roll nobody scripted is a broken test";
    EXPECT_NO_THROW(r.integer(1, 100)) << "other ranges still fall back";
}

TEST(Services, SeededRandomStaysInRange) {
    engine::SeededRandom r(42);
    for (int i = 0; i < 10000; ++i) {
        auto v = r.integer(1, 3);
        // Whole numbers include both bounds, while the real range leaves out its upper one.
        ASSERT_TRUE(v >= 1 && v <= 3);
        double d = r.real(7, 12);
        ASSERT_TRUE(d >= 7 && d < 12);
    }
}

// Message boxes are kept for a host that takes them after each frame, and only until the next
// frame begins: a host that never takes them does not gather one a box.
TEST(World, MessagesShownAreKeptUntilTheNextFrame) {
    Fixture f;
    f.world.message("start-up");
    for (int i = 0; i < 100; ++i) {
        f.world.frame({});
        f.world.message("box " + std::to_string(i));
    }
    const engine::MessageList kept = f.world.take_messages();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, "box 99");
    EXPECT_TRUE(f.world.take_messages().empty());
}

// The numbers a seed gives are part of the game (replays, bug reports, the same game on every
// build). These were worked out from the engine's raw output by the written rule, outside the
// game's code; a change of the mapping, or a standard library's own mapping slipping back in,
// shows here.
TEST(Services, SeededRandomGivesThePinnedSequence) {
    engine::SeededRandom r(42);
    std::vector<std::int64_t> ints;
    // All draws come from one generator in a fixed order, so one extra or missing draw anywhere
    // shifts every number after it. New checks belong at the end.
    for (int i = 0; i < 5; ++i) ints.push_back(r.integer(1, 100));
    ints.push_back(r.integer(0, 360));
    // The full 64-bit range has 2^64 values, one more than an unsigned 64-bit number can hold, so
    // a size worked out as high - low + 1 wraps to 0. The mapping must cope with that case
    // separately.
    ints.push_back(
        r.integer(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
    ints.push_back(r.integer(5, -5));  // reversed bounds: the range -5..5
    EXPECT_EQ(ints, (std::vector<std::int64_t>{7, 25, 51, 63, 82, 32, 1375579315383837728, 1}));
    // The doubles are compared exactly on purpose: a replay needs the same bits, not a value that
    // is merely close.
    EXPECT_EQ(r.real(7, 12), 8.369370508685854);
    EXPECT_EQ(r.real(7, 12), 8.951354407071468);
    EXPECT_EQ(r.real(7, 12), 7.061913855660073);
    EXPECT_EQ(r.real(3, 3), 3);                // an empty range draws nothing...
    EXPECT_EQ(r.integer(1, 1000000), 974663);  // ...so this is the next raw draw's number
}

TEST(Sprites, ManifestRejectsBadLines) {
    // The three lines fail in different ways: too few fields, a field that is not a number, and a
    // sprite with zero frames, which would leave no picture to draw.
    EXPECT_THROW(engine::SpriteManifest::parse("a, 1, 2\n"), std::runtime_error);
    EXPECT_THROW(engine::SpriteManifest::parse("a, x, 1, 1, 0, 0, 0, 0, 0, 0\n"), std::runtime_error);
    EXPECT_THROW(engine::SpriteManifest::parse("a, 0, 1, 1, 0, 0, 0, 0, 0, 0\n"), std::runtime_error);
    EXPECT_NO_THROW(engine::SpriteManifest::builtin());
    EXPECT_NE(engine::SpriteManifest::builtin().find("s_potato"), nullptr);
}

}  // namespace
