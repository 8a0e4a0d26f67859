// The desktop's font library: SDL_ttf.
#include "platform/render/text_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace gloam::text_font {

bool start(std::string& error)
{
    // A successful TTF_Init is paired with one TTF_Quit, so stop belongs only after a true result.
    if (TTF_Init() == 0)
        return true;
    error = TTF_GetError();
    return false;
}

void stop() { TTF_Quit(); }

void* open(const std::string& path, int pixelSize, std::string& error)
{
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font)
        error = TTF_GetError();
    return font;
}

void close(void* font) { TTF_CloseFont(static_cast<TTF_Font*>(font)); }

int lineHeight(void* font) { return TTF_FontHeight(static_cast<TTF_Font*>(font)); }

bool draw(void* font, const std::string& text, raster::Texture& out, std::string& error)
{
    // Blended rendering keeps the colour white and puts the smooth-edged glyph coverage in alpha
    // alone.
    SDL_Surface* s = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        error = TTF_GetError();
        return false;
    }
    // Fixes the layout to one 32-bit value a pixel with alpha in the top byte, which the shift
    // below relies on. The first surface is freed before the check, so neither path leaks it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) {
        error = SDL_GetError();
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, in bytes, since SDL may pad a row beyond its pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            // White multiplied by coverage is the coverage itself, so alpha goes to all four
            // channels: 0x80 becomes 0x80808080.
            std::uint32_t a = row[x] >> 24;
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) + static_cast<std::size_t>(x)] =
                (a << 24) | (a << 16) | (a << 8) | a;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

} // namespace gloam::text_font
