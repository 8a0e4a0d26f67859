// Stage pieces: the player, crates, carts, ground, walls, switches, doors, keys and machines.
// Silhouettes fill their card so that a card sized like a collider looks like that collider.
#include "platform/render/art.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gloam::art {

// Draws the stage pieces procedurally: a painter builds a shape from signed distances, negative
// inside, and turns them into colour through coverage. Points run from 0 to the card's aspect in x
// and from 0 to 1 in y, with y upward, so lengths are in picture heights. Most painters lay down a
// silhouette first and shade details over it, while soft glows go under it, so the order of the
// calls decides what stays visible. Painters that need real sizes divide by unitsHigh to turn
// world units into picture heights. The table at the end ties sprite names to painters, and
// worldSprites hands it out.
float sdChild(Vec2 q)
{
    // Two overlapping circles make a skull slightly longer than it is high. The small circle
    // blended in next is the nose, at positive x, so the figure faces right.
    float head = smoothUnion(sdCircle(q, {0.02f, 0.77f}, 0.15f), sdCircle(q, {-0.025f, 0.80f}, 0.15f), 0.03f);
    head = smoothUnion(head, sdCircle(q, {0.165f, 0.755f}, 0.022f), 0.02f);
    head = std::min(head, sdSegment(q, {-0.05f, 0.93f}, {0.0f, 0.99f}, 0.03f, 0.012f));
    // The segments take a radius for each end, so the coat flares from 0.085 at the shoulders to
    // 0.15 at the hem.
    float coat = sdSegment(q, {0.0f, 0.60f}, {-0.012f, 0.31f}, 0.085f, 0.15f);
    float scarf = sdSegment(q, {-0.04f, 0.615f}, {-0.22f, 0.555f}, 0.04f, 0.018f);
    float armFront = sdSegment(q, {0.06f, 0.56f}, {0.13f, 0.39f}, 0.036f, 0.03f);
    float armBack = sdSegment(q, {-0.07f, 0.56f}, {-0.12f, 0.40f}, 0.034f, 0.028f);
    float legFront = sdSegment(q, {0.045f, 0.32f}, {0.065f, 0.055f}, 0.048f, 0.04f);
    float legBack = sdSegment(q, {-0.05f, 0.32f}, {-0.06f, 0.055f}, 0.046f, 0.038f);
    float footFront = sdSegment(q, {0.05f, 0.04f}, {0.13f, 0.04f}, 0.036f, 0.03f);
    float footBack = sdSegment(q, {-0.08f, 0.04f}, {0.0f, 0.04f}, 0.034f, 0.03f);
    // The smooth unions round the joints of head, coat, scarf and legs, while arms and feet join
    // with a plain min and keep their crease. The order matters, since each blend works on the
    // outline gathered so far.
    float body = smoothUnion(head, coat, 0.03f);
    body = smoothUnion(body, scarf, 0.02f);
    body = std::min({body, armFront, armBack});
    body = smoothUnion(body, std::min(legFront, legBack), 0.02f);
    return std::min({body, footFront, footBack});
}

// Distance to a door with a round top, set in from the sides and the top of a card of aspect w.
// The bottom is not inset, so a smaller opening drawn with a larger inset still reaches the floor.
// The inset must stay below w / 2, or the radius is no longer positive. With w = 0.5 and inset =
// 0.04 the radius is 0.21, the arch is centred at y = 0.75 and its crown is at 0.96.
float sdArchDoor(Vec2 p, float w, float inset)
{
    float r = w / 2 - inset;
    // The extra 0.001 pushes the lower edge just past y = 0, so the foot of the door is not
    // softened there.
    float body = sdBox(p, {w / 2, (1.0f - r) / 2}, {r, (1.0f - r) / 2 + 0.001f});
    float top = sdCircle(p, {w / 2, 1.0f - r - inset}, r);
    // The box is cut at the height of the circle's centre, where the circle is as wide as the box,
    // so the straight sides run into the arch without a step.
    return std::min(std::max(body, p.y - (1.0f - r - inset)), top);
}

