/*
 * Finds drawable art by name. On first use, pointers to the sprites of the six family tables are
 * gathered into one list sorted by name, which findSprite searches by halving and spriteNames
 * copies out in order. Meshes are looked up by walking their own table. Both finders return null
 * for an unknown name; the grey card is handed out separately.
 */
#include "platform/render/art.h"

#include <algorithm>

namespace gloam::art {

namespace {

void paintPlaceholder(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float frame = sdBox(p, {w / 2, 0.5f}, {w / 2 - c.pixel(), 0.5f - c.pixel()});
        // Negative only within 0.04 inside the card's edge, which makes the border band.
        float inner = std::max(frame, -(frame + 0.04f));
        float d1 = std::fabs(p.x / w - p.y) * std::min(w, 1.0f) - 0.012f;
        float d2 = std::fabs(p.x / w - (1 - p.y)) * std::min(w, 1.0f) - 0.012f;
        Color base{0.5f, 0.5f, 0.5f, 0.85f};
        Paint fill = paint(base, c.cover(frame));
        float line = std::max(c.cover(inner), std::max(c.cover(d1), c.cover(d2)) * c.cover(frame));
        Paint mark = paint({0.78f, 0.78f, 0.78f, 1}, line);
        float k = 1 - mark.a;
        return Paint{mark.r + fill.r * k, mark.g + fill.g * k, mark.b + fill.b * k, mark.a + fill.a * k};
    });
}

constexpr SpriteArt kPlaceholder{"placeholder", Kind::Picture, paintPlaceholder};

struct Index {
    std::vector<const SpriteArt*> sprites;
    Index()
    {
        for (auto table : {worldSprites(), filmSprites(), uiSprites(), chapterSprites(), storySprites(), iconSprites()})
            for (const SpriteArt& s : table)
                sprites.push_back(&s);
        std::sort(sprites.begin(), sprites.end(), [](const SpriteArt* a, const SpriteArt* b) { return a->name < b->name; });
    }
};

const Index& index()
{
    // Built on the first call; it keeps pointers into the tables, so their rows must outlive it.
    static const Index i;
    return i;
}

} // namespace

const SpriteArt* findSprite(std::string_view name)
{
    const auto& list = index().sprites;
    auto it = std::lower_bound(list.begin(), list.end(), name, [](const SpriteArt* s, std::string_view n) { return s->name < n; });
    // An absent name lands on its next neighbour or the end, so both must be ruled out.
    return it != list.end() && (*it)->name == name ? *it : nullptr;
}

const SpriteArt& placeholderSprite() { return kPlaceholder; }

const MeshArt* findMesh(std::string_view name)
{
    for (const MeshArt& m : meshes())
        if (m.name == name)
            return &m;
    return nullptr;
}

std::vector<std::string_view> spriteNames()
{
    std::vector<std::string_view> names;
    for (const SpriteArt* s : index().sprites)
        names.push_back(s->name);
    return names;
}

} // namespace gloam::art
