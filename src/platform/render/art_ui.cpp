// The user interface: pale ivory marks on dark, translucent discs and plaques, so that the
// controls sit over the film without breaking it.
#include "platform/render/art.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gloam::art {

namespace {

// Paints the buttons, plaques, sliders and title of the interface from signed distances, negative
// inside a shape, and lists them by name in kUi, which uiSprites hands out. A painter gives the
// canvas a function from point to colour, where y runs from 0 at the bottom to 1 at the top and x
// from 0 to the aspect. Round buttons pass a mark to disc and chapter and promo plaques pass one
// to plaque; both helpers lay ground, ring and mark over one another. No painter keeps state
// between calls, so their order does not matter.
constexpr Color kInk{0.07f, 0.06f, 0.055f, 0.72f};
constexpr Color kIvory{0.9f, 0.87f, 0.79f, 1};

// Both paints hold colour already multiplied by alpha, so the lower one is scaled by what the
// upper lets through: alpha 0.7 over 0.72 gives 0.7 + 0.72 * 0.3 = 0.916. The first argument lies
// on top, so swapping the two would bury a mark under its ground.
Paint over(Paint top, Paint below)
{
    float k = 1 - top.a;
    return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

/// A dark disc with a pale ring and a mark given by its distance function (in disc units, radius 1).
template <class Mark>
void disc(Canvas& c, Mark&& mark)
{
    float w = c.aspect();
    // The narrower side sets the radius, so the disc stays round on a wide or tall picture. The
    // margin of 1.5 pixels leaves room for the soft edge.
    float r = std::min(w, 1.0f) * 0.5f - c.pixel() * 1.5f;
    Vec2 centre{w / 2, 0.5f};
    c.shade([&](Vec2 p) {
        float d = sdCircle(p, centre, r);
        // The ring is centred at 0.94 r and is 0.05 r thick, so it covers 0.915 r to 0.965 r.
        // Marks should stay within about 0.9 to keep clear of it.
        float ring = std::fabs(d + r * 0.06f) - r * 0.025f;
        Vec2 q = (p - centre) / r;
        Paint out = paint(kInk, c.cover(d));
        out = over(paint(kIvory.withAlpha(0.7f), c.cover(ring)), out);
        // The mark measures in disc units, but coverage works in picture heights. Multiplying by r
        // converts the distance back, so the mark's edge is as sharp as the disc's.
        return over(paint(kIvory, c.cover(mark(q) * r)), out);
    });
}

/// A dark plaque with rounded corners and a mark in plaque units (height 1, x centred).
template <class Mark>
void plaque(Canvas& c, Mark&& mark, float markAlpha = 1)
{
    float w = c.aspect();
    Vec2 centre{w / 2, 0.5f};
    c.shade([&](Vec2 p) {
        float d = sdBox(p, centre, {w / 2 - c.pixel() * 1.5f, 0.5f - c.pixel() * 1.5f}, 0.18f);
        float ring = std::fabs(d + 0.05f) - 0.012f;
        Paint out = paint(kInk, c.cover(d));
        out = over(paint(kIvory.withAlpha(0.55f), c.cover(ring)), out);
        // Plaque units are already picture heights, so the mark is only moved to the centre and
        // its distance needs no scaling, unlike in disc.
        return over(paint(kIvory.withAlpha(markAlpha), c.cover(mark(p - centre))), out);
    });
}

void paintJump(Canvas& c)
{
    disc(c, [](Vec2 q) {
        // The shaft runs from -0.46 to 0.02 and so reaches 0.02 into the head, which leaves no
        // seam between them.
        float head = sdTriangle(q, {-0.42f, 0.0f}, {0.42f, 0.0f}, {0.0f, 0.45f});
        return std::min(head, sdBox(q, {0, -0.22f}, {0.12f, 0.24f}));
    });
}

void paintAction(Canvas& c)
{
    disc(c, [](Vec2 q) {
        // An open hand: palm and four fingers.
        float palm = sdBox(q, {0.0f, -0.16f}, {0.22f, 0.2f}, 0.1f);
        // A distance larger than any in the picture, so the first finger replaces it in the min
        // below.
        float fingers = 1e9f;
        for (int i = 0; i < 4; ++i) {
            // Gives finger centres at -0.17, -0.055, 0.06 and 0.175. They start at y 0, inside the
            // palm, and the middle two end 0.06 higher.
            float x = -0.17f + static_cast<float>(i) * 0.115f;
            fingers = std::min(fingers, sdSegment(q, {x, 0.0f}, {x, 0.3f + (i == 1 || i == 2 ? 0.06f : 0.0f)}, 0.05f, 0.045f));
        }
        float thumb = sdSegment(q, {0.2f, -0.14f}, {0.38f, 0.06f}, 0.055f, 0.045f);
        return std::min({palm, fingers, thumb});
    });
}

void paintPause(Canvas& c)
{
    // The bars cover 0.08 to 0.26 on either side of the centre, leaving a gap of 0.16 between
    // them.
    disc(c, [](Vec2 q) { return std::min(sdBox(q, {-0.17f, 0}, {0.09f, 0.34f}, 0.03f), sdBox(q, {0.17f, 0}, {0.09f, 0.34f}, 0.03f)); });
}

void paintPlay(Canvas& c)
{
    // The tip reaches 0.4 but the base only -0.24. That puts the triangle's centre of area at
    // about -0.03, so it looks centred in the disc.
    disc(c, [](Vec2 q) { return sdTriangle(q, {-0.24f, -0.38f}, {-0.24f, 0.38f}, {0.4f, 0.0f}); });
}

void paintExit(Canvas& c)
{
    disc(c, [](Vec2 q) {
        // The absolute value turns the box into an outline, and the max with q.x - 0.02 drops all
        // of it right of 0.02. The doorway is thus open on the side where the arrow leaves.
        float frame = std::max(std::fabs(sdBox(q, {-0.12f, 0}, {0.26f, 0.38f})) - 0.05f, q.x - 0.02f);
        float arrow = std::min(sdBox(q, {0.12f, 0}, {0.22f, 0.05f}), sdTriangle(q, {0.26f, -0.17f}, {0.26f, 0.17f}, {0.46f, 0.0f}));
        return std::min(frame, arrow);
    });
}

// The settings: a cog with eight teeth and a hole.
void paintSettings(Canvas& c)
{
    disc(c, [](Vec2 q) {
        constexpr float kTooth = 2 * 3.14159265f / 8;
        const float a = std::atan2(q.y, q.x);
        const float nearest = std::round(a / kTooth) * kTooth;
        const float cs = std::cos(-nearest), sn = std::sin(-nearest);
        const Vec2 r{q.x * cs - q.y * sn, q.x * sn + q.y * cs};
        const float body = q.length() - 0.33f;
        const float tooth = sdBox(r, {0.38f, 0}, {0.1f, 0.075f}, 0.02f);
        return std::max(std::min(body, tooth), -(q.length() - 0.13f));
    });
}

/// A five-pointed star of outer radius r about the origin; inner points at r * inner.
float sdStar(Vec2 p, float r, float inner)
{
    // Folded into one tenth of the turn, then the distance to the edge from point to notch.
    const Vec2 k1{0.809017f, -0.587785f};
    const Vec2 k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2 * std::max(p.x * k1.x + p.y * k1.y, 0.0f));
    p = p - k2 * (2 * std::max(p.x * k2.x + p.y * k2.y, 0.0f));
    p.x = std::fabs(p.x);
    p.y -= r;
    const Vec2 edge = Vec2{-k1.y, k1.x} * inner - Vec2{0, 1};
    const float h = std::clamp((p.x * edge.x + p.y * edge.y) / (edge.x * edge.x + edge.y * edge.y), 0.0f, r);
    const Vec2 d = p - edge * h;
    return d.length() * (p.y * edge.x - p.x * edge.y > 0 ? 1.0f : -1.0f);
}

// An achievement earned: a lit medal with a dark star.
void paintAchievementEarned(Canvas& c)
{
    float w = c.aspect();
    float r = std::min(w, 1.0f) * 0.5f - c.pixel() * 1.5f;
    Vec2 centre{w / 2, 0.5f};
    c.shade([&](Vec2 p) {
        Paint out = paint(kWarmLight, c.cover(sdCircle(p, centre, r)));
        return over(paint(kInk.withAlpha(1), c.cover(sdStar((p - centre) / r, 0.62f, 0.45f) * r)), out);
    });
}

// Not earned yet: a dark medal with a faint ring.
void paintAchievementLocked(Canvas& c)
{
    float w = c.aspect();
    float r = std::min(w, 1.0f) * 0.5f - c.pixel() * 1.5f;
    Vec2 centre{w / 2, 0.5f};
    c.shade([&](Vec2 p) {
        float d = sdCircle(p, centre, r);
        Paint out = paint(kInk, c.cover(d));
        out = over(paint(kIvory.withAlpha(0.35f), c.cover(std::fabs(d + r * 0.1f) - r * 0.04f)), out);
        return over(paint(kIvory.withAlpha(0.3f), c.cover(sdStar((p - centre) / r, 0.5f, 0.45f) * r)), out);
    });
}

void paintRestart(Canvas& c)
{
    disc(c, [](Vec2 q) {
        float a = std::atan2(q.y, q.x);
        float ring = std::fabs(q.length() - 0.32f) - 0.06f;
        // Between 0.9 and 1.9 radians, near the top, the distance is forced to 1, which breaks the
        // ring. Elsewhere -1 lies below any value the ring can have (at least -0.06), so the max
        // changes nothing.
        ring = std::max(ring, (a > 0.9f && a < 1.9f) ? 1.0f : -1.0f);
        // The head sits in the right part of the gap. Its base at x 0.05 leaves the break visible
        // to its left.
        float head = sdTriangle(q, {0.05f, 0.18f}, {0.05f, 0.52f}, {0.28f, 0.36f});
        return std::min(ring, head);
    });
}

// The key the player holds, beside the pause button: a warm key on a soft shade, with no ring,
// so that it reads as a mark and not as one more button.
void paintKeyMark(Canvas& c)
{
    constexpr Color kGold{0.98f, 0.83f, 0.5f, 1};
    float w = c.aspect();
    float r = std::min(w, 1.0f) * 0.5f;
    Vec2 centre{w / 2, 0.5f};
    auto key = [&](Vec2 p) {
        Vec2 q = (p - centre) / r;
        float ring = std::fabs(sdCircle(q, {-0.36f, 0.0f}, 0.22f)) - 0.085f;
        float shaft = sdBox(q, {0.16f, 0.0f}, {0.36f, 0.07f});
        float tooth1 = sdBox(q, {0.44f, -0.13f}, {0.07f, 0.13f});
        float tooth2 = sdBox(q, {0.22f, -0.11f}, {0.055f, 0.1f});
        return std::min({ring, shaft, tooth1, tooth2}) * r;
    };
    c.shade([&](Vec2 p) {
        Paint out = paint(kInk.withAlpha(0.5f), Canvas::soft(sdCircle(p, centre, r * 0.8f), r * 0.35f));
        out = over(paint(kGold.withAlpha(0.35f), Canvas::soft(key(p) - r * 0.05f, r * 0.18f)), out);
        return over(paint(kGold, c.cover(key(p))), out);
    });
}

void paintContinue(Canvas& c)
{
    disc(c, [](Vec2 q) {
        // The first tip ends at 0.02, just past the second base at 0, so the two triangles join
        // into one mark.
        return std::min(sdTriangle(q, {-0.38f, -0.3f}, {-0.38f, 0.3f}, {0.02f, 0.0f}),
                        sdTriangle(q, {0.0f, -0.3f}, {0.0f, 0.3f}, {0.4f, 0.0f}));
    });
}

// A hint: a figure walking ahead, the dots of the way it went behind it.
void paintHint(Canvas& c)
{
    disc(c, [](Vec2 q) {
        float head = sdCircle(q, {0.26f, 0.34f}, 0.15f);
        float body = sdSegment(q, {0.24f, 0.12f}, {0.2f, -0.42f}, 0.13f, 0.1f);
        float dots = std::min({sdCircle(q, {-0.6f, -0.36f}, 0.07f), sdCircle(q, {-0.36f, -0.2f}, 0.07f),
                               sdCircle(q, {-0.12f, -0.36f}, 0.07f)});
        return std::min({head, body, dots});
    });
}

// A life: the child's head and shoulders in a small medallion.
void paintLife(Canvas& c)
{
    disc(c, [](Vec2 q) {
        float head = sdCircle(q, {0.02f, 0.12f}, 0.26f);
        // A large circle whose top at -0.13 just meets the bottom of the head, cut flat at y
        // -0.62.
        float shoulders = std::max(sdCircle(q, {0.0f, -0.55f}, 0.42f), -q.y - 0.62f);
        return std::min(head, shoulders);
    });
}

void paintPageOn(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) { return paint(kIvory, c.cover(sdCircle(p, {w / 2, 0.5f}, std::min(w, 1.0f) * 0.4f))); });
}

