#pragma once
// What owning an animal adds once, and what each equipped tool makes of the base stats.
namespace farm {

struct AnimalBonus {
    double potatoget, potatoattack, attackspeed;
};

// Rows 1 to 8; row 0 is unused.
inline constexpr AnimalBonus kAnimalBonus[9] = {
    {0, 0, 0},       {0, 0, 50},  // rabbit
    {30, 0, 0},                   // turtle
    {0, 30, 0},                   // crow
    {50, 0, 0},                   // snake
    {0, 50, 50},                  // bear
    {50, 100, 100},               // elephant
    {100, 50, 150},               // giraffe
    {200, 200, 200},              // fire dragon
};

struct ToolTotals {
    double yield, attack, speed;
    double attack_factor;  // the seven-branched sword doubles the whole attack
};

inline constexpr ToolTotals kToolTotals[9] = {
    {0, 0, 0, 1},        {1, 1, 100, 1},  // pickaxe
    {10, 10, 200, 1},                     // trowel
    {15, 15, 250, 1},                     // watering can
    {70, 50, 300, 1},                     // harvest sickle
    {50, 80, 400, 1},                     // sparrow
    {120, 150, 600, 1},                   // fire sword
    {150, 150, 700, 1},                   // golden pickaxe
    {300, 300, 1000, 2},                  // seven-branched sword
};

}  // namespace farm