namespace {

// Fits the figure to the given height or to the card's width, whichever is tighter, and stands it
// at y = 0 rather than centring it vertically. The figure is allowed 0.62 of its height in width:
// on a card of aspect 0.31 the scale drops to 0.5.
void paintChild(Canvas& c, float height)
{
    float s = std::min(height, c.aspect() / 0.62f);
    float cx = c.aspect() / 2;
    // Dividing by s shrinks distances too, so whatever is measured in figure units has to be
    // multiplied by s again before it is covered or outlined. Otherwise edges and rim would change
    // thickness with the scale.
    auto toFigure = [=](Vec2 p) { return Vec2{(p.x - cx) / s, p.y / s}; };
    silhouette(c, [&](Vec2 p) { return sdChild(toFigure(p)) * s; }, kSilhouette, kRim, 0.012f);
    // The eye tells which way the figure looks.
    c.shade([&](Vec2 p) { return paint(kPale.withAlpha(0.85f), c.cover(sdCircle(toFigure(p), {0.095f, 0.80f}, 0.017f) * s)); });
}

void paintPlayer(Canvas& c) { paintChild(c, 0.98f); }

// The hint's ghost: the child's figure in pale light, drawn see-through over the stage.
void paintPlayerGhost(Canvas& c)
{
    // The same fit as paintChild with the height paintPlayer passes, so that ghost and player
    // coincide on cards of equal shape. A change to the scale, the centring or the eye there has
    // to be repeated here.
    float s = std::min(0.98f, c.aspect() / 0.62f);
    float cx = c.aspect() / 2;
    auto toFigure = [=](Vec2 p) { return Vec2{(p.x - cx) / s, p.y / s}; };
    silhouette(c, [&](Vec2 p) { return sdChild(toFigure(p)) * s; }, kPale, Color{1, 0.98f, 0.92f, 1}, 0.02f);
    // The eye is dark here because the body is pale, the reverse of the player's.
    c.shade([&](Vec2 p) { return paint(kShade, c.cover(sdCircle(toFigure(p), {0.095f, 0.80f}, 0.017f) * s)); });
}

void paintBox(Canvas& c)
{
    float w = c.aspect(), m = c.pixel();
    // One pixel is left free on each side so that the softened edge is not cut off by the card.
    Vec2 centre{w / 2, 0.5f}, half{w / 2 - m, 0.5f - m};
    // The frame's thickness follows the shorter side, so a wide crate does not get a heavier frame
    // than a square one.
    float inset = 0.11f * std::min(w, 1.0f);
    silhouette(c, [&](Vec2 p) { return sdBox(p, centre, half, 0.025f); });
    c.shade([&](Vec2 p) {
        float outer = sdBox(p, centre, half, 0.025f);
        float panel = sdBox(p, centre, {half.x - inset, half.y - inset}, 0.01f);
        // Negative between the outline drawn in by 0.02 and the panel: taking the max with the
        // negated panel cuts the panel out of the crate.
        float frame = std::max(outer + 0.02f, -panel);
        // Planks across the panel, and the brace corner to corner.
        float plank = std::fabs(std::fmod(p.y * 5.0f + 10.0f, 1.0f) - 0.5f) * 2.0f;
        // The brace runs from the panel's lower left corner to its upper right one.
        Vec2 a{centre.x - half.x + inset, centre.y - half.y + inset}, b{centre.x + half.x - inset, centre.y + half.y - inset};
        float brace = sdSegment(p, a, b, 0.035f, 0.035f);
        Paint out{};
        // Noise is worked out inside the panel alone; outside it the silhouette already gives the
        // colour.
        if (panel < 0) {
            // Unequal factors stretch the noise into streaks: it changes fast along x and slowly
            // along y.
            float grain = fbm({p.x * 14, p.y * 3}, c.seed(), 3);
            Color wood = mix(kShade, kSilhouette, 0.35f + 0.4f * grain + (plank > 0.9f ? 0.4f : 0.0f));
            out = paint(wood, c.cover(panel));
        }
        // The absolute value turns the frame's area into thin lines along both of its borders, and
        // the brace is limited to the panel. The two terms can add up to 1.5, hence the min with 1
        // below.
        float edge = c.cover(std::fabs(frame) - 0.004f) * 0.5f + c.cover(brace) * c.cover(panel);
        if (edge > 0) {
            Paint e = paint(mix(kSilhouette, kRim, 0.25f), std::min(edge, 1.0f));
            // Paint holds colour already multiplied by its alpha, so laying e over out scales what
            // is below by 1 - e.a and adds e unscaled.
            float k = 1 - e.a;
            out = {e.r + out.r * k, e.g + out.g * k, e.b + out.b * k, e.a + out.a * k};
        }
        return out;
    });
}

void paintCart(Canvas& c)
{
    float w = c.aspect();
    // The wheels shrink on narrow carts. Their centres are 0.52 w apart and two radii come to at
    // most 0.32 w, so they cannot touch.
    float r = std::min(0.2f, w * 0.16f);
    silhouette(c, [&](Vec2 p) {
        float body = sdBox(p, {w / 2, 0.58f}, {w / 2 - c.pixel() * 2, 0.3f}, 0.04f);
        // With the centre at r plus one pixel, the wheels end one pixel above the card's lower
        // edge and the cart seems to stand on the ground.
        float wheels = std::min(sdCircle(p, {w * 0.24f, r + c.pixel()}, r), sdCircle(p, {w * 0.76f, r + c.pixel()}, r));
        float handle = sdSegment(p, {w - 0.06f, 0.86f}, {w - 0.02f, 0.98f}, 0.018f, 0.018f);
        return std::min({body, wheels, handle});
    });
    c.shade([&](Vec2 p) {
        float hubs = std::min(sdCircle(p, {w * 0.24f, r + c.pixel()}, r * 0.3f), sdCircle(p, {w * 0.76f, r + c.pixel()}, r * 0.3f));
        float slat = sdBox(p, {w / 2, 0.62f}, {w / 2 - 0.1f, 0.012f});
        // Taking the larger coverage, not the sum, keeps alpha within 1 where the shapes might
        // meet.
        return paint(kShade, std::max(c.cover(hubs), c.cover(slat) * 0.8f));
    });
}

void paintPlatform(Canvas& c)
{
    float w = c.aspect();
    // The lip is 0.144 world units thick whatever the platform's height, but takes at most 0.22 of
    // the card. At 1 unit high it is 0.144 of the height; at 0.5 it would be 0.288 and is held to
    // 0.22. The inner max keeps a tiny height from blowing up the division.
    float lip = std::min(0.22f, 0.12f / std::max(c.unitsHigh(), 0.1f) * 1.2f);
    silhouette(c, [&](Vec2 p) { return sdBox(p, {w / 2, 0.5f}, {w / 2 - c.pixel(), 0.5f - c.pixel()}, 0.02f); });
    c.shade([&](Vec2 p) {
        float band = sdBox(p, {w / 2, 1.0f - lip * 0.5f - c.pixel() * 2}, {w / 2 - 0.02f, lip * 0.5f});
        float k = c.cover(band);
        // Rivets stand half a world unit apart: on a platform 2 units high that is 0.25 picture
        // heights.
        float spacing = 0.5f / std::max(c.unitsHigh(), 0.05f);
        // Folds x into one cell with zero at its middle, so a single circle test draws the whole
        // row of rivets.
        float rx = std::fmod(p.x, spacing) - spacing / 2;
        float rivet = sdCircle({rx, p.y}, {0, 1.0f - lip * 0.5f - c.pixel() * 2}, lip * 0.16f);
        Paint out = paint(mix(kShade, kRim, 0.25f), k * 0.8f);
        // Multiplying by the band's coverage k keeps the rivets from showing outside the lip.
        Paint r = paint(kRim, c.cover(rivet) * k * 0.7f);
        float t = 1 - r.a;
        return Paint{r.r + out.r * t, r.g + out.g * t, r.b + out.b * t, r.a + out.a * t};
    });
}

// Earth: rough stones in the dark, lighter where light reaches the top edge.
void paintGround(Canvas& c)
{
    float w = c.aspect();
    // Picture heights per world unit, with a floor on the height so that a very thin strip does
    // not divide by zero.
    float unit = 1.0f / std::max(c.unitsHigh(), 0.05f);
    const float high = c.unitsHigh();
    // These map picture coordinates to noise coordinates through the world height, so stones and
    // cracks keep their size when a piece of ground is taller or shorter.
    auto stonesAt = [high](float v) { return v * high * 3.0f; };
    auto cracksAt = [high](float v) { return v * high * 5.0f; };
    PixelNoise stoneNoise(c, stonesAt, stonesAt, c.seed(), 4);
    // The shifted seed gives the cracks a pattern of their own; with the stones' seed the two
    // could line up.
    PixelNoise crackNoise(c, cracksAt, cracksAt, c.seed() + 7, 1);
    c.shade([&](Vec2 p, int x) {
        // Depth in world units, not in picture heights, so the light reaches equally far into
        // thick and thin ground.
        float depthFromTop = (1.0f - p.y) / unit;
        float stones = stoneNoise.fbm(p, x);
        // Small where the noise passes through its middle value. Those places form winding lines,
        // and the threshold of 0.04 below draws them as cracks.
        float crack = std::fabs(crackNoise.value(p, x) - 0.5f);
        // The weight of the dark colour grows from 0.45 at the top edge to 1 at a depth of about
        // 0.83 units.
        Color col = mix(kShade, kSilhouette, 0.45f + 0.55f * std::clamp(depthFromTop * 1.2f, 0.0f, 1.0f));
        col = mix(col, kSilhouette, stones * 0.5f + (crack < 0.04f ? 0.3f : 0.0f));
        // The lit edge dies out within 0.05 units, and squaring it makes the fall steeper: halfway
        // down, at 0.025, its weight is 0.25 * 0.8 = 0.2.
        float rim = std::clamp(1.0f - depthFromTop / 0.05f, 0.0f, 1.0f);
        col = mix(col, kRim, rim * rim * 0.8f);
        float inside = c.cover(sdBox(p, {w / 2, 0.5f}, {w / 2, 0.5f}));
        return paint(col, inside);
    });
}

// Lays bricks in world units, so they keep their size on walls of different heights, and fills the
// card to its edges with no outline or margin.
void paintWall(Canvas& c)
{
    c.shade([&](Vec2 p) {
        Vec2 world{p.x * c.unitsHigh(), p.y * c.unitsHigh()};
        float rowH = 0.22f, brickW = 0.46f;
        float row = std::floor(world.y / rowH);
        // Odd rows move by half a brick. At world.x = 0.30 in row 1 the shift is 0.23, so the sum
        // 0.53 falls in brick 1, 0.07 from its left side.
        float shift = std::fmod(row, 2.0f) * brickW * 0.5f;
        // The added 100 bricks and 100 rows are whole periods: they keep the argument of fmod
        // positive without moving the pattern.
        float bx = std::fmod(world.x + shift + 100.0f * brickW, brickW), by = std::fmod(world.y + 100.0f * rowH, rowH);
        // Distance to the nearest side of this brick. Below 0.012 counts as mortar, and as the
        // neighbour adds the same on its side, joints are 0.024 units wide.
        float mortar = std::min({bx, brickW - bx, by, rowH - by});
        // Uses the same shift as bx, so the tone changes exactly at the joints and a brick has one
        // tone throughout.
        float brick = std::floor((world.x + shift) / brickW);
        float tone = hash2(static_cast<int>(brick), static_cast<int>(row), c.seed());
        Color col = mix(kShade, kSilhouette, 0.35f + tone * 0.4f + fbm(world * 8.0f, c.seed(), 2) * 0.25f);
        if (mortar < 0.012f)
            col = mix(col, kSilhouette, 0.8f);
        return paint(col);
    });
}

// A post with a small box on top whose round button faces the player.
void paintButtonBox(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float post = sdBox(p, {w / 2, 0.3f}, {w * 0.09f, 0.3f});
        float foot = sdBox(p, {w / 2, 0.025f}, {w * 0.3f, 0.025f}, 0.01f);
        float head = sdBox(p, {w / 2, 0.78f}, {w / 2 - c.pixel() * 2, 0.2f}, 0.04f);
        return std::min({post, foot, head});
    });
    c.shade([&](Vec2 p) {
        // The cap of 0.12 keeps the ring within the head, which reaches 0.2 above and below the
        // same centre.
        float ring = std::fabs(sdCircle(p, {w / 2, 0.78f}, std::min(w * 0.26f, 0.12f))) - 0.012f;
        return paint(kRim, c.cover(ring) * 0.8f);
    });
}

