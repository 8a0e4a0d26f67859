#pragma once
// The software rasteriser every frame is drawn with (detail of the render module). Pixels are
// 32-bit ARGB; textures hold premultiplied alpha. SDL's own software renderer blends at a few
// nanoseconds a pixel, too slow for full-screen film layers, so the hot loops live here.
#include <cstdint>
#include <span>
#include <vector>

namespace gloam::raster {

enum class Blend : std::uint8_t { Alpha, Additive };

/// A premultiplied ARGB picture. Most of the game's pictures have few colours (a wall has a few
/// dozen, the ground a couple of hundred), so a painted one is held as indices into its colours
/// where that is exact: a byte a texel, or two, instead of four.
struct Texture {
    enum class Format : std::uint8_t {
        /// A 32-bit word a texel in pixels.
        Argb,
        /// A byte a texel in index8, into lists of up to 256 colours in palette that runs of
        /// rows share, each row's list starting at rowColours[row].
        Index8,
        /// Two bytes a texel in index16, into one list of colours for the whole picture.
        Index16,
    };
    /// Rows packed together, on one thread (a strip of painting).
    static constexpr int kBandRows = 24;
    /// The most colours an Index16 picture holds: beyond that its list outgrows the core's
    /// nearest cache.
    static constexpr int kMostColours = 8192;

    int width = 0;
    int height = 0;
    Format format = Format::Argb;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> index8;
    std::vector<std::uint16_t> index16;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> rowColours;

    /// Where each row has anything to show, so that drawing skips clear margins and holes.
    struct Row {
        /// Visible texels lie in [first, last); first == last for an empty row.
        std::uint16_t first = 0, last = 0;
        /// The widest clear run inside [first, last), empty when gapFirst == gapLast.
        std::uint16_t gapFirst = 0, gapLast = 0;
        /// Every texel of [first, last) outside the gap is fully opaque.
        bool opaque = false;
    };
    std::vector<Row> rows;
    /// Every texel is fully opaque (set by analyse).
    bool opaque = false;
    /// Some row has an opaque run (set by analyse): only then can the picture hide what lies beneath.
    bool coversAny = false;

    /// The texel at column x of row y, both inside.
    std::uint32_t texel(int x, int y) const
    {
        std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        switch (format) {
        case Format::Index8: return palette[rowColours[static_cast<std::size_t>(y)] + index8[at]];
        case Format::Index16: return palette[index16[at]];
        default: return pixels[at];
        }
    }
    /// Row y's texels as ARGB words into out (width of them).
    void expandRow(int y, std::uint32_t* out) const;

    /// Fills rows; call once the pixels are final (an Argb picture).
    void analyse();
    /// analyse in parts: the notes of rows [begin, end) (rows sized to the height first, as
    /// strips of a picture finish on threads of their own), then the whole picture's flags.
    void analyseRows(int begin, int end);
    void analyseWhole();

    /// A picture made band by band: sized to width x height, held as Index8 until a band needs
    /// more; then packBand for each band (on threads of their own if need be), then endBands.
    void beginBands(int w, int h);
    /// Band b's rows, given as ARGB words (width a row), noted and packed. Each band may be
    /// packed on a thread of its own.
    void packBand(int band, const std::uint32_t* argb);
    /// Settles the format once every band is packed: Index8 if every row kept to 256 colours,
    /// else Index16 while the colours are few enough, else Argb; whichever is smallest.
    void endBands();
    /// An Argb picture held in the smallest format that keeps every texel as it is.
    void pack();

