#pragma once
// Turned copies of sprite frames, for a renderer that turns pictures on the CPU (SDL's
// software renderer makes a fresh turned copy on every draw). Each frame at each angle is
// turned once and kept; least recently used copies go first once the copies kept pass a
// budget in bytes (times the scale: the turned things are small, and a spinning tool's angles
// are worth keeping at any size). The game turns things by whole degrees, so a spinning tool
// soon finds every angle ready.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace sdl {

struct TurnedFrame {
    SDL_Surface* pixels = nullptr;  // ARGB8888, straight alpha
    // Where the copy's top-left corner lies from the turning point, and its size, in texture pixels.
    int left = 0, top = 0, width = 0, height = 0;
};

class RotatedSprites {
public:
    static constexpr std::size_t kBudgetAt1x = 7u << 20;
    static constexpr int kStepsPerDegree = 4;  // angles closer than this are one copy

    explicit RotatedSprites(float scale = 1) { set_scale(scale); }
    ~RotatedSprites();
    RotatedSprites(const RotatedSprites&) = delete;
    RotatedSprites& operator=(const RotatedSprites&) = delete;

    // The `frame` rectangle of `pixels` (ARGB8888) turned counter-clockwise by `degrees`
    // around (turn_x, turn_y), given in the frame's pixels. The copy stays valid until the
    // cache next evicts or is cleared; nullptr when it cannot be made.
    const TurnedFrame* get(SDL_Surface* pixels, SDL_Rect frame, double turn_x, double turn_y, double degrees);
    // Drops the copies turned from `pixels`, which are about to go.
    void forget(const SDL_Surface* pixels);
    // Empties the cache, and sets its budget for pictures at `scale`.
    void set_scale(float scale);
    void clear();

    std::size_t size() const { return copies_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Key {
        const SDL_Surface* pixels;
        int frame_x, frame_y;
        std::int32_t steps;  // the angle, in 1/kStepsPerDegree of a degree, from 0 to one turn
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        TurnedFrame copy;
    };

    void drop(std::list<Entry>::iterator it);

    std::list<Entry> copies_;  // most recently used first
    std::size_t bytes_ = 0, budget_ = kBudgetAt1x;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

// Turns `frame` of `pixels` as RotatedSprites::get() describes, into a new ARGB8888 surface
// (straight alpha, filtered), and says where its corner lies from the turning point.
SDL_Surface* turn_frame(SDL_Surface* pixels, SDL_Rect frame, double turn_x, double turn_y, double degrees,
                        int& left, int& top);

}  // namespace sdl
