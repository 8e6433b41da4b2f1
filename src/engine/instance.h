#pragma once
// An instance of a game kind. A kind overrides only the handlers it has.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/contract.h"
#include "engine/display_list.h"

namespace engine {

class World;

inline constexpr int kAlarmCount = 12;
inline constexpr const char* kAlarmIndexContract = "an alarm index is 0 to 11";

// Hands out (name, value) pairs of an instance's own fields, for dumps and tests.
using FieldVisitor = std::function<void(std::string_view name, double value)>;

class Instance {
public:
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // ---- handlers -------------------------------------------------------------------
    virtual void on_create() {}
    virtual void on_alarm(int /*n*/) {}
    virtual void on_step() {}
    // Called for each live instance of a kind in collision_kinds() whose box this one overlaps.
    virtual void on_collision(Instance& /*other*/) {}
    virtual void on_release(double /*x*/, double /*y*/) {}       // anywhere on the screen
    virtual void on_release_self(double /*x*/, double /*y*/) {}  // on this instance's picture
    virtual void on_key(int /*code*/) {}
    // Default: the instance's own sprite at its frame, position and angle.
    virtual void on_draw(Canvas& canvas);

    // The kinds this one has a collision handler for; none by default. Only these pairs are
    // ever tested, so a kind that meets nothing costs nothing in the collision phase.
    virtual std::span<const std::string_view> collision_kinds() const { return {}; }
    // The kind's own fields, for dumps (not the engine's position and motion).
    virtual void visit_fields(const FieldVisitor& /*visit*/) const {}

    // ---- identity -------------------------------------------------------------------
    const std::string& kind() const { return kind_; }
    std::uint64_t id() const { return id_; }  // creation order; never reused
    bool alive() const { return alive_; }
    World& world() const { return *world_; }

    // Marks the instance dead: it gets no further events and is freed at the end of the frame.
    void destroy() { alive_ = false; }

    // ---- alarms ---------------------------------------------------------------------
    // n is 0 to kAlarmCount - 1 (a broken contract otherwise). Arms alarm n to fire `frames` frames from the
    // current frame. Re-arming replaces. Fractional periods round to the nearest whole frame; anything below
    // 1 (and not-a-number) becomes 1 frame, so an armed alarm always fires.
    void set_alarm(int n, double frames);
    void clear_alarm(int n) {
        expects(n >= 0 && n < kAlarmCount, kAlarmIndexContract);
        alarm_due_[n] = 0;
    }
    // Frames until alarm n fires, or nullopt when it is not armed.
    std::optional<std::int64_t> alarm_left(int n) const;

    // ---- motion ---------------------------------------------------------------------
    // Direction in degrees counter-clockwise (90 is straight up), speed in pixels a frame.
    void set_motion(double direction_deg, double speed);
    double speed() const;
    double direction() const;

    double x = 0, y = 0;
    double depth = 0;
    double hspeed = 0, vspeed = 0;  // pixels a frame; vspeed grows downward
    double gravity = 0;             // added to vspeed every frame (pulls straight down)
    std::string sprite;
    double image_index = 0;  // current picture of the sprite (fractional while animating)
    double image_speed = 0;  // pictures a frame
    double image_angle = 0;  // degrees counter-clockwise

protected:
    // Every kind has a name: lookups, collisions and dumps go by it.
    explicit Instance(std::string kind) : kind_(std::move(kind)) {
        expects(!kind_.empty(), "a kind has a name");
    }
    int current_picture() const;

private:
    friend class World;
    std::string kind_;
    std::uint64_t id_ = 0;
    World* world_ = nullptr;
    bool alive_ = true;
    std::array<std::int64_t, kAlarmCount> alarm_due_{};  // absolute frame; 0 when off
};

// Rounds a period in frames by the rule of set_alarm().
std::int64_t whole_frames(double frames);

}  // namespace engine
