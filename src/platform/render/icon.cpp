#include "platform/render/icon.h"

#include "platform/render/art.h"
#include "platform/render/presenter.h"

#include <algorithm>
#include <cassert>

namespace gloam {

std::vector<std::uint32_t> paintIcon(int size, IconShape shape)
{
    assert(size >= kIconMinSize && size <= kIconMaxSize);
    const art::SpriteArt* icon = art::findSprite(shape == IconShape::Card ? "icon" : "icon-maskable");
    assert(icon && icon->paint);
    // The seed the sprite cache paints with, so the file matches the icon the game shows.
    art::Canvas canvas(size, size, 1.0f, 1.0f, 0x1234u);
    icon->paint(canvas);
    raster::Texture texture;
    canvas.toTexture(texture);
    // Textures hold premultiplied colour; an image file wants it straight.
    std::vector<std::uint32_t> pixels(texture.pixels.size());
    std::transform(texture.pixels.begin(), texture.pixels.end(), pixels.begin(), [](std::uint32_t p) {
        const std::uint32_t a = p >> 24;
        if (a == 0)
            return 0u;
        auto straight = [a](std::uint32_t c) { return std::min(255u, (c * 255u + a / 2) / a); };
        return a << 24 | straight(p >> 16 & 0xffu) << 16 | straight(p >> 8 & 0xffu) << 8 | straight(p & 0xffu);
    });
    return pixels;
}

bool writeIcon(const std::string& path, int size, IconShape shape, std::string& error)
{
    const std::vector<std::uint32_t> pixels = paintIcon(size, shape);
    return render_detail::writePng(path, pixels.data(), size, size, size, error);
}

} // namespace gloam
