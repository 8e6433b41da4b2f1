#pragma once
// A game as a front end sees it: input in, one frame at a time; a picture and sounds out. The
// front end owns the window or canvas and the pacing; everything else a frame brings (what the
// save store has to tell, message boxes, the end) happens on the game's side of this line.
#include <vector>

#include "engine/display_list.h"
#include "engine/sprites.h"
#include "engine/world.h"

namespace engine {

class RunningGame {
public:
    virtual ~RunningGame() = default;
    // Runs the next frame with the input that came since the last one.
    virtual void frame(const std::vector<InputEvent>& input) = 0;
    // True once the game has asked to end (the back key saved it): no frame runs after.
    virtual bool ended() const = 0;
    // What the last frame drew.
    virtual const DisplayList& display() const = 0;
    // Sound commands raised since the last call; start-up's come before the first frame's.
    virtual SoundList take_sounds() = 0;
    virtual const SpriteManifest& sprites() const = 0;
};

}  // namespace engine
