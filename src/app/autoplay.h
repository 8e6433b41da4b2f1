#pragma once
// The autoplayer: plays the headless game by the same touch releases a player would make. It
// reads the game state, the live pop-ups and the game's own touch boxes to choose where to
// tap, and never writes the state; for a given game it always makes the same taps.
//
//   idle    no taps at all
//   frugal  buys the cheapest affordable upgrade with potatoes (the four harvest upgrades, the
//           next better tool and every animal not yet owned in the shop), the attack speed
//           upgrade whenever its rubies are there, and equips the best tool owned
//   eager   as frugal, and: draws with the rubies left over, merges whenever ten and one are
//           owned, enters the tower on every daily entry and doubles its reward, claims the
//           daily reward and the bonus boxes (doubled where it can), and takes the old man's
//           offer when it is worth more than ten of the cheapest harvest upgrade
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/world.h"
#include "state/game.h"

namespace app {

enum class Policy { Idle, Frugal, Eager };

// "idle", "frugal" or "eager"; nullopt for any other word.
[[nodiscard]] std::optional<Policy> parse_policy(std::string_view word);
inline constexpr const char* kPolicyNames = "idle, frugal, eager";

class Autoplayer {
public:
    explicit Autoplayer(Policy policy) : policy_(policy) {}

    // The release to make in the input phase of the coming frame, if any, decided from the game
    // as the last frame left it. At most one tap every kTapGap frames, as a quick thumb.
    std::optional<engine::InputEvent> next_tap(const state::Game& game);

    static constexpr std::int64_t kTapGap = 6;

private:
    std::optional<engine::InputEvent> decide(const state::Game& game);

    Policy policy_;
    std::int64_t last_tap_frame_ = -kTapGap;
    double last_offer_floor_ = 0;     // the floor on which the old man was last asked
    bool next_draw_animals_ = false;  // eager draws take turns between the two draws
};

}  // namespace app