// The gear stick's housing: a low box with a slot the handle moves in.
void paintGearStick(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) { return sdBox(p, {w / 2, 0.42f}, {w / 2 - c.pixel() * 2, 0.4f}, 0.05f); });
    c.shade([&](Vec2 p) {
        // The slot lies on the housing's upper edge at y = 0.82.
        float slot = sdBox(p, {w / 2, 0.8f}, {w * 0.3f, 0.03f}, 0.03f);
        float plate = std::fabs(sdBox(p, {w / 2, 0.4f}, {w / 2 - 0.08f, 0.25f}, 0.03f)) - 0.008f;
        return paint(kShade, std::max(c.cover(slot), c.cover(plate) * 0.7f));
    });
}

// The handle alone, pivot at the bottom centre of its card.
void paintGearStickHandle(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        // The stick starts at y = 0 in the middle, so turning the card about its bottom centre
        // swings the handle about its foot.
        float stick = sdSegment(p, {w / 2, 0.0f}, {w / 2, 0.82f}, w * 0.12f, w * 0.09f);
        // At the largest radius the knob ends at 0.99, and on narrow cards 0.42 w keeps its sides
        // inside.
        float knob = sdCircle(p, {w / 2, 0.85f}, std::min(w * 0.42f, 0.14f));
        return std::min(stick, knob);
    });
}

