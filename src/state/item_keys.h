#pragma once
// The save keys of the tools and the animals, made from their rows: each row names its two
// keys, its tier is its place in the list and the default is what a game begins with.
#include <array>
#include <cstddef>
#include <string_view>

#include "content/item.h"

namespace state {

struct ItemKey {
    std::string_view name;
    int tier;
    double load_default;
    int since;  // the save format that brought the key
};

// How many of each tier are owned.
template <std::size_t N>
constexpr std::array<ItemKey, N> owned_keys(const std::array<content::Item, N>& items) {
    std::array<ItemKey, N> keys{};
    for (std::size_t i = 0; i < N; ++i)
        keys[i] = {items[i].keys.owned, static_cast<int>(i + 1), items[i].start, items[i].keys.since};
    return keys;
}

// Whether a tool is equipped (the one a game begins with is), or whether an animal's stats have
// been added (none at the start: the first step adds those of every animal owned).
template <std::size_t N>
constexpr std::array<ItemKey, N> on_keys(const std::array<content::Item, N>& items, bool equips) {
    std::array<ItemKey, N> keys{};
    for (std::size_t i = 0; i < N; ++i) {
        keys[i] = {items[i].keys.on, static_cast<int>(i + 1), equips ? items[i].start : 0, items[i].keys.since};
    }
    return keys;
}

}  // namespace state
