#pragma once
// How far the scene's clips can stretch what the renderer draws (detail of the render module):
// each object's local scale, and the tilts about x and y that narrow a card, as the curves of the
// scene's Animation and Animator clips drive them. A picture is painted for every size the
// clips can show it at before the scene's first frame, so no frame of play paints one.
#include "platform/core/math.h"

#include <vector>

namespace gloam {

class GameObject;
class Scene;

class ScaleReach {
public:
    /// Adds every clip of the scene's players, inactive ones included.
    void collect(const Scene& scene);
    void clear() { reach_.clear(); }
    /// Code stretches the object itself: its local scale stays within [lo, hi] on x and y.
    void add(const GameObject& object, Vec2 lo, Vec2 hi);
    /// The factors [lo, hi] by which the object's world scale may come to differ from now, per
    /// axis: its own and its ancestors' reach multiplied.
    void factors(const GameObject& object, Vec2& lo, Vec2& hi) const;
    bool empty() const { return reach_.empty(); }

private:
    struct Reach {
        const GameObject* object;
        Vec2 lo{1, 1}, hi{1, 1};
    };
    Reach& of(const GameObject& object);
    std::vector<Reach> reach_;
};

} // namespace gloam