void paintPageOff(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float d = sdCircle(p, {w / 2, 0.5f}, std::min(w, 1.0f) * 0.36f);
        // The outline adds 0.04 to the radius of 0.36, which gives the 0.4 of paintPageOn. The dot
        // therefore keeps its size when a page is switched.
        return over(paint(kIvory.withAlpha(0.7f), c.cover(std::fabs(d) - 0.04f)), paint(kInk, c.cover(d)));
    });
}

template <int N>
void paintChapter(Canvas& c)
{
    // Roman numerals as strokes on a plaque: I, II, III, IV.
    plaque(c, [](Vec2 q) {
        auto bar = [&](float x) { return sdBox(q, {x, 0}, {0.035f, 0.26f}); };
        auto vee = [&](float x) {
            // Two strokes from the top, 0.13 to either side of x, meeting at the foot. Their
            // height of 0.26 matches the bars.
            return std::min(sdSegment(q, {x - 0.13f, 0.26f}, {x, -0.26f}, 0.035f, 0.035f),
                            sdSegment(q, {x + 0.13f, 0.26f}, {x, -0.26f}, 0.035f, 0.035f));
        };
        // Only the branch for N is compiled. Any N other than 1, 2 or 3 falls through to the last
        // one, so a fifth chapter needs its own branch.
        if constexpr (N == 1)
            return bar(0);
        else if constexpr (N == 2)
            return std::min(bar(-0.08f), bar(0.08f));
        else if constexpr (N == 3)
            return std::min({bar(-0.16f), bar(0), bar(0.16f)});
        else
            return std::min(bar(-0.16f), vee(0.07f));
    });
}

