#pragma once
// What a clip can drive on a component besides the transform and the active flag. Sprites and UI
// widgets implement these so that the animation layer needs neither the renderer nor the UI.
#include "platform/core/math.h"

#include <string_view>

namespace gloam {

/// A component with a tint; curves "color.r/g/b/a" read and write it.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color animColor() const = 0;
    virtual void setAnimColor(Color color) = 0;
};

/// A component drawn with a material; curves "material.<name>" write its float properties ("_Cut").
class MaterialTarget {
public:
    virtual ~MaterialTarget() = default;
    virtual void setMaterialFloat(std::string_view name, float value) = 0;
};

} // namespace gloam