void paintFloorButton(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float base = sdBox(p, {w / 2, 0.16f}, {w / 2 - c.pixel(), 0.15f}, 0.03f);
        float cap = sdBox(p, {w / 2, 0.42f}, {w * 0.3f, 0.16f}, 0.08f);
        return std::min(base, cap);
    });
    // The cap's lens is lit, like every switch that can be worked, so the button reads against
    // dark ground; a glow spills from it over the base.
    c.shade([&](Vec2 p) {
        float lens = c.cover(sdBox(p, {w / 2, 0.5f}, {w * 0.24f, 0.06f}, 0.05f));
        // Falls off in a straight line from the lens in both directions. Halfway down the reach,
        // at y = 0.35 under the centre, it is 0.5, which gives 0.25 * 0.35, about 0.09, once
        // squared and weighted.
        float glow = std::clamp(1.0f - std::fabs(p.y - 0.5f) / 0.3f, 0.0f, 1.0f) *
                     std::clamp(1.0f - std::fabs(p.x - w / 2) / (w * 0.45f), 0.0f, 1.0f);
        // The light is limited to the cap and the base, so none of it hangs in the air beside
        // them. These two boxes repeat those of the silhouette and have to change with them.
        return paint(kWarmLight, std::max(lens, glow * glow * 0.35f) * c.cover(std::min(sdBox(p, {w / 2, 0.42f}, {w * 0.3f, 0.16f}, 0.08f), sdBox(p, {w / 2, 0.16f}, {w / 2 - c.pixel(), 0.15f}, 0.03f))));
    });
}

void paintLever(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        // A circle centred on the card's lower edge, cut at y = 0, leaves a half disc as the foot.
        float base = std::max(sdCircle(p, {w / 2, 0.0f}, std::min(w * 0.42f, 0.3f)), -p.y);
        // The lean grows with the width, and knob and highlight share the offset 0.3 w, so the
        // three have to move together.
        float stick = sdSegment(p, {w / 2, 0.12f}, {w / 2 + 0.3f * w, 0.86f}, 0.03f, 0.022f);
        float knob = sdCircle(p, {w / 2 + 0.3f * w, 0.88f}, 0.07f);
        return std::min({base, stick, knob});
    });
    c.shade([&](Vec2 p) { return paint(kRim, c.cover(sdCircle(p, {w / 2 + 0.3f * w + 0.02f, 0.9f}, 0.025f)) * 0.8f); });
}

void paintDoor(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) { return sdArchDoor(p, w, c.pixel()); });
    c.shade([&](Vec2 p) {
        float plankW = w / 4;
        float seam = std::fabs(std::fmod(p.x, plankW) - plankW / 2);
        // The larger inset ends the seams short of the outline and leaves the rim unbroken.
        float inside = c.cover(sdArchDoor(p, w, 0.04f));
        float window = sdCircle(p, {w / 2, 0.72f}, std::min(w * 0.14f, 0.08f));
        Paint out = paint(kShade, (seam > plankW / 2 - 0.006f ? 0.7f : 0.0f) * inside);
        Paint glow = paint(kWarmLight, c.cover(window) * 0.85f);
        float k = 1 - glow.a;
        return Paint{glow.r + out.r * k, glow.g + out.g * k, glow.b + out.b * k, glow.a + out.a * k};
    });
}

// The way out: a dark frame around an opening full of warm light.
void paintExitDoor(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) { return sdArchDoor(p, w, c.pixel()); });
    c.shade([&](Vec2 p) {
        // The frame is 0.09 thick, or 0.16 w on doors narrower than about 0.56, which leaves the
        // opening a radius of at least 0.34 w.
        float opening = sdArchDoor(p, w, std::min(0.09f, w * 0.16f));
        // Drops with height, so the light is warmest at the floor and turns paler toward the arch.
        float glow = std::clamp(1.0f - p.y * 0.6f, 0.0f, 1.0f);
        Color light = mix(kWarmLight, kPale, 0.3f + 0.4f * (1 - glow));
        // The noise depends on position and seed, not on time: it gives the light a fixed mottling
        // in the picture.
        float flicker = 0.9f + 0.1f * fbm({p.x * 6, p.y * 6}, c.seed(), 2);
        return paint(light.withAlpha(flicker), c.cover(opening));
    });
}

