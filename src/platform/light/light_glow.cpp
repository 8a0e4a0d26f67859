// The drawn light: a fan of rays across the cone, each cut where an occluder stops it, filled
// with a glow that fades towards the cone's edges and towards the end of its range.
#include "platform/light/light2d.h"

#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

namespace gloam {
namespace {

// Bands from the light outwards; the fade with distance is drawn through them.
constexpr int kBands = 4;
constexpr int kMaxRays = 256;

float distanceFade(float t) { return (1 - t) * (1 - t); }

} // namespace

void Light2D::buildMesh(PhysicsWorld* physics)
{
    const Aim a = aim();
    const int n = std::clamp(rays, 2, kMaxRays);
    const float half = 0.5f * std::min(coneAngle, 360.0f) * kDeg2Rad;
    const float base = std::atan2(a.direction.y, a.direction.x);
    // All round, the last ray meets the first and the fan closes.
    const int fanSteps = a.allRound ? n : n - 1;
    const int segments = a.allRound ? n : n - 1;

    reach_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float angle = base - half + 2 * half * static_cast<float>(i) / static_cast<float>(fanSteps);
        Vec2 u{std::cos(angle), std::sin(angle)};
        float reach = range;
        if (physics)
            if (RaycastHit2D hit = physics->raycast(a.origin, u, range, occluderLayers))
                reach = hit.distance;
        reach_[static_cast<std::size_t>(i)] = reach;
    }

    const float alpha = color.a * intensity;
    auto vertex = [&](int ray, float along) {
        float angle = base - half + 2 * half * static_cast<float>(ray) / static_cast<float>(fanSteps);
        float dist = reach_[static_cast<std::size_t>(ray % n)] * along;
        // Off the middle of the cone the glow thins out; all round it does not.
        float off = a.allRound ? 0.0f : (angle - base) / half;
        float edge = 1 - off * off;
        float t = range > 0 ? dist / range : 1.0f;
        DrawVertex v;
        v.position = a.origin + Vec2{std::cos(angle), std::sin(angle)} * dist;
        v.color = Color(color.r, color.g, color.b, alpha * edge * distanceFade(std::min(t, 1.0f)));
        return v;
    };

    mesh_.clear();
    DrawVertex centre;
    centre.position = a.origin;
    centre.color = Color(color.r, color.g, color.b, alpha);
    for (int s = 0; s < segments; ++s) {
        for (int b = 0; b < kBands; ++b) {
            float inner = static_cast<float>(b) / kBands;
            float outer = static_cast<float>(b + 1) / kBands;
            DrawVertex i1 = vertex(s, outer), j1 = vertex(s + 1, outer);
            if (b == 0) {
                mesh_.insert(mesh_.end(), {centre, i1, j1});
                continue;
            }
            DrawVertex i0 = vertex(s, inner), j0 = vertex(s + 1, inner);
            mesh_.insert(mesh_.end(), {i0, i1, j1, i0, j1, j0});
        }
    }
}

void Light2D::drawWorld(DrawContext& ctx)
{
    buildMesh(physics_);
    if (!mesh_.empty())
        ctx.glowTriangles(mesh_);
}

} // namespace gloam
