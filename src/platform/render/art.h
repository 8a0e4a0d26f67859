#pragma once
// The game's art, drawn from code by name (detail of the render module). One style throughout:
// dark warm silhouettes with a thin rim of light, on lit grey-sepia gradients, under film grain.
//
// To add a sprite, write a painter in the art file of its family (art_world.cpp for stage
// pieces, art_film.cpp for backgrounds and the film layers, art_ui.cpp for the user interface)
// and add a row to that file's table. Pictures are painted once per size and cached.
#include "platform/render/canvas.h"
#include "platform/render/draw.h"

#include <span>
#include <string_view>
#include <vector>

namespace gloam::art {

enum class Kind : std::uint8_t {
    /// Painted once per size into a cached texture.
    Picture,
    /// A plain quad of the tint (covers, dimming backdrops).
    Solid,
    /// Drawn anew each frame through the draw context (grain).
    Live,
};

using Painter = void (*)(Canvas&);
/// Live art: draws into ctx for the unit quad placed by model; seed changes every frame.
using LivePainter = void (*)(DrawContext& ctx, const Mat4& model, Color tint, std::uint32_t seed,
                             std::vector<DrawVertex>& scratch);

struct SpriteArt {
    std::string_view name;
    Kind kind = Kind::Picture;
    Painter paint = nullptr;
    LivePainter live = nullptr;
    /// Texture pixels per screen pixel; below 1 for soft, large art that loses nothing blurred.
    float detail = 1.0f;
    /// Colour of a solid, multiplied by the tint.
    Color solid = Color::white();
    /// The painter keeps detail at its real size (bricks, stones, planks), so each card size
    /// gets its own picture; other pictures only follow the pixel size.
    bool realSize = false;
};

/// A mesh in local units: triangles with colours, built once per renderer, or a picture
/// spread over the mesh's bounds where one quad does the same job for less.
struct MeshArt {
    std::string_view name;
    void (*build)(std::vector<DrawVertex>& out) = nullptr;
    /// Local bounds, for culling.
    Vec2 lo{-0.5f, -0.5f};
    Vec2 hi{0.5f, 0.5f};
    /// Added onto what lies below (light).
    bool glow = false;
    /// A sprite drawn on the bounds instead of the triangles.
    std::string_view picture = {};
};

const SpriteArt* findSprite(std::string_view name);
/// What an unknown name draws: a neutral grey card with a cross.
const SpriteArt& placeholderSprite();
const MeshArt* findMesh(std::string_view name);
/// Every sprite name, for tools and tests.
std::vector<std::string_view> spriteNames();

// The family tables.
std::span<const SpriteArt> worldSprites();
std::span<const SpriteArt> filmSprites();
std::span<const SpriteArt> uiSprites();
std::span<const SpriteArt> chapterSprites();
std::span<const SpriteArt> storySprites();
std::span<const SpriteArt> iconSprites();
std::span<const MeshArt> meshes();

// Shapes more than one family draws.

/// The child, facing right, in figure units (height 1, feet at 0, x centred).
float sdChild(Vec2 q);
/// An arched door filling x in [0, w] and y in [0, 1], shrunk by inset all round.
float sdArchDoor(Vec2 p, float w, float inset);

// Palette.
inline constexpr Color kSilhouette{0.075f, 0.066f, 0.058f, 1};
inline constexpr Color kShade{0.16f, 0.145f, 0.128f, 1};
inline constexpr Color kRim{0.52f, 0.48f, 0.41f, 1};
inline constexpr Color kPale{0.86f, 0.82f, 0.73f, 1};
inline constexpr Color kWarmLight{1.0f, 0.92f, 0.74f, 1};

/// Paints a silhouette given by its distance function, with a rim of light on its upper right.
template <class Sd>
void silhouette(Canvas& c, Sd&& sd, Color body = kSilhouette, Color rim = kRim, float rimWidth = 0.018f)
{
    Vec2 toLight = Vec2{0.6f, 0.8f} * rimWidth;
    c.shade([&](Vec2 p) {
        float d = sd(p);
        float inside = c.cover(d);
        if (inside <= 0)
            return Paint{};
        float lit = 1.0f - c.cover(sd(p + toLight));
        return paint(mix(body, rim, lit * 0.9f), inside);
    });
}

} // namespace gloam::art