// The banners of the maker's other games: a plaque each with its own sign (a low sun, a
// crescent, two peaks, a sail).
template <int N>
void paintPromo(Canvas& c)
{
    plaque(c, [](Vec2 q) {
        // A min joins shapes and a max with a negated distance cuts one out of another. The
        // crescent is a circle of 0.28 with a circle of 0.24, set up and to the right, taken away.
        if constexpr (N == 1)
            return std::min(sdCircle(q, {0, 0.04f}, 0.2f), sdBox(q, {0, -0.24f}, {0.42f, 0.025f}));
        else if constexpr (N == 2)
            return std::max(sdCircle(q, {0, 0}, 0.28f), -sdCircle(q, {0.12f, 0.08f}, 0.24f));
        else if constexpr (N == 3)
            return std::min(sdTriangle(q, {-0.45f, -0.26f}, {0.05f, -0.26f}, {-0.2f, 0.22f}),
                            sdTriangle(q, {-0.1f, -0.26f}, {0.45f, -0.26f}, {0.18f, 0.3f}));
        else
            return std::min(sdTriangle(q, {-0.05f, -0.12f}, {0.3f, -0.12f}, {-0.05f, 0.34f}),
                            sdBox(q, {0, -0.22f}, {0.34f, 0.05f}));
    });
}

