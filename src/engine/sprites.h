#pragma once
// The sprite manifest: every picture's frame count, size, origin and collision box.
// It is data (assets/sprites.csv), compiled into the game so that headless runs need no images.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct SpriteInfo {
    std::string name;
    int frames = 1;
    int width = 0, height = 0;
    int origin_x = 0, origin_y = 0;
    // Collision box in picture pixels, inclusive: left, top, right, bottom.
    int box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
};

struct Box {
    double left, top, right, bottom;
};

class SpriteManifest {
public:
    // Parses "name,frames,width,height,origin_x,origin_y,box_left,box_top,box_right,box_bottom"
    // lines; '#' starts a comment line. Throws std::runtime_error naming a bad line.
    static SpriteManifest parse(std::string_view text);
    // The manifest built into the game.
    static const SpriteManifest& builtin();

    const SpriteInfo* find(std::string_view name) const;
    // Every sprite's name, in no particular order.
    std::vector<std::string_view> names() const;

private:
    // Looked up by string_view without building a string: drawing and collisions ask every frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, SpriteInfo, NameHash, std::equal_to<>> sprites_;
};

// The collision box of a sprite placed with its origin at (x, y), unrotated.
Box placed_box(const SpriteInfo& s, double x, double y);

}  // namespace engine
