#pragma once
// The shape of one row of the item tables: everything the game knows about a tool or an animal,
// so that what an item is, costs, looks like and is saved as is written once, in its row.
// Some columns belong to one of the two lists only and stay empty in the other.
#include <cstddef>
#include <span>

namespace content {

// What an item adds to the harvest: an owned animal adds it once to the base stats, the
// equipped tool on top of them.
struct Stats {
    double yield, attack, speed;  // speed in percent
};

// A draw roll r (1 to 10000) hits the item when lo < r <= hi; {0, 0} never does.
struct Odds {
    int lo, hi;
};

struct DrawOdds {
    Odds single, ten_fold;
    bool rare;  // a rare result only sounds otherwise
};

// A clear of a floor at least `from` rolls 1..`range` once for the tier's tool and animal
// together; the item drops on [lo, hi]. from 0: the item never drops.
struct Drop {
    double from;
    int range, lo, hi;
};

// The two save keys of an item: how many are owned, and "on": the tool is equipped, or the
// animal's stats have been added. `since` is the save format that brought them: the first
// eight of each list are in every save; an item added later names the next format, and its
// keys go after every key saved before it.
struct SaveKeys {
    const char* owned;
    const char* on;
    int since = 0;
};

struct Item {
    const char* kind;  // its kind on the field: the thrown tool, the standing animal
    const char* name;  // Korean, on the card and under a draw's result
    Stats stats;
    double cost;  // potatoes in the shop; 0: not sold
    // In the tab's grid, the draws and the drop list; a pickup, which names its picture by the
    // tier, shows the same one.
    const char* icon;
    const char* picture;  // the tool in flight, the animal on the field
    double image_speed;   // pictures a frame
    const char* cue;      // the tool's hit, the animal's call; "" for a quiet animal
    DrawOdds draw;
    Drop drop;
    SaveKeys keys;
    double start = 0;  // owned (and a tool equipped) when a game begins

    // Tools only.
    double attack_factor = 1;   // multiplies the whole attack while equipped
    double fall = 0, spin = 0;  // pixels a frame down; degrees a frame counter-clockwise

    // Animals only: where it stands.
    double x = 0, y = 0, depth = 0;
};

// Rows are listed by tier from 1; tier t is row t - 1.
using Items = std::span<const Item>;

constexpr const Item& tier_of(Items items, int tier) {
    return items[static_cast<std::size_t>(tier - 1)];
}

}  // namespace content