void paintLock(Canvas& c)
{
    float w = c.aspect();
    float s = std::min(w, 1.0f);
    c.shade([&](Vec2 p) {
        // Units are the narrower side here, so the lock keeps its proportions. Distances are
        // multiplied by s again before coverage.
        Vec2 q = Vec2{p.x - w / 2, p.y - 0.5f} / s;
        float body = sdBox(q, {0, -0.14f}, {0.3f, 0.24f}, 0.05f);
        // Half a ring, kept only above y 0.1, which is exactly where the top of the body lies.
        float shackle = std::max(std::fabs(sdCircle(q, {0, 0.12f}, 0.19f)) - 0.05f, -(q.y - 0.1f));
        float hole = sdCircle(q, {0, -0.12f}, 0.06f);
        float mark = std::min(body, shackle);
        Paint out = paint(kIvory, c.cover(mark * s));
        // Ink at full alpha makes the keyhole dark instead of letting the ivory body show through.
        return over(paint(kInk.withAlpha(1), c.cover(hole * s)), out);
    });
}

template <bool In>
void paintAccount(Canvas& c)
{
    disc(c, [](Vec2 q) {
        float head = sdCircle(q, {-0.1f, 0.16f}, 0.17f);
        float body = std::max(sdCircle(q, {-0.1f, -0.42f}, 0.34f), -q.y - 0.48f);
        float shaft = sdBox(q, {0.26f, 0.0f}, {0.14f, 0.045f});
        // In points the arrow left, towards the figure, and otherwise it points right, away from
        // it. Both heads overlap the shared shaft, which spans 0.12 to 0.4.
        float head2 = In ? sdTriangle(q, {0.1f, 0.0f}, {0.24f, 0.14f}, {0.24f, -0.14f})
                         : sdTriangle(q, {0.48f, 0.0f}, {0.34f, 0.14f}, {0.34f, -0.14f});
        return std::min({head, body, shaft, head2});
    });
}

