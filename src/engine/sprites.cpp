/*
 * Reads a comma-separated sprite table into a lookup by name and works out where a sprite's box
 * lies in the room. parse() splits the text into lines, then lines into trimmed columns, and
 * throws on the first bad row, so a caller gets a whole manifest or none. builtin() runs the same
 * parser over the compiled-in text.
 */
#include "engine/sprites.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace engine {

extern const char* const kBuiltinSpriteManifest;  // generated from assets/sprites.csv

namespace {

// Empty parts are kept, so "a,,b" gives three and an empty line gives one. The parts are views
// into the given text and must not outlive it.
std::vector<std::string_view> split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        auto pos = line.find(sep, start);
        // With no separator left, pos is npos and the length is larger than what remains; substr
        // cuts it to the end of the line.
        out.push_back(line.substr(start, pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

SpriteManifest SpriteManifest::parse(std::string_view text) {
    SpriteManifest m;
    int line_no = 0;
    for (auto line : split(text, '\n')) {
        // Counted before blank lines and # comments are skipped, so that error messages give the
        // line's place in the text.
        ++line_no;
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        auto cols = split(line, ',');
        if (cols.size() != 10) {
            throw std::runtime_error("sprite manifest line " + std::to_string(line_no) +
                                     ": expected 10 columns: " + std::string(line));
        }
        int v[9];
        for (int i = 0; i < 9; ++i) {
            auto c = trim(cols[i + 1]);
            auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), v[i]);
            // The number must fill the whole column: "12px" stops at the p and is refused, as is
            // an empty column.
            if (ec != std::errc{} || p != c.data() + c.size()) {
                throw std::runtime_error("sprite manifest line " + std::to_string(line_no) +
                                         ": not a number: " + std::string(c));
            }
        }
        // The fields are filled by position, so the order of the columns must match the order in
        // which SpriteInfo declares its members.
        SpriteInfo s{std::string(trim(cols[0])), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
        // Code that picks a picture takes a remainder by frames, so zero must not get through.
        if (s.frames < 1)
            throw std::runtime_error("sprite manifest line " + std::to_string(line_no) + ": no frames");
        // A later row with the same name replaces the earlier one.
        m.sprites_[s.name] = s;
    }
    return m;
}

const SpriteManifest& SpriteManifest::builtin() {
    // Parsed once, at the first call, and kept until the program ends; a bad table throws from
    // that call.
    static const SpriteManifest m = parse(kBuiltinSpriteManifest);
    return m;
}

const SpriteInfo* SpriteManifest::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

// The names are views into this manifest, so it must outlive them.
std::vector<std::string_view> SpriteManifest::names() const {
    std::vector<std::string_view> out;
    out.reserve(sprites_.size());
    for (const auto& [name, info] : sprites_) out.push_back(name);
    return out;
}

Box placed_box(const SpriteInfo& s, double x, double y) {
    // x and y place the sprite's origin, while the box is measured from the picture's top-left
    // corner. At x = 100 with origin_x 16 and box_left 4, the left edge lies at 88.
    return {x - s.origin_x + s.box_left, y - s.origin_y + s.box_top, x - s.origin_x + s.box_right,
            y - s.origin_y + s.box_bottom};
}

}  // namespace engine
