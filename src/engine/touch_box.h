#pragma once
// A touch box: open intervals of screen pixels. A box x in (left, right), y in (top, bottom)
// takes a release with left < x < right and top < y < bottom.
namespace engine {

struct TouchBox {
    double left, right, top, bottom;
    constexpr bool holds(double x, double y) const { return x > left && x < right && y > top && y < bottom; }
};

}  // namespace engine