// A stage button: a film frame with sprocket holes.
void paintStage(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float d = sdBox(p, {w / 2, 0.5f}, {w / 2 - c.pixel() * 1.5f, 0.5f - c.pixel() * 1.5f}, 0.06f);
        float window = sdBox(p, {w / 2, 0.5f}, {w / 2 - 0.1f, 0.3f}, 0.03f);
        // Folds x into cells 0.14 wide with 0 at the middle, so a single hole test draws the whole
        // row. Adding 10 keeps the fmod argument positive, since fmod takes the sign of its first
        // argument.
        float hx = std::fmod(p.x + 10.0f, 0.14f) - 0.07f;
        float holes = std::min(sdBox({hx, p.y}, {0, 0.9f}, {0.03f, 0.035f}, 0.01f), sdBox({hx, p.y}, {0, 0.1f}, {0.03f, 0.035f}, 0.01f));
        Paint out = paint(kInk.withAlpha(0.85f), c.cover(d));
        out = over(paint(kIvory.withAlpha(0.25f), c.cover(window) * c.cover(d)), out);
        // Multiplying by the frame's coverage clips a hole that falls across the outer edge.
        return over(paint(kIvory.withAlpha(0.6f), c.cover(holes) * c.cover(d)), out);
    });
}

void paintStageLocked(Canvas& c)
{
    paintStage(c);
    // Must follow paintStage, because the mask acts on what is already on the canvas. The same
    // 0.55 applies to the whole picture.
    c.mask([&](Vec2) { return 0.55f; });
}