void paintKey(Canvas& c)
{
    float w = c.aspect();
    // The key is laid out about 1.8 units long, and 2.2 leaves room at the ends for part of the
    // glow. On a card of aspect 1.1 the scale is 0.5.
    float h = std::min(1.0f, w / 2.2f);
    float y = 0.5f;
    auto sd = [&](Vec2 p) {
        // The added 0.5 undoes the centring in y, so the key's axis is at 0.5 in its own units as
        // well.
        Vec2 q{(p.x - w / 2) / h, (p.y - y) / h + 0.5f};
        float ring = std::fabs(sdCircle(q, {-0.62f, 0.5f}, 0.26f)) - 0.085f;
        float shaft = sdBox(q, {0.22f, 0.5f}, {0.62f, 0.06f});
        float tooth1 = sdBox(q, {0.62f, 0.36f}, {0.06f, 0.12f});
        float tooth2 = sdBox(q, {0.38f, 0.38f}, {0.05f, 0.09f});
        return std::min({ring, shaft, tooth1, tooth2}) * h;
    };
    // The glow goes down before the key, or it would tint the key's face.
    c.shade([&](Vec2 p) { return paint(kWarmLight.withAlpha(0.25f), Canvas::soft(sd(p) - 0.06f * h, 0.12f * h)); });
    silhouette(c, sd, mix(kPale, kRim, 0.3f), kWarmLight, 0.02f);
}

// The hand that reached and found nothing: an open palm, pale, on a faint glow.
void paintEmptyHand(Canvas& c)
{
    float w = c.aspect();
    float s = std::min(w, 1.0f) * 0.5f;
    Vec2 centre{w / 2, 0.5f};
    auto sd = [&](Vec2 p) {
        Vec2 q = (p - centre) / s;
        float palm = sdBox(q, {0.0f, -0.2f}, {0.3f, 0.28f}, 0.14f);
        float fingers = 1e9f;
        for (int i = 0; i < 4; ++i) {
            // Fingers stand 0.16 apart and are 0.14 thick at the base, which leaves a narrow gap
            // between them. The middle two reach 0.09 further.
            float x = -0.24f + static_cast<float>(i) * 0.16f;
            float reach = 0.45f + (i == 1 || i == 2 ? 0.09f : 0.0f);
            fingers = std::min(fingers, sdSegment(q, {x, -0.02f}, {x, reach}, 0.07f, 0.06f));
        }
        float thumb = sdSegment(q, {0.26f, -0.2f}, {0.52f, 0.08f}, 0.075f, 0.06f);
        return std::min({palm, fingers, thumb}) * s;
    };
    // Distances are widened by 0.08 s before softening, so the glow begins outside the hand and
    // shows around it.
    c.shade([&](Vec2 p) { return paint(kWarmLight.withAlpha(0.3f), Canvas::soft(sd(p) - 0.08f * s, 0.2f * s)); });
    c.shade([&](Vec2 p) { return paint(kPale.withAlpha(0.9f), c.cover(sd(p))); });
}

void paintBattery(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float body = sdBox(p, {w / 2, 0.44f}, {w / 2 - c.pixel() * 2, 0.42f}, std::min(w * 0.2f, 0.08f));
        float cap = sdBox(p, {w / 2, 0.92f}, {w * 0.18f, 0.07f}, 0.02f);
        return std::min(body, cap);
    });
    c.shade([&](Vec2 p) {
        float band = sdBox(p, {w / 2, 0.62f}, {w / 2 - 0.06f, 0.07f});
        // Both arms take their length from the width, so the plus stays even on tall and short
        // cards.
        float plus = std::min(sdBox(p, {w / 2, 0.36f}, {w * 0.16f, 0.025f}), sdBox(p, {w / 2, 0.36f}, {0.025f, w * 0.16f}));
        return paint(kPale.withAlpha(0.8f), std::max(c.cover(band) * 0.7f, c.cover(plus)));
    });
}

void paintWater(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float depth = 1.0f - p.y;
        Vec2 world{p.x * c.unitsHigh(), p.y * c.unitsHigh()};
        // Three times the frequency in y flattens the noise into ripples that are wider than they
        // are high, at a fixed world size.
        float ripple = fbm({world.x * 2.0f, world.y * 6.0f}, c.seed(), 3);
        // Colour and opacity both deepen with depth and reach their full value at 0.625 of the
        // height.
        Color col = mix({0.30f, 0.32f, 0.32f, 0.55f}, {0.08f, 0.09f, 0.09f, 0.85f}, std::clamp(depth * 1.6f, 0.0f, 1.0f));
        col = mix(col, {0.5f, 0.52f, 0.5f, 0.6f}, ripple * 0.25f * (1 - depth));
        // The bright line at the surface fades over 0.03 world units: on water 2 units high that
        // is 0.015 of the picture.
        float surface = std::clamp(1.0f - (1.0f - p.y) / (0.03f / std::max(c.unitsHigh(), 0.1f)), 0.0f, 1.0f);
        col = mix(col, kPale.withAlpha(0.8f), surface);
        return paint(col, c.cover(sdBox(p, {w / 2, 0.5f}, {w / 2, 0.5f})));
    });
}