    std::size_t bytes() const
    {
        return pixels.size() * sizeof(std::uint32_t) + index8.size() + index16.size() * sizeof(std::uint16_t) +
               (palette.size() + rowColours.size()) * sizeof(std::uint32_t) + rows.size() * sizeof(Row);
    }

private:
    /// What a band held while the picture was made band by band: the lists of colours of its
    /// runs of rows (rowColours counting from the band's first), or, for a band with a row of
    /// more than 256, its colours and indices, or, past kMostColours, its ARGB words.
    struct Band {
        std::vector<std::uint32_t> runs;
        std::vector<std::uint32_t> colours;
        std::vector<std::uint16_t> indices;
        std::vector<std::uint32_t> argb;
    };
    std::vector<Band> bands_;
    void toIndex16(std::vector<std::uint32_t> colours);
    void toArgb();
};

/// Premultiplied colour with channels 0..255.
struct Rgba {
    std::uint32_t r = 255, g = 255, b = 255, a = 255;
    bool opaqueWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};
/// From straight colour channels 0..1.
Rgba premultiply(float r, float g, float b, float a);

/// A parallelogram in pixel space: the texture's (u0, v0) corner at origin, u growing along
/// axisU and v along axisV. y grows downward.
struct Quad {
    float originX = 0, originY = 0;
    float axisUX = 1, axisUY = 0;
    float axisVX = 0, axisVY = 1;
    /// Part of the texture spread over the quad (swap u0/u1 to mirror).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct Vertex {
    float x = 0, y = 0;
    /// Straight colour 0..1.
    float r = 1, g = 1, b = 1, a = 1;
    float u = 0, v = 0;
};

struct Stats {
    long pixels = 0;
    long primitives = 0;
};

class Target {
public:
    /// Draws into pixels (not owned) of width x height with a row pitch in pixels.
    void bind(std::uint32_t* pixels, int width, int height, int pitch);
    /// Draws only rows [begin, end) from now on, so that bands of one frame can be drawn at
    /// once; whatever the bands, each pixel comes out the same.
    void clipRows(int begin, int end);
    int rowBegin() const { return rowBegin_; }
    int rowEnd() const { return rowEnd_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* pixels() const { return pixels_; }

    void clear(std::uint32_t argb);
    /// Clears before the next primitive, unless that primitive covers the whole frame opaquely
    /// (the background picture usually does, which saves a pass over every pixel).
    void clearLater(std::uint32_t argb);
    /// Carries out a pending clear now.
    void settleClear() { settleClearFor(nullptr, nullptr, {}, Blend::Alpha); }
    /// A textured (or, with texture null, solid) parallelogram tinted by a premultiplied colour.
    void quad(const Quad& q, const Texture* texture, Rgba tint, Blend blend);
    /// Triangles, three vertices each, colour interpolated, optionally textured.
    void triangles(std::span<const Vertex> vertices, const Texture* texture, Blend blend);
    /// The rows each triangle can touch, [top, bottom) in pixels, one per triangle.
    struct Rows {
        float top = 0, bottom = 0;
    };
    /// As above, skipping the triangles whose rows lie outside the clip without looking at them.
    void triangles(std::span<const Vertex> vertices, std::span<const Rows> rows, const Texture* texture, Blend blend);

    Stats& stats() { return stats_; }

    /// Between these, primitives draw nothing but note the rows they cover wholly and opaquely;
    /// afterwards a primitive given an earlier command number skips those rows.
    void beginHiding();
    void endHiding();
    /// The place of the primitives that follow in their frame.
    void setCommand(int index) { command_ = index; }

private:
    bool hiddenLater(int y) const { return !hidden_.empty() && hidden_[static_cast<std::size_t>(y - rowBegin_)] > command_; }
    void hide(int y) { hidden_[static_cast<std::size_t>(y - rowBegin_)] = command_; }
    /// Pixels [from, to) of row y are covered opaquely by the primitive being probed.
    void cover(int y, int from, int to);
    /// [x0, x1) of row y less the part a later primitive covers: none, one or two pieces.
    struct Pieces {
        int count = 0;
        int from[2], to[2];
    };
    Pieces visible(int y, int x0, int x1) const;
    void solidRect(int x0, int y0, int x1, int y1, Rgba c, Blend blend);
    void settleClearFor(const Quad* q, const Texture* texture, Rgba tint, Blend blend);

    void triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* texture, Blend blend);

    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int rowBegin_ = 0, rowEnd_ = 0;
    bool clearPending_ = false;
    bool probing_ = false;
    int command_ = 0;
    /// Per row of the clip, the last command that covers it wholly, -1 for none.
    std::vector<int> hidden_;
    /// Per row of the clip, the widest part that a command covers without covering the whole row.
    struct Cover {
        int command = -1;
        int from = 0, to = 0;
    };
    std::vector<Cover> covers_;
    std::uint32_t clearColor_ = 0;
    Stats stats_;
};

/// A frame's primitives in order, recorded so that they can be drawn later, band by band.
/// Textures must outlive the replay; vertices are copied. Reuses its storage frame to frame.
class DrawList {
public:
    DrawList();
    void reset();
    bool empty() const { return commands_.empty(); }

    void clear(std::uint32_t argb);
    void clearLater(std::uint32_t argb);
    void settleClear();
    void quad(const Quad& q, const Texture* texture, Rgba tint, Blend blend);
    void triangles(std::span<const Vertex> vertices, const Texture* texture, Blend blend);

    /// Draws everything recorded onto target, within its row clip. With hideCovered false, what
    /// a later opaque picture covers is drawn all the same (a rehearsal that warms what it touches).
    void replay(Target& target, bool hideCovered = true) const;

private:
    enum class Op : std::uint8_t { Clear, ClearLater, Settle, Quad, Triangles };
    struct Command {
        Op op = Op::Clear;
        Blend blend = Blend::Alpha;
        std::uint32_t colour = 0;
        Rgba tint;
        Quad quad;
        const Texture* texture = nullptr;
        std::uint32_t first = 0, count = 0;
        /// The first triangle's rows in rows_.
        std::uint32_t firstRows = 0;
        /// Rows the primitive can touch, [top, bottom) in pixels.
        float top = 0, bottom = 0;
    };
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    /// Per recorded triangle, so that a band passes over the many it misses cheaply (film grain).
    std::vector<Target::Rows> rows_;
};

} // namespace gloam::raster
