#pragma once
// Turned copies of sprite frames, for a renderer that turns pictures on the CPU (SDL's
// software renderer makes a fresh turned copy on every draw). Each frame at each angle is
// turned once and kept within a budget in bytes (times the scale: the turned things are small,
// and a spinning tool's angles are worth keeping at any size). The game turns things by whole
// degrees, so a spinning tool soon finds every angle ready. A copy not drawn for a while goes
// first; while every copy kept is in use, a new one is drawn and not kept: spinning things
// come round to their angles in turn, and a full cache that let its oldest copy go for each
// new one would have let go of the very next one wanted, every time.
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
    // A copy not drawn in this many frames may make room for a new one.
    static constexpr std::uint64_t kIdleFrames = 240;

    explicit RotatedSprites(float scale = 1) { set_scale(scale); }
    ~RotatedSprites();
    RotatedSprites(const RotatedSprites&) = delete;
    RotatedSprites& operator=(const RotatedSprites&) = delete;

    // The `frame` rectangle of `pixels` (ARGB8888) turned counter-clockwise by `degrees`
    // around (turn_x, turn_y), given in the frame's pixels. The copy stays valid until the
    // next get(), forget() or clear(); nullptr when it cannot be made. `source` says what the
    // pixels are a picture of (by default the pixels themselves): a copy kept is found again
    // for the same source, frame and angle though the pixels were freed and decoded again
    // since, so a picture that comes and goes is not turned anew each time it comes back.
    const TurnedFrame* get(SDL_Surface* pixels, SDL_Rect frame, double turn_x, double turn_y, double degrees,
                           const void* source = nullptr);
    // Drops the copies of `source` (the pixels themselves, or what get() was told they show),
    // which is about to go.
    void forget(const void* source);
    // A frame was drawn: copies not drawn for kIdleFrames of them may go.
    void next_frame() { ++frame_; }
    // Empties the cache, and sets its budget for pictures at `scale`.
    void set_scale(float scale);
    void clear();

    std::size_t size() const { return copies_.size(); }
    std::size_t bytes() const { return bytes_; }
    // How many copies have been turned so far; a copy found kept does not count.
    std::uint64_t turned() const { return turned_; }

private:
    struct Key {
        const void* source;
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
        std::uint64_t drawn = 0;  // the frame it was last asked for in
    };

    void drop(std::list<Entry>::iterator it);
    // Makes room for `bytes` more from copies gone idle; false when there is none to make.
    bool make_room(std::size_t bytes);
    void free_spare();

    std::list<Entry> copies_;  // most recently used first
    std::size_t bytes_ = 0, budget_ = kBudgetAt1x;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    TurnedFrame spare_;  // the last copy drawn but not kept
    std::uint64_t frame_ = 0, turned_ = 0;
};

// Turns `frame` of `pixels` as RotatedSprites::get() describes, into a new ARGB8888 surface
// (straight alpha, filtered), and says where its corner lies from the turning point.
SDL_Surface* turn_frame(SDL_Surface* pixels, SDL_Rect frame, double turn_x, double turn_y, double degrees,
                        int& left, int& top);

}  // namespace sdl