void paintChain(Canvas& c)
{
    float w = c.aspect();
    // A link is 0.18 world units long, but on a narrow card at most 1.6 times the width, so that
    // it is not drawn out into a thread.
    float link = std::min(w * 1.6f, 0.18f / std::max(c.unitsHigh(), 0.05f));
    silhouette(c, [&](Vec2 p) {
        float k = std::floor(p.y / link);
        float ly = p.y - (k + 0.5f) * link;
        // Even links are seen from the front and odd ones nearly edge on, as in a real chain.
        bool side = static_cast<int>(k) % 2 == 0;
        // The half height of 0.62 is more than half a cell, so the ellipse is cut at the cell's
        // border before it closes and its sides run on to the next link.
        Vec2 radii = side ? Vec2{w * 0.34f, link * 0.62f} : Vec2{w * 0.12f, link * 0.62f};
        // The wire is at least one pixel to either side of its centre line, which keeps thin
        // chains from breaking up.
        float ring = std::fabs(sdEllipse({p.x, ly}, {w / 2, 0}, radii)) - std::max(w * 0.09f, c.pixel());
        return ring;
    }, kSilhouette, kRim, 0.01f);
}

void paintElevator(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float floor = sdBox(p, {w / 2, 0.06f}, {w / 2 - c.pixel(), 0.055f}, 0.01f);
        float roof = sdBox(p, {w / 2, 0.96f}, {w / 2 - c.pixel(), 0.035f}, 0.01f);
        float bars = 1e9f;
        for (int i = 0; i <= 4; ++i) {
            // Spreads the bars evenly from 0.03 to w - 0.03: for w = 1 they stand at 0.03, 0.265,
            // 0.5, 0.735 and 0.97.
            float x = (w - 0.06f) * static_cast<float>(i) / 4.0f + 0.03f;
            bars = std::min(bars, sdBox(p, {x, 0.5f}, {0.012f, 0.45f}));
        }
        return std::min({floor, roof, bars});
    });
}

void paintPresser(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float block = sdBox(p, {w / 2, 0.6f}, {w / 2 - c.pixel(), 0.4f - c.pixel()}, 0.02f);
        float teeth = 1e9f;
        // The product is cut to a whole number: aspect 1 gives 6 teeth, while 0.4 gives 2 and is
        // raised to 3.
        int n = std::max(3, static_cast<int>(w * 6));
        for (int i = 0; i < n; ++i) {
            float x0 = w * static_cast<float>(i) / static_cast<float>(n), x1 = w * static_cast<float>(i + 1) / static_cast<float>(n);
            // The teeth start at 0.21, a little above the block's lower edge, so that the two
            // overlap and no gap shows between them.
            teeth = std::min(teeth, sdTriangle(p, {x0, 0.21f}, {x1, 0.21f}, {(x0 + x1) / 2, 0.01f}));
        }
        return std::min(block, teeth);
    });
    c.shade([&](Vec2 p) {
        // Lines of equal x + y give diagonal stripes of 0.08 each, and the added 10 keeps fmod
        // away from negative values.
        float stripe = std::fmod(p.x + p.y + 10.0f, 0.16f) < 0.08f ? 1.0f : 0.0f;
        return paint(kShade, stripe * c.cover(sdBox(p, {w / 2, 0.62f}, {w / 2 - 0.06f, 0.1f})) * 0.8f);
    });
}

void paintSpikes(Canvas& c)
{
    float w = c.aspect();
    // About one spike per 0.4 of width, and at least two: aspect 1 rounds 2.5 up to 3.
    int n = std::max(2, static_cast<int>(std::round(w * 2.5f)));
    silhouette(c, [&](Vec2 p) {
        float d = sdBox(p, {w / 2, 0.08f}, {w / 2 - c.pixel(), 0.07f});
        for (int i = 0; i < n; ++i) {
            float x0 = w * static_cast<float>(i) / static_cast<float>(n), x1 = w * static_cast<float>(i + 1) / static_cast<float>(n);
            // The base is drawn in by 0.01 on either side to part neighbouring spikes, and starts
            // inside the bar below so that they stay joined to it.
            d = std::min(d, sdTriangle(p, {x0 + 0.01f, 0.1f}, {x1 - 0.01f, 0.1f}, {(x0 + x1) / 2, 0.98f}));
        }
        return d;
    }, kSilhouette, kPale, 0.03f);
}

void paintHook(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float shank = sdSegment(p, {w / 2, 0.98f}, {w / 2, 0.42f}, 0.05f, 0.05f);
        // A ring cut off above y = 0.42 leaves the lower bend. Its right end meets the foot of the
        // shank and its left end is rounded by the tip. These offsets do not scale with w: the tip
        // reaches 0.355 left of the centre, so the card needs an aspect of at least 0.71.
        float curve = std::max(std::fabs(sdCircle(p, {w / 2 - 0.14f, 0.36f}, 0.16f)) - 0.05f, p.y - 0.42f);
        float tip = sdCircle(p, {w / 2 - 0.3f, 0.42f}, 0.055f);
        float eye = std::fabs(sdCircle(p, {w / 2, 0.9f}, 0.07f)) - 0.03f;
        return std::min({shank, curve, tip, eye});
    });
}

