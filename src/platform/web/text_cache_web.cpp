// Text pictures in the browser: the same cache as the desktop's, with glyphs rasterised by
// stb_truetype from the game's font (the page preloads it with the assets).
#include "platform/render/text_cache.h"

#include "platform/core/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

namespace gloam {

namespace {

// Upper bound on the sizes held open: font() closes the least recently used one before it adds a
// thirteenth.
constexpr std::size_t kMaxFonts = 12;

// Folds in the text byte by byte, then the size, so one text in two sizes gets two keys. Different
// inputs can still land on the same key, which is why find() also compares the stored text and
// size.
std::uint64_t textKey(std::string_view text, int size)
{
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        // Without the cast, a signed char above 0x7f would sign-extend and disturb the upper bits
        // of the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h ^ (static_cast<std::uint64_t>(size) * 0x9e3779b97f4a7c15ull);
}

/// One pixel size of the font.
struct SizedFont {
    stbtt_fontinfo info{};
    // Font units to pixels: with 2048 units to the em and size 16 it is 1/128, so an advance of
    // 1024 units moves the pen 8 pixels.
    float scale = 0;
    int ascent = 0;
    int lineHeight = 0;
};

/// The font files read so far, kept for the program's life (stb_truetype reads from them).
std::vector<unsigned char>* fontBytes(const std::string& path)
{
    // Each file sits behind its own pointer, because stbtt_fontinfo keeps a raw pointer into the
    // bytes: growing this list moves the pointers but leaves the bytes where they are.
    static std::vector<std::pair<std::string, std::unique_ptr<std::vector<unsigned char>>>> files;
    for (auto& [p, bytes] : files)
        if (p == path)
            return bytes.get();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    auto bytes = std::make_unique<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    files.emplace_back(path, std::move(bytes));
    return files.back().second.get();
}

/// The next code point of UTF-8 text; a broken sequence reads as U+FFFD.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80)
        return c;
    // The lead byte tells how many continuation bytes follow; 0x80 to 0xbf cannot lead, so a stray
    // one is used up alone and reads as U+FFFD.
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0)
        return 0xfffd;
    // Keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0f, so cp
    // goes 0x2, 0x82, 0x20AC.
    std::uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it and a
        // valid character there is kept.
        if (i >= text.size() || (byte(i) & 0xc0) != 0x80)
            return 0xfffd;
        cp = (cp << 6) | (byte(i++) & 0x3f);
    }
    return cp;
}

} // namespace

TextCache::TextCache(std::string fontPath, std::size_t maxEntries) : fontPath_(std::move(fontPath)), maxEntries_(maxEntries)
{
    entries_.reserve(maxEntries_ * 2);
    fonts_.reserve(kMaxFonts);
    scratch_.reserve(256);
}

TextCache::~TextCache()
{
    for (Font& f : fonts_)
        delete static_cast<SizedFont*>(f.font);
}

// Returns the SizedFont for a size, opening it on first use. The cache keeps ownership, and the
// pointer holds only until a later call evicts that size, so find() fetches it anew for each
// render.
void* TextCache::font(int size, long frame)
{
    // One failed open turns text off for this cache's life, so the file is not retried and the
    // error is logged once.
    if (!fontOk_)
        return nullptr;
    for (Font& f : fonts_)
        if (f.size == size) {
            f.lastUsed = frame;
            return f.font;
        }
    std::vector<unsigned char>* bytes = fontBytes(fontPath_);
    auto opened = std::make_unique<SizedFont>();
    if (!bytes || !stbtt_InitFont(&opened->info, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
        log::error("render: cannot open the font " + fontPath_ + "; text is not drawn");
        fontOk_ = false;
        return nullptr;
    }
    // Sizes are the em height in pixels, as the desktop's text library reads a point size at 72 dpi.
    opened->scale = stbtt_ScaleForMappingEmToPixels(&opened->info, static_cast<float>(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&opened->info, &ascent, &descent, &gap);
    opened->ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * opened->scale));
    // The font's descent is negative below the baseline, hence the minus. Scaled values of 14.2
    // and -3.6 give 15 + 4 + 1 = 20 rows.
    opened->lineHeight = opened->ascent + static_cast<int>(std::ceil(static_cast<float>(-descent) * opened->scale)) + 1;
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const Font& a, const Font& b) { return a.lastUsed < b.lastUsed; });
        delete static_cast<SizedFont*>(oldest->font);
        fonts_.erase(oldest);
    }
    // The unique_ptr lets go only after the list holds the pointer, so a throwing push_back would
    // not leak the font.
    fonts_.push_back({size, opened.get(), frame});
    return opened.release();
}

