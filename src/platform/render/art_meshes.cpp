// Meshes built in local units: light cones, chains and platforms that stretch with their object.
#include "platform/render/art.h"

#include <array>
#include <cmath>

namespace gloam::art {

namespace {

void tri(std::vector<DrawVertex>& out, Vec2 a, Color ca, Vec2 b, Color cb, Vec2 c, Color cc)
{
    out.push_back({a, ca, {}});
    out.push_back({b, cb, {}});
    out.push_back({c, cc, {}});
}

// Apex at the origin, opening downward to y = -1, 1 wide at the far end: bright near the lamp.
void buildLightCone(std::vector<DrawVertex>& out)
{
    // Few, large triangles: the rasteriser pays per row of each one.
    constexpr int kSlices = 6;
    constexpr int kRings = 3;
    Color warm = kWarmLight;
    for (int r = 0; r < kRings; ++r) {
        float t0 = static_cast<float>(r) / kRings, t1 = static_cast<float>(r + 1) / kRings;
        for (int s = 0; s < kSlices; ++s) {
            float a0 = static_cast<float>(s) / kSlices - 0.5f, a1 = static_cast<float>(s + 1) / kSlices - 0.5f;
            auto at = [](float a, float t) { return Vec2{a * (0.08f + 0.92f * t), -t}; };
            auto col = [&](float a, float t) {
                float edge = 1.0f - std::pow(std::fabs(a) * 2.0f, 3.0f);
                return warm.withAlpha((1.0f - t) * (1.0f - t) * 0.5f * edge);
            };
            tri(out, at(a0, t0), col(a0, t0), at(a1, t0), col(a1, t0), at(a1, t1), col(a1, t1));
            tri(out, at(a0, t0), col(a0, t0), at(a1, t1), col(a1, t1), at(a0, t1), col(a0, t1));
        }
    }
}

// Links from the origin down to y = -1.
void buildChain(std::vector<DrawVertex>& out)
{
    constexpr int kLinks = 8;
    for (int i = 0; i < kLinks; ++i) {
        float y0 = -static_cast<float>(i) / kLinks, y1 = y0 - 1.0f / kLinks;
        float w = i % 2 == 0 ? 0.5f : 0.2f;
        Color c = i % 2 == 0 ? kSilhouette : kShade;
        Vec2 a{-w / 2, y0 + 0.01f}, b{w / 2, y0 + 0.01f}, d{w / 2, y1 - 0.01f}, e{-w / 2, y1 - 0.01f};
        tri(out, a, c, b, c, d, c);
        tri(out, a, c, d, c, e, c);
    }
}

// A slab with a lit top lip, on the unit square.
void buildPlatform(std::vector<DrawVertex>& out)
{
    Color top = mix(kShade, kRim, 0.35f), body = kSilhouette;
    tri(out, {-0.5f, 0.5f}, top, {0.5f, 0.5f}, top, {0.5f, 0.36f}, kShade);
    tri(out, {-0.5f, 0.5f}, top, {0.5f, 0.36f}, kShade, {-0.5f, 0.36f}, kShade);
    tri(out, {-0.5f, 0.36f}, body, {0.5f, 0.36f}, body, {0.48f, -0.5f}, body);
    tri(out, {-0.5f, 0.36f}, body, {0.48f, -0.5f}, body, {-0.48f, -0.5f}, body);
}

void buildQuad(std::vector<DrawVertex>& out)
{
    Color c = Color::white();
    tri(out, {-0.5f, -0.5f}, c, {0.5f, -0.5f}, c, {0.5f, 0.5f}, c);
    tri(out, {-0.5f, -0.5f}, c, {0.5f, 0.5f}, c, {-0.5f, 0.5f}, c);
}

constexpr std::array kMeshes{
    // A cone covers many rows; one picture costs far less to fill than its triangles.
    MeshArt{"light-cone", buildLightCone, {-0.5f, -1.0f}, {0.5f, 0.0f}, true, "light-cone-glow"},
    MeshArt{"light-cone-mesh", buildLightCone, {-0.5f, -1.0f}, {0.5f, 0.0f}, true},
    MeshArt{"chain", buildChain, {-0.25f, -1.0f}, {0.25f, 0.0f}, false},
    MeshArt{"platform", buildPlatform, {-0.5f, -0.5f}, {0.5f, 0.5f}, false},
    MeshArt{"quad", buildQuad, {-0.5f, -0.5f}, {0.5f, 0.5f}, false},
};

} // namespace

std::span<const MeshArt> meshes() { return kMeshes; }

} // namespace gloam::art