void paintShip(Canvas& c)
{
    float w = c.aspect(), m = c.pixel();
    silhouette(c, [&](Vec2 p) {
        // A trapezoid hull: wide at the deck, narrow at the keel, bow raised on the right.
        float middle = sdBox(p, {w / 2, 0.24f}, {w * 0.3f, 0.19f});
        // Stern and bow overlap the middle by one pixel, since shapes that merely touch would show
        // a faint seam.
        float stern = sdTriangle(p, {w * 0.2f + m, 0.05f}, {w * 0.2f + m, 0.43f}, {m, 0.43f});
        float bow = sdTriangle(p, {w * 0.8f - m, 0.05f}, {w - m, 0.5f}, {w * 0.8f - m, 0.43f});
        float hull = std::min({middle, stern, bow});
        float cabin = sdBox(p, {w * 0.42f, 0.54f}, {w * 0.14f, 0.11f}, 0.02f);
        float mast = sdBox(p, {w * 0.62f, 0.68f}, {0.015f, 0.3f});
        return std::min({hull, cabin, mast});
    });
    c.shade([&](Vec2 p) {
        float window = std::min(sdCircle(p, {w * 0.36f, 0.55f}, 0.035f), sdCircle(p, {w * 0.48f, 0.55f}, 0.035f));
        return paint(kWarmLight.withAlpha(0.8f), c.cover(window));
    });
}

// A crane's trolley: a carriage hanging from two wheels on the rail above it.
void paintTrolley(Canvas& c)
{
    float w = c.aspect();
    float r = std::min(0.2f, w * 0.14f);
    silhouette(c, [&](Vec2 p) {
        // The wheels hang from the top of the card, one pixel below it, where the rail is.
        float wheels = std::min(sdCircle(p, {w * 0.28f, 1.0f - r - c.pixel()}, r), sdCircle(p, {w * 0.72f, 1.0f - r - c.pixel()}, r));
        float body = sdBox(p, {w / 2, 0.42f}, {w * 0.42f, 0.24f}, 0.04f);
        float eye = sdSegment(p, {w / 2, 0.18f}, {w / 2, 0.02f}, 0.05f, 0.05f);
        return std::min({wheels, body, eye});
    });
    c.shade([&](Vec2 p) {
        float hubs = std::min(sdCircle(p, {w * 0.28f, 1.0f - r - c.pixel()}, r * 0.3f),
                              sdCircle(p, {w * 0.72f, 1.0f - r - c.pixel()}, r * 0.3f));
        return paint(kShade, c.cover(hubs));
    });
}

// An iron girder: two chords and the zigzag between them, at its real size.
void paintGirder(Canvas& c)
{
    float w = c.aspect();
    float unit = 1.0f / std::max(c.unitsHigh(), 0.05f);
    float bay = 0.3f * unit;
    // The chords take 0.12 of the height, or 1.5 pixels when the picture is so small that they
    // would vanish.
    float chord = std::max(0.12f, c.pixel() * 1.5f);
    silhouette(c, [&](Vec2 p) {
        float chords = std::min(sdBox(p, {w / 2, chord / 2}, {w / 2, chord / 2}), sdBox(p, {w / 2, 1 - chord / 2}, {w / 2, chord / 2}));
        float k = std::floor(p.x / bay);
        float x0 = k * bay, x1 = x0 + bay;
        bool up = static_cast<int>(k) % 2 == 0;
        // The direction flips from bay to bay, so a strut starts at the chord where the one before
        // it ended and the zigzag has no breaks. A girder 0.6 units high has bays 0.5 picture
        // heights long.
        float strut = sdSegment(p, {x0, up ? chord : 1 - chord}, {x1, up ? 1 - chord : chord}, 0.06f, 0.06f);
        // The max with the card's own box trims the rounded strut ends at the border.
        return std::max(std::min(chords, strut), sdBox(p, {w / 2, 0.5f}, {w / 2, 0.5f}));
    });
}

void paintTree(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float x = w / 2;
        float d = sdSegment(p, {x, 0.0f}, {x - 0.02f, 0.62f}, 0.07f, 0.035f);
        // Sideways reach scales with the width, but heights and thicknesses do not, so a wide card
        // spreads the crown without fattening it.
        d = smoothUnion(d, sdSegment(p, {x - 0.02f, 0.5f}, {x - 0.25f * w, 0.85f}, 0.03f, 0.01f), 0.02f);
        d = smoothUnion(d, sdSegment(p, {x - 0.01f, 0.58f}, {x + 0.3f * w, 0.92f}, 0.028f, 0.01f), 0.02f);
        // This twig and the next start on the right and the left branch, so moving a branch means
        // moving its twig as well.
        d = std::min(d, sdSegment(p, {x + 0.12f * w, 0.72f}, {x + 0.38f * w, 0.7f}, 0.014f, 0.006f));
        d = std::min(d, sdSegment(p, {x - 0.12f * w, 0.68f}, {x - 0.4f * w, 0.62f}, 0.014f, 0.006f));
        d = std::min(d, sdSegment(p, {x - 0.02f, 0.6f}, {x + 0.02f, 0.99f}, 0.02f, 0.006f));
        return d;
    });
}

void paintBridge(Canvas& c)
{
    float w = c.aspect();
    float plank = 0.25f / std::max(c.unitsHigh(), 0.05f);
    silhouette(c, [&](Vec2 p) {
        float k = std::floor(p.x / plank);
        // A board fills 0.84 of its pitch and the rest is the gap to the next one. Boards come
        // every 0.25 world units, and the clip below cuts the last one where the card ends.
        float board = sdBox(p, {(k + 0.5f) * plank, 0.5f}, {plank * 0.42f, 0.42f}, 0.03f);
        return std::max(board, sdBox(p, {w / 2, 0.5f}, {w / 2, 0.5f}));
    });
}

