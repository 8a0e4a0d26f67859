#include "platform/render/text_cache.h"

#include "platform/core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace gloam {

namespace {

constexpr std::size_t kMaxFonts = 12;

std::uint64_t textKey(std::string_view text, int size)
{
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h ^ (static_cast<std::uint64_t>(size) * 0x9e3779b97f4a7c15ull);
}

} // namespace

TextCache::TextCache(std::string fontPath, std::size_t maxEntries) : fontPath_(std::move(fontPath)), maxEntries_(maxEntries)
{
    if (TTF_Init() == 0)
        ttfStarted_ = true;
    else {
        log::error(std::string("render: the text library did not start: ") + TTF_GetError());
        fontOk_ = false;
    }
    entries_.reserve(maxEntries_ * 2);
    fonts_.reserve(kMaxFonts);
    scratch_.reserve(256);
}

TextCache::~TextCache()
{
    for (Font& f : fonts_)
        TTF_CloseFont(static_cast<TTF_Font*>(f.font));
    if (ttfStarted_)
        TTF_Quit();
}

void* TextCache::font(int size, long frame)
{
    if (!fontOk_)
        return nullptr;
    for (Font& f : fonts_)
        if (f.size == size) {
            f.lastUsed = frame;
            return f.font;
        }
    TTF_Font* opened = TTF_OpenFont(fontPath_.c_str(), size);
    if (!opened) {
        log::error("render: cannot open the font " + fontPath_ + ": " + TTF_GetError() + "; text is not drawn");
        fontOk_ = false;
        return nullptr;
    }
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const Font& a, const Font& b) { return a.lastUsed < b.lastUsed; });
        TTF_CloseFont(static_cast<TTF_Font*>(oldest->font));
        fonts_.erase(oldest);
    }
    fonts_.push_back({size, opened, frame});
    return opened;
}

TextCache::Entry* TextCache::find(std::string_view text, int size, long frame)
{
    size = std::clamp(size, 4, 400);
    std::uint64_t key = textKey(text, size);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.size == size && it->second.text == text) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    auto* f = static_cast<TTF_Font*>(font(size, frame));
    if (!f)
        return nullptr;
    if (it == entries_.end() && entries_.size() >= maxEntries_) {
        auto oldest = entries_.begin();
        for (auto e = entries_.begin(); e != entries_.end(); ++e)
            if (e->second.lastUsed < oldest->second.lastUsed)
                oldest = e;
        // Pictures shown this frame are still to be drawn: the cache grows for a frame instead.
        if (oldest->second.lastUsed < frame)
            entries_.erase(oldest);
    }
    Entry& entry = entries_[key];
    entry.text.assign(text);
    entry.size = size;
    entry.lastUsed = frame;
    entry.lineHeight = TTF_FontHeight(f);
    entry.texture = {};
    ++renders_;
    if (text.empty())
        return &entry;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, entry.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        log::error("render: cannot draw the text \"" + entry.text + "\": " + TTF_GetError());
        return &entry;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb)
        return &entry;
    entry.texture.width = argb->w;
    entry.texture.height = argb->h;
    entry.texture.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            std::uint32_t a = row[x] >> 24;
            // White glyphs: premultiplied, every channel is the coverage.
            entry.texture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) + static_cast<std::size_t>(x)] =
                (a << 24) | (a << 16) | (a << 8) | a;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    entry.texture.analyse();
    return &entry;
}

const raster::Texture* TextCache::text(std::string_view text, int pixelSize, long frame)
{
    Entry* e = find(text, pixelSize, frame);
    return e && e->texture.width > 0 ? &e->texture : nullptr;
}

void TextCache::measure(std::string_view text, int pixelSize, long frame, float& width, float& height)
{
    Entry* e = find(text, pixelSize, frame);
    if (!e) {
        // Without a font, a fair guess keeps layouts sane.
        width = static_cast<float>(text.size()) * static_cast<float>(pixelSize) * 0.55f;
        height = static_cast<float>(pixelSize) * 1.2f;
        return;
    }
    width = static_cast<float>(e->texture.width);
    height = static_cast<float>(e->lineHeight);
}

} // namespace gloam
