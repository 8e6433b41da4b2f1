#pragma once
// The engine's contracts: what a caller must hold to when it calls in. A broken contract is a
// bug in the game's code, never a condition of play, so it is not handled: the program stops
// at once, in every build, saying which contract broke, instead of writing where it must not.
namespace engine {

[[noreturn]] void contract_broken(const char* contract);

inline void expects(bool holds, const char* contract) {
    if (!holds) contract_broken(contract);
}

}  // namespace engine
