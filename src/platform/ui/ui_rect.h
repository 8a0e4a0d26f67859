/*
 * Gives the UI its hit-test and clipping arithmetic on two corners, whose order is not checked.
 */
#pragma once
// An axis-aligned rectangle in UI units (origin at the screen centre, y up).
#include "platform/core/math.h"

#include <algorithm>

namespace gloam {

struct UIRect {
    Vec2 min;
    Vec2 max;

    static UIRect around(Vec2 centre, Vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
    // Edges count as inside here, whereas overlaps is strict: rectangles that merely share an edge
    // do not overlap.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    bool overlaps(const UIRect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    bool inside(const UIRect& o) const { return min.x >= o.min.x && max.x <= o.max.x && min.y >= o.min.y && max.y <= o.max.y; }
    UIRect intersect(const UIRect& o) const
    {
        // Rectangles that do not meet come out inverted: x 0..10 with 20..30 gives 20..10, which
        // empty() reports.
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
};

} // namespace gloam
