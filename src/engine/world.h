#pragma once
// The world: the live instances, the frame loop and the services they share.
//
// One frame, top to bottom (World::frame):
//   1. alarms that are due this frame, instance by instance in creation order
//   2. input: key presses, then touch releases, in the order they came
//   3. step
//   4. motion: gravity into the downward speed, then the move; animation advances
//   5. collisions: overlapping pairs first, then their handlers
//   6. draw into the display list, larger depth first
//   7. the dead are freed
// Every phase walks a snapshot taken when it starts: an instance created during a phase
// joins from the next phase on, and one destroyed gets no further events.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/display_list.h"
#include "engine/instance.h"
#include "engine/services.h"
#include "engine/sprites.h"

namespace engine {

class TimeClient;

struct Services {
    Random& random;
    DeviceClock& clock;
    SaveStore& save;
    Quit& quit;
    const SpriteManifest& sprites = SpriteManifest::builtin();
    TimeClient* time = nullptr;  // the time server; none means the time check cannot pass
};

inline constexpr int kBackKey = 8;  // Backspace, which the device's back key delivers

struct InputEvent {
    enum class Kind { Release, Key };
    Kind kind = Kind::Release;
    double x = 0, y = 0;  // logical screen pixels, for a release
    int key = 0;          // key code, for a key press
    static InputEvent release(double x, double y) { return {Kind::Release, x, y, 0}; }
    static InputEvent key_press(int code) { return {Kind::Key, 0, 0, code}; }
};

class World {
public:
    explicit World(Services services) : services_(services) {}
    virtual ~World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creates an instance, runs its create handler at once and returns it.
    template <class T, class... Args>
    T& create(double x, double y, double depth, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned), x, y, depth);
        ref.on_create();
        return ref;
    }

    // Runs one frame with the given input; afterwards display() holds what it drew.
    void frame(const std::vector<InputEvent>& input = {});
    std::int64_t frame_number() const { return frame_; }

    // ---- looking up instances ---------------------------------------------------------
    [[nodiscard]] Instance* find(std::uint64_t id) const;  // nullptr once it is dead or freed
    [[nodiscard]] Instance* first(std::string_view kind) const;
    // The first of a kind as its class; nullptr when none lives. Every instance of a kind is of
    // one class, so asking for another is a broken contract, not a kind that is not there.
    template <class T>
    [[nodiscard]] T* first_of(std::string_view kind) const {
        Instance* found = first(kind);
        T* typed = dynamic_cast<T*>(found);
        expects(found == nullptr || typed != nullptr, "first_of asks for the class of the kind's instances");
        return typed;
    }
    [[nodiscard]] int count(std::string_view kind) const;
    void destroy_all(std::string_view kind);
    // The live instances in creation order.
    std::vector<Instance*> live() const;

    // ---- output of the current frame ----------------------------------------------------
    void play(std::string_view cue) { sound({SoundCommand::Kind::Play, std::string(cue)}); }
    void loop(std::string_view cue) { sound({SoundCommand::Kind::Loop, std::string(cue)}); }
    void stop(std::string_view cue) { sound({SoundCommand::Kind::Stop, std::string(cue)}); }
    void message(std::string_view text) { messages_.push_back({std::string(text), sounds_raised_}); }
    // While a modal instance is set and alive, every touch release goes to its on_release
    // alone, so the tap that closes a message box does nothing else. Keys still reach all.
    void set_modal(const Instance* modal) { modal_ = modal ? modal->id() : 0; }

    const DisplayList& display() const { return display_; }
    // Sound commands raised since the last call (start-up's come before frame 1's).
    SoundList take_sounds() { return std::exchange(sounds_, {}); }
    // Message boxes shown since the last frame began, or since start-up until frame 1 (only
    // hosts that log them take them, after each frame: one a box).
    MessageList take_messages() { return std::exchange(messages_, {}); }
    const SoundList& pending_sounds() const { return sounds_; }

    Services& services() { return services_; }
    Random& random() { return services_.random; }
    const SpriteManifest& sprites() const { return services_.sprites; }

    // True when the point lies on the instance's picture (its full rectangle, unrotated).
    bool picture_holds(const Instance& inst, double x, double y) const;

private:
    void sound(SoundCommand c) {
        sounds_.push_back(std::move(c));
        ++sounds_raised_;
    }
    void adopt(std::unique_ptr<Instance> inst, double x, double y, double depth);
    void run_alarms();
    void run_input(const std::vector<InputEvent>& input);
    void run_motion();
    void run_collisions();
    void run_draw();
    void free_dead();

    Services services_;
    std::vector<std::unique_ptr<Instance>> instances_;  // creation order
    std::uint64_t next_id_ = 1;
    std::int64_t frame_ = 0;
    DisplayList display_;
    SoundList sounds_;
    MessageList messages_;
    std::size_t sounds_raised_ = 0;  // since the world began, for the messages' place among them
    std::uint64_t modal_ = 0;        // id of the instance that takes the releases, 0 for none
};

}  // namespace engine