void paintPanel(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        // Below an aspect of 1 the corner radius shrinks with the width: at 0.5 it is 0.04, so a
        // narrow panel is not rounded away.
        float d = sdBox(p, {w / 2, 0.5f}, {w / 2 - c.pixel() * 1.5f, 0.5f - c.pixel() * 1.5f}, std::min(0.08f, w * 0.08f));
        float ring = std::fabs(d + 0.025f) - 0.004f;
        float grain = fbm({p.x * 8, p.y * 8}, c.seed(), 3);
        Paint out = paint(mix(kInk, {0.12f, 0.11f, 0.1f, 0.82f}, grain), c.cover(d));
        return over(paint(kIvory.withAlpha(0.45f), c.cover(ring)), out);
    });
}

void paintButton(Canvas& c)
{
    // A constant distance of 1 is outside everywhere, so no mark is drawn and the plaque stays
    // empty for a label.
    plaque(c, [](Vec2) { return 1.0f; });
}

void paintSliderBar(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        // The radius equals the half height, which makes the ends full half circles.
        float d = sdBox(p, {w / 2, 0.5f}, {w / 2 - c.pixel(), 0.22f}, 0.22f);
        return over(paint(kIvory.withAlpha(0.5f), c.cover(std::fabs(d) - 0.03f)), paint(kInk, c.cover(d)));
    });
}

void paintSliderFill(Canvas& c)
{
    float w = c.aspect();
    // Has the same half width as the bar but a half height of 0.14 against 0.22, so the bar's
    // outline still shows around it.
    c.shade([&](Vec2 p) { return paint(kIvory.withAlpha(0.85f), c.cover(sdBox(p, {w / 2, 0.5f}, {w / 2 - c.pixel(), 0.14f}, 0.14f))); });
}

void paintSliderThumb(Canvas& c)
{
    float w = c.aspect();
    float r = std::min(w, 1.0f) * 0.5f - c.pixel() * 1.5f;
    c.shade([&](Vec2 p) {
        float d = sdCircle(p, {w / 2, 0.5f}, r);
        return over(paint(kInk.withAlpha(1), c.cover(sdCircle(p, {w / 2, 0.5f}, r * 0.35f))), paint(kIvory, c.cover(d)));
    });
}

void paintDim(Canvas& c)
{
    c.shade([](Vec2) { return paint({0.02f, 0.02f, 0.02f, 0.7f}); });
}

/// The game's name, "gloam", in round lowercase strokes: a dark silhouette with a rim of dusk
/// light, for the title screen's sky.
void paintTitle(Canvas& c)
{
    constexpr float t = 0.085f; // stroke width, in picture heights
    constexpr float kWidth = 2.75f;
    // Fitted across whatever the picture's shape, centred.
    const float k = std::min(c.aspect() / kWidth, 1.0f);
    const Vec2 shift{c.aspect() / 2 - k * kWidth / 2 + k * 0.07f, (1 - k) / 2};
    auto ring = [](Vec2 q, Vec2 centre, float r) { return std::fabs((q - centre).length() - r) - t / 2; };
    auto stem = [](Vec2 q, Vec2 a, Vec2 b) { return sdSegment(q, a, b, t / 2, t / 2); };
    // Distances of a pixel or more are not drawn, so they only need to say so: a letter whose
    // box (the stroke and a hair more) is no nearer than that, or than a letter found already,
    // cannot change what is drawn and is skipped.
    const float far = c.pixel() / k;
    silhouette(c, [&](Vec2 p) {
        const Vec2 q = (p - shift) / k;
        float d = 1e9f;
        auto near = [&](float x0, float y0, float x1, float y1) {
            return std::max({x0 - q.x, q.x - x1, y0 - q.y, q.y - y1}) - t / 2 - 1e-4f < std::min(d, far);
        };
        // g: a bowl with a stem that drops below the line into a hook
        if (near(0.1f, -0.06f, 0.5f, 0.7f)) {
            d = std::min(d, ring(q, {0.3f, 0.5f}, 0.2f));
            d = std::min(d, stem(q, {0.5f, 0.7f}, {0.5f, 0.14f}));
            if (q.y < 0.14f)
                d = std::min(d, ring(q, {0.3f, 0.14f}, 0.2f));
        }
        // l
        if (near(0.74f, 0.3f, 0.74f, 0.94f))
            d = std::min(d, stem(q, {0.74f, 0.3f}, {0.74f, 0.94f}));
        // o
        if (near(0.98f, 0.3f, 1.38f, 0.7f))
            d = std::min(d, ring(q, {1.18f, 0.5f}, 0.2f));
        // a
        if (near(1.48f, 0.3f, 1.88f, 0.7f)) {
            d = std::min(d, ring(q, {1.68f, 0.5f}, 0.2f));
            d = std::min(d, stem(q, {1.88f, 0.7f}, {1.88f, 0.3f}));
        }
        // m: three stems under two arches
        if (near(2.08f, 0.3f, 2.56f, 0.7f)) {
            for (float x : {2.08f, 2.32f, 2.56f})
                d = std::min(d, stem(q, {x, 0.3f}, {x, 0.58f}));
            if (q.y > 0.58f)
                d = std::min({d, ring(q, {2.2f, 0.58f}, 0.12f), ring(q, {2.44f, 0.58f}, 0.12f)});
        }
        return d * k;
    }, kSilhouette, kWarmLight, 0.03f);
}

