#pragma once
// The game's world: the engine's world plus the one game state record, its save file and the
// settings the game reads.
#include "engine/instance.h"
#include "engine/world.h"
#include "state/game_settings.h"
#include "state/game_state.h"
#include "state/save_file.h"

namespace state {

class Game : public engine::World {
public:
    explicit Game(engine::Services services, GameSettings settings = {})
        : World(services), settings(settings), save_file_(services.save) {}

    GameState st;
    // As the player chose them; the session changes them between frames, and records it.
    GameSettings settings;

    void gameload() { save_file_.gameload(st); }
    void gamesave() { save_file_.gamesave(st); }
    void timeload() { save_file_.timeload(st); }
    void timesave() { save_file_.timesave(st); }
    // The save loaded came from a newer game (the player is told so once).
    bool save_from_newer_game() { return save_file_.from_newer_game(); }
    // The whole record, as the back key saves it before the game ends.
    void save_all() {
        gamesave();
        timesave();
    }

    // Ends the game after this frame.
    void end_game() { services().quit.request(); }

private:
    SaveFile save_file_;
};

// Base of every game kind: an instance that knows the game it lives in.
class Kind : public engine::Instance {
protected:
    using Instance::Instance;
    Game& game() const { return static_cast<Game&>(world()); }
    GameState& st() const { return game().st; }
    // How this game shows amounts.
    Notation notation() const { return game().settings.notation; }
};

}  // namespace state
