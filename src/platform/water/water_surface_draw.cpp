// The drawn water: a strip from the moving surface line down to the bottom of the box, and a
// lighter thin line along the surface.
#include "platform/water/water_surface.h"

#include "platform/core/transform.h"

#include <algorithm>

namespace gloam {

void WaterSurface::drawWorld(DrawContext& ctx)
{
    const Box b = box();
    const int n = columnCount();
    // Deeper down the water darkens.
    const Color deep{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, std::min(1.0f, color.a * 1.15f)};
    const float halfLine = 0.5f * lineWidth;
    auto vertex = [](Vec2 p, Color c) {
        DrawVertex v;
        v.position = p;
        v.color = c;
        return v;
    };

    const float spacing = (b.right - b.left) / static_cast<float>(n - 1);

    mesh_.clear();
    for (int i = 0; i + 1 < n; ++i) {
        float x0 = b.left + spacing * static_cast<float>(i), x1 = x0 + spacing;
        // A trough never shows below the bottom of the box.
        float y0 = std::max(b.top + columnHeight(i), b.bottom);
        float y1 = std::max(b.top + columnHeight(i + 1), b.bottom);
        DrawVertex t0 = vertex({x0, y0}, color), t1 = vertex({x1, y1}, color);
        DrawVertex d0 = vertex({x0, b.bottom}, deep), d1 = vertex({x1, b.bottom}, deep);
        mesh_.insert(mesh_.end(), {t0, t1, d1, t0, d1, d0});

        DrawVertex u0 = vertex({x0, y0 + halfLine}, surfaceColor), u1 = vertex({x1, y1 + halfLine}, surfaceColor);
        DrawVertex l0 = vertex({x0, y0 - halfLine}, surfaceColor), l1 = vertex({x1, y1 - halfLine}, surfaceColor);
        mesh_.insert(mesh_.end(), {l0, l1, u1, l0, u1, u0});
    }
    ctx.triangles(mesh_);
}

float WaterSurface::sortDepth() const { return transform().position().z; }

void WaterSurface::worldBounds(Vec3& min, Vec3& max) const
{
    const Box b = box();
    float highest = 0;
    for (float h : heights_)
        highest = std::max(highest, h);
    float z = transform().position().z;
    min = Vec3(b.left, b.bottom, z);
    max = Vec3(b.right, b.top + highest + lineWidth, z);
}

} // namespace gloam