constexpr std::array kUi{
    SpriteArt{"jump", Kind::Picture, paintJump},
    SpriteArt{"action", Kind::Picture, paintAction},
    SpriteArt{"pause", Kind::Picture, paintPause},
    SpriteArt{"play", Kind::Picture, paintPlay},
    SpriteArt{"exit", Kind::Picture, paintExit},
    SpriteArt{"settings", Kind::Picture, paintSettings},
    SpriteArt{"achievement-earned", Kind::Picture, paintAchievementEarned},
    SpriteArt{"achievement-locked", Kind::Picture, paintAchievementLocked},
    SpriteArt{"restart", Kind::Picture, paintRestart},
    SpriteArt{"key-mark", Kind::Picture, paintKeyMark},
    SpriteArt{"continue", Kind::Picture, paintContinue},
    SpriteArt{"hint", Kind::Picture, paintHint},
    SpriteArt{"life", Kind::Picture, paintLife},
    SpriteArt{"PageOn", Kind::Picture, paintPageOn},
    SpriteArt{"PageOff", Kind::Picture, paintPageOff},
    SpriteArt{"chapter01", Kind::Picture, paintChapter<1>},
    SpriteArt{"chapter02", Kind::Picture, paintChapter<2>},
    SpriteArt{"chapter03", Kind::Picture, paintChapter<3>},
    SpriteArt{"chapter04", Kind::Picture, paintChapter<4>},
    SpriteArt{"lock", Kind::Picture, paintLock},
    SpriteArt{"promo-1", Kind::Picture, paintPromo<1>},
    SpriteArt{"promo-2", Kind::Picture, paintPromo<2>},
    SpriteArt{"promo-3", Kind::Picture, paintPromo<3>},
    SpriteArt{"promo-4", Kind::Picture, paintPromo<4>},
    SpriteArt{"GoogleLogin", Kind::Picture, paintAccount<true>},
    SpriteArt{"GoogleLogout", Kind::Picture, paintAccount<false>},
    SpriteArt{"stage", Kind::Picture, paintStage},
    SpriteArt{"stage-locked", Kind::Picture, paintStageLocked},
    SpriteArt{"panel", Kind::Picture, paintPanel},
    SpriteArt{"button", Kind::Picture, paintButton},
    SpriteArt{"slider-bar", Kind::Picture, paintSliderBar},
    SpriteArt{"slider-fill", Kind::Picture, paintSliderFill},
    SpriteArt{"slider-thumb", Kind::Picture, paintSliderThumb},
    SpriteArt{"dim", Kind::Picture, paintDim, nullptr, 0.25f},
    SpriteArt{"title", Kind::Picture, paintTitle},
};

} // namespace

// The span points into a constant array with static lifetime, so a caller may keep it.
std::span<const SpriteArt> uiSprites() { return kUi; }

} // namespace gloam::art
