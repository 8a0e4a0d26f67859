// The browser's font library: glyphs rasterised by stb_truetype from the game's font (the page
// preloads it with the assets).
#include "platform/render/text_font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace gloam::text_font {

namespace {
/// One pixel size of the font.
struct SizedFont {
    // Points into the bytes held by fontBytes() and owns nothing, so deleting a SizedFont leaves
    // the file loaded for other sizes.
    stbtt_fontinfo info{};
    float scale = 0;
    int ascent = 0;
    int lineHeight = 0;
};

/// The font files read so far, kept for the program's life (stb_truetype reads from them).
std::vector<unsigned char>* fontBytes(const std::string& path)
{
    // Keyed by the path exactly as given; opening one path in several sizes reads the file once.
    static std::vector<std::pair<std::string, std::unique_ptr<std::vector<unsigned char>>>> files;
    for (auto& [p, bytes] : files)
        if (p == path)
            return bytes.get();
    // A file that cannot be opened is not remembered, so a later open() of the same path tries the
    // disk again.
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
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0)
        return 0xfffd;
    // The mask narrows as the sequence grows: 0x1f, 0x0f, then 0x07. C3 A9 starts as 0x03 and ends
    // as 0xE9.
    std::uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The size test comes first, so text cut off in the middle of a character yields U+FFFD
        // instead of a read past the end.
        if (i >= text.size() || (byte(i) & 0xc0) != 0x80)
            return 0xfffd;
        cp = (cp << 6) | (byte(i++) & 0x3f);
    }
    return cp;
}

} // namespace

// There is no library state to set up or tear down: stb_truetype works from the font data alone,
// and files are read on demand by open().
bool start(std::string& /*error*/) { return true; }

void stop() {}

// Hands the caller an owned handle that close() must delete, or null with the reason in error. On
// failure the half-made SizedFont is freed by its unique_ptr.
void* open(const std::string& path, int pixelSize, std::string& error)
{
    std::vector<unsigned char>* bytes = fontBytes(path);
    auto opened = std::make_unique<SizedFont>();
    if (!bytes || !stbtt_InitFont(&opened->info, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
        error = bytes ? "not a font file" : "cannot read the file";
        return nullptr;
    }
    // Sizes are the em height in pixels, as the desktop's text library reads a point size at 72 dpi.
    opened->scale = stbtt_ScaleForMappingEmToPixels(&opened->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&opened->info, &ascent, &descent, &gap);
    opened->ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * opened->scale));
    // Ascent and descent are rounded up separately, so the baseline falls on a whole row; 21.3
    // above and 5.1 below give 22 + 6 + 1 = 29.
    opened->lineHeight = opened->ascent + static_cast<int>(std::ceil(static_cast<float>(-descent) * opened->scale)) + 1;
    return opened.release();
}

// The cast back to the real type is needed, as deleting a void pointer is undefined. Null is
// accepted.
void close(void* font) { delete static_cast<SizedFont*>(font); }

// Needs a live handle from open(), and equals the height of the pictures draw() makes with it.
int lineHeight(void* font) { return static_cast<SizedFont*>(font)->lineHeight; }

// Replaces the size and pixels of out with one line of text and reports success on each return.
// Empty text gives a transparent picture one pixel wide and a full line high.
bool draw(void* font, const std::string& text, raster::Texture& out, std::string& /*error*/)
{
    const SizedFont* f = static_cast<SizedFont*>(font);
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
        // Kerning depends on the pair, so it is applied before the glyph is placed, while the
        // advance is added after.
        if (previous)
            pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&f->info, previous, glyph)) * f->scale;
        placed.push_back({glyph, pen});
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&f->info, glyph, &advance, &bearing);
        pen += static_cast<float>(advance) * f->scale;
        previous = glyph;
    }
    // The width is the sum of advances and kerning, not the extent of the ink, so parts that
    // overhang either end are clipped below.
    const int width = std::max(1, static_cast<int>(std::ceil(pen)));
    const int height = f->lineHeight;
    out.width = width;
    out.height = height;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<unsigned char> glyphPixels;
    for (const Placed& p : placed) {
        const float whole = std::floor(p.x);
        const float shift = p.x - whole;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box depends on the subpixel shift, so the same shift must go to the rasteriser or
        // the bitmap would not fit it.
        stbtt_GetGlyphBitmapBoxSubpixel(&f->info, p.glyph, f->scale, f->scale, shift, 0, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // Glyphs without ink, such as a space, have already moved the pen and need no pixels.
        if (gw <= 0 || gh <= 0)
            continue;
        glyphPixels.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
        stbtt_MakeGlyphBitmapSubpixel(&f->info, glyphPixels.data(), gw, gh, gw, f->scale, f->scale, shift, 0, p.glyph);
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
                // Neighbours can overlap, so coverage is added and capped: 200 + 100 gives 255
                // where a plain byte would wrap to 44.
                c = static_cast<unsigned char>(std::min(255, c + glyphPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(x)]));
            }
        }
    }
    out.pixels.resize(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // White glyphs: premultiplied, every channel is the coverage.
        const std::uint32_t a = coverage[i];
        // Half coverage of 0x80 becomes 0x80808080. With all four bytes equal, the channel order
        // does not matter.
        out.pixels[i] = (a << 24) | (a << 16) | (a << 8) | a;
    }
    return true;
}

} // namespace gloam::text_font