void paintCheckpoint(Canvas& c)
{
    float w = c.aspect();
    // The halo comes first so that post and cage stand out against it; the flame is painted last,
    // inside the hollow cage.
    c.shade([&](Vec2 p) { return paint(kWarmLight.withAlpha(0.35f), Canvas::soft(sdCircle(p, {w / 2, 0.8f}, 0.02f), 0.25f)); });
    silhouette(c, [&](Vec2 p) {
        float post = sdBox(p, {w / 2, 0.35f}, {0.025f, 0.35f});
        float foot = sdBox(p, {w / 2, 0.02f}, {0.12f, 0.02f});
        float cage = std::fabs(sdBox(p, {w / 2, 0.8f}, {0.07f, 0.09f}, 0.02f)) - 0.012f;
        float cap = sdTriangle(p, {w / 2 - 0.1f, 0.89f}, {w / 2 + 0.1f, 0.89f}, {w / 2, 0.99f});
        return std::min({post, foot, cage, cap});
    });
    c.shade([&](Vec2 p) { return paint(kWarmLight, c.cover(sdCircle(p, {w / 2, 0.8f}, 0.035f))); });
}

void paintGear(Canvas& c)
{
    float w = c.aspect();
    Vec2 centre{w / 2, 0.5f};
    silhouette(c, [&](Vec2 p) {
        Vec2 d = p - centre;
        float a = std::atan2(d.y, d.x);
        // Ten cosine waves per turn make ten teeth. Tripling and clamping them flattens crests and
        // troughs, so the radius switches between 0.33 and 0.47 with short slopes between.
        float teeth = 0.4f + 0.07f * std::clamp(std::cos(a * 10.0f) * 3.0f, -1.0f, 1.0f);
        float gear = d.length() - teeth * std::min(w, 1.0f);
        // Negated, so that the max below removes the axle hole from the disc.
        float hole = -(d.length() - 0.1f * std::min(w, 1.0f));
        return std::max(gear, hole);
    });
}

void paintLamp(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float cord = sdBox(p, {w / 2, 0.8f}, {0.01f, 0.2f});
        float shade = sdTriangle(p, {w / 2 - 0.3f * w, 0.2f}, {w / 2 + 0.3f * w, 0.2f}, {w / 2, 0.62f});
        return std::min(cord, shade);
    });
    // The circle is cut at the rim of the shade, so the lit half shows below it alone.
    c.shade([&](Vec2 p) { return paint(kWarmLight, c.cover(std::max(sdCircle(p, {w / 2, 0.2f}, 0.09f), p.y - 0.2f))); });
}

// Names may share a painter, as ground and slope do. The closing true stands on exactly those
// entries whose painter reads unitsHigh, so the flag and the painter have to be changed together.
constexpr std::array kWorld{
    SpriteArt{"player", Kind::Picture, paintPlayer},
    SpriteArt{"character", Kind::Picture, paintPlayer},
    SpriteArt{"player-ghost", Kind::Picture, paintPlayerGhost},
    SpriteArt{"box", Kind::Picture, paintBox},
    SpriteArt{"cart", Kind::Picture, paintCart},
    SpriteArt{"platform", Kind::Picture, paintPlatform, nullptr, 1.0f, Color::white(), true},
    SpriteArt{"ground", Kind::Picture, paintGround, nullptr, 1.0f, Color::white(), true},
    SpriteArt{"slope", Kind::Picture, paintGround, nullptr, 1.0f, Color::white(), true},
    SpriteArt{"wall", Kind::Picture, paintWall, nullptr, 1.0f, Color::white(), true},
    SpriteArt{"floor-button", Kind::Picture, paintFloorButton},
    SpriteArt{"lever", Kind::Picture, paintLever},
    SpriteArt{"button-box", Kind::Picture, paintButtonBox},
    SpriteArt{"gear-stick", Kind::Picture, paintGearStick},
    SpriteArt{"gear-stick-handle", Kind::Picture, paintGearStickHandle},
    SpriteArt{"door", Kind::Picture, paintDoor},
    SpriteArt{"exit-door", Kind::Picture, paintExitDoor},
    SpriteArt{"key", Kind::Picture, paintKey},
    SpriteArt{"empty-hand", Kind::Picture, paintEmptyHand},
    SpriteArt{"battery", Kind::Picture, paintBattery},
    SpriteArt{"water", Kind::Picture, paintWater, nullptr, 1.0f, Color::white(), true},
    SpriteArt{"chain", Kind::Picture, paintChain, nullptr, 1.0f, Color::white(), true},
    SpriteArt{"elevator", Kind::Picture, paintElevator},
    SpriteArt{"presser", Kind::Picture, paintPresser},
    SpriteArt{"spikes", Kind::Picture, paintSpikes},
    SpriteArt{"killer", Kind::Picture, paintSpikes},
    SpriteArt{"hook", Kind::Picture, paintHook},
    SpriteArt{"ship", Kind::Picture, paintShip},
    SpriteArt{"trolley", Kind::Picture, paintTrolley},
    SpriteArt{"girder", Kind::Picture, paintGirder, nullptr, 1.0f, Color::white(), true},
    SpriteArt{"tree", Kind::Picture, paintTree},
    SpriteArt{"bridge", Kind::Picture, paintBridge, nullptr, 1.0f, Color::white(), true},
    SpriteArt{"checkpoint", Kind::Picture, paintCheckpoint},
    SpriteArt{"gear", Kind::Picture, paintGear},
    SpriteArt{"lamp", Kind::Picture, paintLamp},
};

} // namespace

// The span points into a constant array with static lifetime, so it stays valid for the whole run
// and the caller owns nothing.
std::span<const SpriteArt> worldSprites() { return kWorld; }

} // namespace gloam::art