// Looks up the picture of a text and renders it on a miss; null means that no font could be
// opened. Both text() and measure() come through here, so a measured size is that of the picture
// drawn.
TextCache::Entry* TextCache::find(std::string_view text, int size, long frame)
{
    // Clamped before the key is made: a request for 1000 shares the entry of 400.
    size = std::clamp(size, 4, 400);
    std::uint64_t key = textKey(text, size);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.size == size && it->second.text == text) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    auto* f = static_cast<SizedFont*>(font(size, frame));
    if (!f)
        return nullptr;
    // Only a new key makes the map grow; when the key is taken by another text or size, that entry
    // is overwritten below and nothing needs to go.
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
    entry.lineHeight = f->lineHeight;
    // The slot may hold another text's picture, so it is reset before the early return for empty
    // text, which is cached with a line height but no pixels.
    entry.texture = {};
    ++renders_;
    if (text.empty())
        return &entry;

    // Pen positions first (advances and kerning), then each glyph's coverage added in.
    struct Placed {
        int glyph;
        float x;
    };
    std::vector<Placed> placed;
    float pen = 0;
    int previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        int glyph = stbtt_FindGlyphIndex(&f->info, static_cast<int>(nextCodePoint(text, i)));
        // Glyph 0 is the font's missing glyph and also marks the start of the text, so neither
        // kerns with what follows.
        if (previous)
            pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&f->info, previous, glyph)) * f->scale;
        placed.push_back({glyph, pen});
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&f->info, glyph, &advance, &bearing);
        pen += static_cast<float>(advance) * f->scale;
        previous = glyph;
    }
    const int width = std::max(1, static_cast<int>(std::ceil(pen)));
    const int height = f->lineHeight;
    raster::Texture& t = entry.texture;
    t.width = width;
    t.height = height;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<unsigned char> glyphPixels;
    for (const Placed& p : placed) {
        // Floor, not truncation, keeps the shift in 0 to 1 for a negative pen too: -0.25 splits
        // into -1 and 0.75.
        const float whole = std::floor(p.x);
        const float shift = p.x - whole;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&f->info, p.glyph, f->scale, f->scale, shift, 0, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0)
            continue;
        glyphPixels.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
        stbtt_MakeGlyphBitmapSubpixel(&f->info, glyphPixels.data(), gw, gh, gw, f->scale, f->scale, shift, 0, p.glyph);
        // The box is relative to the baseline with y down: with an ascent of 15 and y0 of -11, the
        // glyph starts at row 4.
        const int left = static_cast<int>(whole) + x0, top = f->ascent + y0;
        for (int y = 0; y < gh; ++y) {
            const int ty = top + y;
            if (ty < 0 || ty >= height)
                continue;
            for (int x = 0; x < gw; ++x) {
                const int tx = left + x;
                if (tx < 0 || tx >= width)
                    continue;
                unsigned char& c = coverage[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)];
                c = static_cast<unsigned char>(std::min(255, c + glyphPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(x)]));
            }
        }
    }
    t.pixels.resize(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // White glyphs: premultiplied, every channel is the coverage.
        const std::uint32_t a = coverage[i];
        t.pixels[i] = (a << 24) | (a << 16) | (a << 8) | a;
    }
    t.analyse();
    return &entry;
}

const raster::Texture* TextCache::text(std::string_view text, int pixelSize, long frame)
{
    Entry* e = find(text, pixelSize, frame);
    return e && e->texture.width > 0 ? &e->texture : nullptr;
}

// Measuring renders and caches the picture, so a text() call that follows with the same text and
// size finds it ready. If no font opens, 10 bytes at size 20 give 110 by 24.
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
