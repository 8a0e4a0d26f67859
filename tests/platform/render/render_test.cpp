// The renderer as the game sees it: what gets drawn, in which order, through which camera.
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/temp_folder.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace gloam {
namespace {

/// A world drawable that records when it is drawn, at a fixed box.
class Probe : public WorldDrawable {
public:
    // The log is held by reference and shared by the probes of a test, so it must outlive them;
    // the order of the ids in it is the order of drawing.
    Probe(std::vector<int>& log, int id, Vec2 centre, int order = 0, float z = 0)
        : log_(log), id_(id), centre_(centre), order_(order), z_(z)
    {
    }
    void drawWorld(DrawContext&) override { log_.push_back(id_); }
    int sortingOrder() const override { return order_; }
    float sortDepth() const override { return z_; }
    // The box is half a unit wide and high and has no depth, so a probe at x 5 reaches from 4.75
    // to 5.25.
    void worldBounds(Vec3& min, Vec3& max) const override
    {
        min = {centre_.x - 0.25f, centre_.y - 0.25f, z_};
        max = {centre_.x + 0.25f, centre_.y + 0.25f, z_};
    }

private:
    std::vector<int>& log_;
    int id_;
    Vec2 centre_;
    int order_;
    float z_;
};

class RenderFixture : public ::testing::Test {
protected:
    // The plain pointer is kept before ownership moves to the engine, which lets the tests ask the
    // renderer about its frames.
    RenderFixture()
    {
        auto system = RenderSystem::createHeadless(1280, 720);
        render = system.get();
        t.engine().addSystem(std::move(system));
    }
    // The size is half the height of the view: 5 shows 10 units from top to bottom and, on a 1280
    // x 720 frame, about 17.8 across. The tag makes this the camera that Camera::main prefers.
    Camera& camera(Vec3 position = {0, 0, -10}, float size = 5)
    {
        GameObject& o = t.scene().createObject("Camera");
        o.setTag("MainCamera");
        o.transform().setPosition(position);
        Camera& c = o.addComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
    /// ARGB at a world point of the main camera.
    std::uint32_t pixelAt(Vec3 world)
    {
        // Screen points count y from the bottom but frame rows count from the top, hence the flip:
        // screen y 360 of 720 is row 359. The main camera is used unchecked, so a test must have
        // one before calling this, and must have run a frame to have something to read.
        Vec3 s = Camera::main(t.engine())->worldToScreenPoint(world);
        return render->pixel(static_cast<int>(s.x), render->frameHeight() - 1 - static_cast<int>(s.y));
    }

    test::TestEngine t;
    // Not owned: it points into the engine of t and is valid as long as that is.
    RenderSystem* render = nullptr;
};

/// Width and height from a PNG file's header, or {0, 0}.
std::pair<int, int> pngSize(const std::string& path)
{
    // The first 24 bytes reach to the end of the height field. A missing or shorter file leaves
    // the stream in a failed state, which gives {0, 0} just as a wrong signature does.
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
        return {0, 0};
    // Numbers in a PNG are stored high byte first: the bytes 0, 0, 2, 128 make 2 * 256 + 128 =
    // 640.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

float red(std::uint32_t argb) { return static_cast<float>((argb >> 16) & 0xff) / 255.0f; }
float green(std::uint32_t argb) { return static_cast<float>((argb >> 8) & 0xff) / 255.0f; }

TEST_F(RenderFixture, CullingFollowsASettableMatrixNotTheProjection)
{
    Camera& cam = camera({3, 1, -10});
    std::vector<int> drawn;
    // With the camera at x 3 the plain view reaches to about x 11.9, so the probe at x 9 is seen.
    // The box set later ends at x 5.5 and y 3.5: the first probe, up to x 5.25, stays, while the
    // others start at x 8.75 and y 3.65.
    Probe near(drawn, 1, {3 + 2.0f, 1}), far(drawn, 2, {3 + 6.0f, 1}), above(drawn, 3, {3, 1 + 2.9f});
    render->addWorld(&near);
    render->addWorld(&far);
    render->addWorld(&above);

    t.frames(1);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3})) << "the 16 x 10 view shows all three";

    // The follow camera's box: 5 x 5 around the camera, 10 either side in depth.
    drawn.clear();
    // The box is given in camera space, so it is multiplied by the camera's own matrix to sit
    // around the camera. The probes at z 0 are 10 away from the camera, right on the limit in
    // depth, and still count as inside.
    cam.setCullingMatrix(Mat4::ortho(-2.5f, 2.5f, -2.5f, 2.5f, -10, 10) * cam.worldToCameraMatrix());
    t.frames(1);
    EXPECT_EQ(drawn, (std::vector<int>{1})) << "6 to the right and 2.9 above lie wholly outside the box";
    EXPECT_EQ(render->lastFrame().worldCulled, 2);

    drawn.clear();
    // The set matrix stays in force from frame to frame until it is reset; after that culling
    // follows the camera's view again.
    cam.resetCullingMatrix();
    t.frames(1);
    EXPECT_EQ(drawn.size(), 3u);
    // The probes were registered by address, so they are taken off before they go out of scope.
    for (Probe* p : {&near, &far, &above})
        render->removeWorld(p);
}

TEST_F(RenderFixture, DrawsBySortingOrderThenFarToNearThenRegistration)
{
    camera();
    std::vector<int> drawn;
    // The sorting order comes first: under (-3) leads and overlay (10) ends, whatever their depth.
    // Among those of order 0 the larger z is farther and goes first: back at 5, the twins at 2,
    // front at -1. The twins tie and keep the order in which they were added.
    Probe front(drawn, 1, {0, 0}, 0, -1), back(drawn, 2, {0, 0}, 0, 5), overlay(drawn, 3, {0, 0}, 10, 20),
        under(drawn, 4, {0, 0}, -3, -50), twinA(drawn, 5, {0, 0}, 0, 2), twinB(drawn, 6, {0, 0}, 0, 2);
    for (Probe* p : {&front, &back, &overlay, &under, &twinA, &twinB})
        render->addWorld(p);
    t.frames(1);
    EXPECT_EQ(drawn, (std::vector<int>{4, 2, 5, 6, 1, 3}));
    for (Probe* p : {&front, &back, &overlay, &under, &twinA, &twinB})
        render->removeWorld(p);
}

TEST_F(RenderFixture, LaterSortingOrderPaintsOverEarlier)
{
    // Both squares lie at the origin with the same depth, so the sorting order alone decides. Red
    // is listed first but has the higher order, so registration order would give the wrong colour
    // here.
    t.load(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Red", "components": [{"type": "SpriteRenderer", "sprite": "white", "color": [1, 0, 0, 1], "sortingOrder": 2, "size": [2, 2]}]},
        {"name": "Green", "components": [{"type": "SpriteRenderer", "sprite": "white", "color": [0, 1, 0, 1], "sortingOrder": 1, "size": [2, 2]}]}
    ]})");
    t.frames(1);
    EXPECT_GT(red(pixelAt({0, 0, 0})), 0.9f);
    // The order is changed on the live component, with no call to tell the renderer; the next
    // frame must sort by the new value, now 0 against 1.
    t.scene().find("Red")->getComponent<SpriteRenderer>()->order = 0;
    t.frames(1);
    EXPECT_GT(green(pixelAt({0, 0, 0})), 0.9f);
    t.scene().find("Green")->getComponent<SpriteRenderer>()->setEnabled(false);
    t.frames(1);
    EXPECT_GT(red(pixelAt({0, 0, 0})), 0.9f) << "a disabled renderer is not drawn";
}

TEST_F(RenderFixture, LightConeMeshAddsLightUntilItsRendererIsDisabled)
{
    t.load(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": [0.2, 0.2, 0.2, 1]}]},
        {"name": "Light", "position": [0, 3, 0], "scale": [4, 6, 1], "components": [{"type": "MeshRenderer", "mesh": "light-cone"}]}
    ]})");
    t.frames(1);
    // The grey background is 0.2, so a value over 0.3 means light was added to it. The tolerance
    // of 0.01 used for the unlit points is about two and a half of the 255 levels.
    float lit = red(pixelAt({0, 2, 0}));
    EXPECT_GT(lit, 0.3f);
    EXPECT_NEAR(red(pixelAt({3, 2, 0})), 0.2f, 0.01f) << "beside the cone";
    t.scene().find("Light")->getComponent<MeshRenderer>()->setEnabled(false);
    t.frames(1);
    EXPECT_NEAR(red(pixelAt({0, 2, 0})), 0.2f, 0.01f);
}

/// Draws a solid white square of `side` UI units centred at a UI point.
class UiSquare : public UiDrawable {
public:
    UiSquare(Vec2 at, float side) : at_(at), side_(side) {}
    void drawUi(DrawContext& ctx) override
    {
        // The white picture is one unit wide before scaling, so the scale is the side of the
        // square in UI units.
        ctx.sprite("white", Mat4::trs({at_.x, at_.y, 0}, Quat::identity(), {side_, side_, 1}), Color::white());
    }

private:
    Vec2 at_;
    float side_;
};

TEST_F(RenderFixture, UiUnitsStartAtTheScreenCentreWithYUpAndScaleWithTheActiveHeight)
{
    camera().backgroundColor = Color::black();
    UiSquare square({200, 100}, 40);
    render->addUi(&square);
    // At active height 720 a unit is one pixel: the square covers x 820 to 860 around row 260, and
    // 25 to the right of its centre is outside. At 360 a unit is two pixels: the centre moves to
    // (1040, 160), half a side is 40 pixels, so 38 to the right is still inside and the old place
    // is empty.
    struct Case {
        int activeHeight;
        int x, y; // frame pixel, rows from the top
        bool white;
    } cases[] = {
        {720, 640 + 200, 360 - 100, true},
        {720, 640 + 200 + 25, 360 - 100, false},
        {720, 640 - 200, 360 + 100, false},
        {360, 640 + 400, 360 - 200, true},
        {360, 640 + 400 + 38, 360 - 200, true},
        {360, 640 + 200, 360 - 100, false},
    };
    for (const Case& c : cases) {
        render->setUiActiveHeight(c.activeHeight);
        t.frames(1);
        EXPECT_EQ(red(render->pixel(c.x, c.y)) > 0.5f, c.white) << "active height " << c.activeHeight << " at " << c.x << "," << c.y;
    }
    // The last case left the active height at 360, and the frame is 720 high.
    EXPECT_FLOAT_EQ(render->uiScale(), 2.0f);
    render->removeUi(&square);
}

/// A label at the UI origin.
class UiLabel : public UiDrawable {
public:
    TextAlign align = TextAlign::Left;
    // Filled while the label is drawn, so it holds a size only after a frame has run.
    Vec2 measured;
    void drawUi(DrawContext& ctx) override
    {
        ctx.text("MMMM", Mat4::identity(), 40, Color::white(), align);
        measured = ctx.measureText("MMMM", 40);
    }
};

TEST_F(RenderFixture, TextAlignsItsLineBoxOnTheOrigin)
{
    camera().backgroundColor = Color::black();
    UiLabel label;
    render->addUi(&label);
    // Finds the leftmost and rightmost lit columns in a band of 60 rows either side of the middle.
    // If nothing is lit, first stays at 1280 and last at -1, which no case below accepts.
    auto litColumns = [&](int& first, int& last) {
        first = render->frameWidth();
        last = -1;
        for (int x = 0; x < render->frameWidth(); ++x)
            for (int y = 300; y < 420; ++y)
                if (red(render->pixel(x, y)) > 0.5f) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
    };
    // The origin is column 640. Left text must begin about there, right text must end about there,
    // and centred text must reach out on both sides. The ranges are loose because the exact width
    // depends on the font; the middle of the centred text is checked more closely below.
    struct Case {
        TextAlign align;
        int minFirst, maxFirst, minLast, maxLast;
    } cases[] = {
        {TextAlign::Left, 638, 650, 700, 900},
        {TextAlign::Right, 380, 580, 628, 642},
        {TextAlign::Center, 500, 600, 680, 780},
    };
    for (const Case& c : cases) {
        label.align = c.align;
        t.frames(1);
        int first, last;
        litColumns(first, last);
        EXPECT_GE(first, c.minFirst);
        EXPECT_LE(first, c.maxFirst);
        EXPECT_GE(last, c.minLast);
        EXPECT_LE(last, c.maxLast);
        if (c.align == TextAlign::Center) {
            EXPECT_NEAR((first + last) / 2.0, 640, 4);
        }
    }
    // The expected line height is 40 * 1.16 = 46.4 units, and the active height has not been
    // changed in this test.
    EXPECT_NEAR(label.measured.y, 40 * 1.16f, 4) << "a line of the font";
    EXPECT_GT(label.measured.x, 100);
    render->removeUi(&label);
}

/// The "jump" picture whole on the left, and only its left half (as a clip leaves it) on the right.
class HalfSprite : public UiDrawable {
public:
    void drawUi(DrawContext& ctx) override
    {
        ctx.sprite("jump", Mat4::trs({-200, 0, 0}, Quat::identity(), {200, 200, 1}), Color::white());
        Color c = Color::white();
        // The picture is 200 units wide on the left, so half of it takes 100 units here, with u
        // running only to 0.5. Were u to run to 1, the whole picture would be squeezed into that
        // width.
        DrawVertex half[6] = {{{100, -100}, c, {0, 0}}, {{200, -100}, c, {0.5f, 0}}, {{200, 100}, c, {0.5f, 1}},
                              {{100, -100}, c, {0, 0}}, {{200, 100}, c, {0.5f, 1}},  {{100, 100}, c, {0, 1}}};
        ctx.triangles(half, "jump");
    }
};

TEST_F(RenderFixture, ClippedSpriteTrianglesShowPartOfTheWholePicture)
{
    camera().backgroundColor = Color::black();
    HalfSprite sprite;
    render->addUi(&sprite);
    t.frames(1);
    // Points at the same offset in both copies are compared: 30 rows by 16 columns make 480 pairs,
    // of which fewer than 24 may differ by more than 0.1 in red. That leaves room for edges that
    // are sampled a little differently.
    int differing = 0, compared = 0;
    for (int y = 270; y < 450; y += 6)
        for (int dx = 0; dx < 96; dx += 6) {
            // The left copy starts at UI x -300 and the right one at 100, that is at columns 340
            // and 740. The offsets stop at 90, short of the cut at 100.
            std::uint32_t whole = render->pixel(640 - 300 + dx, y), part = render->pixel(640 + 100 + dx, y);
            ++compared;
            differing += std::abs(red(whole) - red(part)) > 0.1f;
        }
    EXPECT_LT(differing, compared / 20) << "the half shows the same picture, not a squeezed one";
    render->removeUi(&sprite);
}

/// The "jump" picture as two triangles whose corners fade by alphas of their own.
class FadingPicture : public UiDrawable {
public:
    // One value for each corner, in the order lower left, lower right, upper right, upper left.
    // They start at 0, so the picture is listed but wholly clear.
    float alpha[4] = {0, 0, 0, 0};
    void drawUi(DrawContext& ctx) override
    {
        auto corner = [&](int i, Vec2 at, Vec2 uv) { return DrawVertex{at, Color(1, 1, 1, alpha[i]), uv}; };
        // Corners 0 and 2 are shared by the two triangles, so making corner 2 visible shows part
        // of both.
        DrawVertex v[6] = {corner(0, {-100, -100}, {0, 0}), corner(1, {100, -100}, {1, 0}), corner(2, {100, 100}, {1, 1}),
                           corner(0, {-100, -100}, {0, 0}), corner(2, {100, 100}, {1, 1}),  corner(3, {-100, 100}, {0, 1})};
        ctx.triangles(v, "jump");
    }
};

// A faded-out panel stays listed: its picture waits until it shows, and it shows as soon as one
// corner is not clear.
TEST_F(RenderFixture, WhollyClearTrianglesAskForNoPictureAndOneVisibleCornerDrawsIt)
{
    camera().backgroundColor = Color::black();
    FadingPicture picture;
    render->addUi(&picture);
    // Looks at one pixel in sixteen of the 200 x 200 area that the picture covers in the middle of
    // the frame.
    auto litPixels = [&] {
        int lit = 0;
        for (int y = 260; y < 460; y += 4)
            for (int x = 540; x < 740; x += 4)
                lit += red(render->pixel(x, y)) > 0.05f;
        return lit;
    };
    t.frames(1);
    // Being listed is not enough to have the picture painted. Checking this first also shows that
    // the picture was not ready beforehand, so the painting counted below comes from the visible
    // corner.
    EXPECT_EQ(render->lastFrame().picturesPainted, 0);
    EXPECT_EQ(litPixels(), 0);
    picture.alpha[2] = 1;
    t.frames(1);
    EXPECT_GT(render->lastFrame().picturesPainted, 0);
    EXPECT_GT(litPixels(), 0);
    render->removeUi(&picture);
}

TEST_F(RenderFixture, ScreenAndViewportConversions)
{
    Camera& cam = camera({2, -1, -10}, 5);
    // The view is 10 high and about 17.78 wide around (2, -1). Screen (320, 540) is viewport
    // (0.25, 0.75), which lies a quarter of the width left of the centre and a quarter of the
    // height above it: x about -2.44 and y 1.5. The z value is the distance from the camera, so 3
    // gives -10 + 3 = -7.
    struct Case {
        Vec3 screen;
        Vec3 viewport;
        Vec3 world;
    } cases[] = {
        {{0, 0, 10}, {0, 0, 10}, {2 - 5 * 16.0f / 9.0f, -6, 0}},
        {{1280, 720, 10}, {1, 1, 10}, {2 + 5 * 16.0f / 9.0f, 4, 0}},
        {{640, 360, 3}, {0.5f, 0.5f, 3}, {2, -1, -7}},
        {{320, 540, 10}, {0.25f, 0.75f, 10}, {2 - 2.5f * 16.0f / 9.0f, 1.5f, 0}},
    };
    for (const Case& c : cases) {
        Vec3 v = cam.screenToViewportPoint(c.screen);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
        Vec3 w = cam.viewportToWorldPoint(v);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        Vec3 back = cam.worldToScreenPoint(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-4f);
    }
    // The size is changed without running a frame, so the conversion must read the screen at the
    // time of the call. The half width becomes 5 * 0.5625 = 2.8125.
    t.engine().screen() = {720, 1280};
    EXPECT_NEAR(cam.viewportToWorldPoint({1, 1, 10}).x, 2 + 5 * 720.0f / 1280.0f, 1e-4f) << "the aspect follows the screen";
}

TEST_F(RenderFixture, MainCameraPrefersTheTaggedOne)
{
    // The untagged camera is made first and serves while there is no other. It takes over again
    // once the tagged one is disabled, and with its object inactive too there is no main camera at
    // all.
    GameObject& a = t.scene().createObject("A");
    Camera& first = a.addComponent<Camera>();
    EXPECT_EQ(Camera::main(t.engine()), &first);
    Camera& tagged = camera();
    EXPECT_EQ(Camera::main(t.engine()), &tagged);
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(t.engine()), &first);
    a.setActive(false);
    EXPECT_EQ(Camera::main(t.engine()), nullptr);
}

TEST_F(RenderFixture, MaterialIsSharedByNameAcrossRenderers)
{
    // The library lasts for the whole process, so the material has a name of its own here, to keep
    // its values apart from those of other tests.
    t.load(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "selka", "components": [{"type": "SpriteRenderer", "sprite": "player", "material": "share-test-dissolve"}]},
        {"name": "twin", "position": [3, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "quad", "material": "share-test-dissolve"}]}
    ]})");
    auto* sprite = t.scene().find("selka")->getComponent<SpriteRenderer>();
    auto* mesh = t.scene().find("twin")->getComponent<MeshRenderer>();
    // Checked first and fatally, since two null pointers would pass as equal below and the
    // material is used afterwards.
    ASSERT_NE(sprite->material, nullptr);
    EXPECT_EQ(sprite->material, mesh->material);
    EXPECT_EQ(sprite->material, &MaterialLibrary::global().get("share-test-dissolve"));
    // The value is set through the sprite and read through the mesh and the library, so a renderer
    // that worked on a copy would fail here.
    sprite->setMaterialFloat("_Cut", 0.2f);
    EXPECT_FLOAT_EQ(mesh->material->getFloat("_Cut"), 0.2f);
    EXPECT_FLOAT_EQ(MaterialLibrary::global().get("share-test-dissolve").getFloat("_Cut"), 0.2f);
    // A name used nowhere before still gives a material; a value never set on it comes back as the
    // default passed in.
    EXPECT_FLOAT_EQ(MaterialLibrary::global().get("never-set").getFloat("_Cut", -1), -1);
}

TEST_F(RenderFixture, CutDissolvesThePlayerFromWholeToGone)
{
    t.load(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 1, "backgroundColor": [1, 1, 1, 1]}]},
        {"name": "selka", "rotation": [0, 90, 0], "components": [{"type": "SpriteRenderer", "sprite": "player", "size": [1.2, 1.8], "material": {"name": "cut-test", "shader": "dissolve"}}]}
    ]})");
    // The load has already made this material with its shader, so fetching it by name gives the
    // one that the sprite draws with.
    Material& m = MaterialLibrary::global().get("cut-test");
    // The figure is dark on a white background, so dark pixels measure how much of it is left.
    // Steps of two in both directions look at a quarter of the frame, 230400 pixels.
    auto darkPixels = [&] {
        long dark = 0;
        for (int y = 0; y < render->frameHeight(); y += 2)
            for (int x = 0; x < render->frameWidth(); x += 2)
                dark += red(render->pixel(x, y)) < 0.5f;
        return dark;
    };
    long previous = 0;
    // The cuts must rise from 0, as each count is compared with the one before. The loop value and
    // the limit come from the same literal 0.3f, so the last round reaches the final branch
    // exactly.
    for (float cut : {0.0f, 0.1f, 0.2f, 0.3f}) {
        m.setFloat("_Cut", cut);
        t.frames(1);
        long dark = darkPixels();
        if (cut == 0.0f)
            EXPECT_GT(dark, 10000) << "the whole figure";
        else if (cut < 0.3f)
            EXPECT_LT(dark, previous) << "cut " << cut << " eats more of it";
        else
            EXPECT_EQ(dark, 0) << "gone at 0.3";
        previous = dark;
    }
}

TEST_F(RenderFixture, FacingByYawMirrorsThePicture)
{
    // The figure looks right at +90 and left at -90: its eye sits on the side it faces.
    t.load(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 1, "backgroundColor": [1, 1, 1, 1]}]},
        {"name": "selka", "rotation": [0, 90, 0], "components": [{"type": "SpriteRenderer", "sprite": "player", "size": [1.2, 1.8]}]}
    ]})");
    // The mean column of the dark pixels. An empty picture would divide 0 by 0, and the
    // comparisons below fail on the result, so a figure that is not drawn cannot pass as a
    // mirrored one.
    auto darkMass = [&] {
        double sum = 0, count = 0;
        for (int y = 0; y < render->frameHeight(); y += 2)
            for (int x = 0; x < render->frameWidth(); x += 2)
                if (red(render->pixel(x, y)) < 0.5f) {
                    sum += x;
                    ++count;
                }
        return sum / count;
    };
    t.frames(1);
    double right = darkMass();
    GameObject* selka = t.scene().find("selka");
    // 270 is the same turn as -90. A card really turned that far would be seen edge on, but here
    // the yaw only picks the side the picture faces, and it keeps its width.
    selka->transform().setLocalEulerAngles({0, 270, 0});
    t.frames(1);
    double left = darkMass();
    // Both means are measured from the centre column 640: if one lies at 650, the other must lie
    // at 630. The next check keeps a picture that was never mirrored but happens to be centred
    // from passing.
    EXPECT_NEAR(right - 640, -(left - 640), 2.0) << "mirror images about the card's centre";
    EXPECT_GT(std::abs(right - left), 2.0) << "the figure is not symmetric";
    selka->transform().setLocalEulerAngles({0, 0, 0});
    t.frames(1);
    EXPECT_NEAR(darkMass(), right, 1.0) << "yaw 0 shows the picture as painted";
}

TEST_F(RenderFixture, FlickeringFilterScaleReusesItsPicture)
{
    // The film effect gives the filter a new random scale every few ticks.
    t.load(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "filter1", "components": [{"type": "SpriteRenderer", "sprite": "filter", "size": [18.2, 10.4]}]},
        {"name": "Ground", "position": [0, -4, 0], "components": [{"type": "SpriteRenderer", "sprite": "ground", "size": [18, 1.5]}]}
    ]})");
    // The first frame paints the pictures of the scene; the frames after it must draw from those.
    t.frames(1);
    EXPECT_GT(render->lastFrame().picturesPainted, 0);
    Transform& filter = t.scene().find("filter1")->transform();
    for (int i = 0; i < 20; ++i) {
        // The width and height change by different factors in each frame, so a picture kept for
        // one exact size would be painted again. The z scale of 0 must not hide the flat card
        // either.
        filter.setLocalScale({t.engine().random().range(1.0f, 1.1f), t.engine().random().range(0.8f, 0.9f), 0});
        t.frames(1);
        EXPECT_EQ(render->lastFrame().picturesPainted, 0) << "frame " << i;
    }
}

TEST_F(RenderFixture, ScreenshotIsWrittenAtTheFrameSize)
{
    camera();
    test::TempFolder folder;
    std::string path = (folder / "shot.png").string();
    t.frames(1);
    // The size changes after a frame has already been drawn, so the file shows whether the
    // screenshot takes the new size or the old one.
    t.engine().screen() = {640, 360};
    // With drawing off a frame still runs but fills no pixels. The request must override that for
    // its frame, or the file would hold an old picture or none.
    render->setDrawEnabled(false);
    t.frames(1);
    EXPECT_FALSE(render->lastFrame().rasterised) << "nobody looks at this frame";
    render->requestScreenshot(path);
    t.frames(1);
    EXPECT_TRUE(render->lastFrame().rasterised) << "a screenshot draws the frame anyway";
    EXPECT_FALSE(render->screenshotPending());
    EXPECT_EQ(pngSize(path), (std::pair<int, int>{640, 360}));
}

TEST(RenderScreenshotName, NeverNamesAnExistingFile)
{
    test::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    std::string first = defaultScreenshotPath(folder.string());
    EXPECT_EQ(std::filesystem::path(first).parent_path(), folder);
    EXPECT_EQ(std::filesystem::path(first).extension(), ".png");
    // The temporary stream is closed at the end of the statement, so the file exists before the
    // second name is asked for. Asking for a name creates nothing by itself, as the last check
    // shows.
    std::ofstream(first) << "taken";
    std::string second = defaultScreenshotPath(folder.string());
    EXPECT_NE(second, first);
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(RenderFixture, ScreenshotToAnUnwritablePathIsReportedNotFatal)
{
    camera();
    // The capture has to be in place before the frame, because the failure comes up when the file
    // is written and not when it is requested.
    log::Capture capture;
    render->requestScreenshot("/nonexistent-folder/x/shot.png");
    t.frames(1);
    EXPECT_TRUE(capture.contains("/nonexistent-folder/x/shot.png"));
}

TEST_F(RenderFixture, UnknownSpriteDrawsAPlaceholderAndWarnsOnce)
{
    log::Capture capture;
    t.load(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "no-such-picture", "size": [2, 2]}]},
        {"name": "B", "position": [3, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "no-such-picture"}]}
    ]})");
    // Two objects ask for the missing picture in three frames, so a warning for each use would
    // make six, and one for each object two.
    t.frames(3);
    int warnings = 0;
    for (const auto& line : capture.lines())
        warnings += line.level == log::Level::Warning && line.text.find("no-such-picture") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_GT(red(pixelAt({0, 0, 0})), 0.3f) << "a visible grey card";
}

TEST_F(RenderFixture, HeadlessFramesRepeatForTheSameRun)
{
    // Builds a new engine and renderer each time and copies out all pixels of three frames.
    // Nothing is handed from one run to the next, so a difference between them would come from
    // state kept outside the engine or from the real clock.
    auto run = [] {
        test::TestEngine t;
        auto system = RenderSystem::createHeadless(320, 180);
        RenderSystem* r = system.get();
        t.engine().addSystem(std::move(system));
        t.load(R"({"objects": [
            {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "grain", "components": [{"type": "SpriteRenderer", "sprite": "noise", "size": [20, 12]}]}
        ]})");
        std::vector<std::vector<std::uint32_t>> frames;
        for (int f = 0; f < 3; ++f) {
            t.frames(1);
            std::vector<std::uint32_t> px;
            for (int y = 0; y < 180; ++y)
                for (int x = 0; x < 320; ++x)
                    px.push_back(r->pixel(x, y));
            frames.push_back(std::move(px));
        }
        return frames;
    };
    auto a = run(), b = run();
    EXPECT_NE(a[0], a[1]) << "the grain changes every frame";
    EXPECT_EQ(a[1], b[1]) << "but the same run draws the same frames";
    EXPECT_EQ(a[2], b[2]);
}

TEST(RenderWindow, FollowsTheWindowSizeWithoutADisplay)
{
    // The dummy video driver gives a window with no screen: enough to run the windowed path.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because setenv may change or free the text that getenv pointed to.
    std::string previous = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Puts the variable back even when a failed ASSERT leaves the test early. It is declared
    // before the window and the engine, so it is destroyed after them and the dummy driver stays
    // set until they are gone. An empty value is treated as one that was not set.
    struct Restore {
        std::string value;
        ~Restore() { value.empty() ? unsetenv("SDL_VIDEODRIVER") : setenv("SDL_VIDEODRIVER", value.c_str(), 1); }
    } restore{previous};
    std::string error;
    auto window = RenderSystem::createWindowed("gloam test", 800, 450, error);
    ASSERT_NE(window, nullptr) << error;
    test::TestEngine t;
    // Taken before the pointer is moved into the engine; window is null after that, but the object
    // stays where it was.
    RenderSystem& r = *window;
    t.engine().addSystem(std::move(window));
    t.frames(1);
    EXPECT_TRUE(r.windowed());
    EXPECT_NE(r.windowId(), 0u);
    EXPECT_EQ(t.engine().screen().width, 800);
    EXPECT_EQ(t.engine().screen().height, 450);
    EXPECT_EQ(r.frameWidth(), 800);
    // Each toggle is followed by a frame so that the change can take effect before the next one;
    // two of them must end in a plain window again.
    r.toggleFullscreen();
    t.frames(1);
    r.toggleFullscreen();
    t.frames(1);
    EXPECT_FALSE(r.fullscreen());
}

TEST(RenderMaterialField, BadMaterialValuesAreLocatedErrors)
{
    test::TestEngine t;
    // Each value breaks one rule for a material: wrong type, empty name, no name, unknown shader,
    // a float that is text, and a key that does not exist.
    struct Case {
        const char* value;
        const char* message;
    } cases[] = {
        {R"(3)", "expected a material name"},
        {R"("")", "must not be empty"},
        {R"({"shader": "dissolve"})", "needs a \"name\""},
        {R"({"name": "m", "shader": "glass"})", "unknown shader"},
        {R"({"name": "m", "floats": {"_Cut": "x"}})", "\"_Cut\" must be a number"},
        {R"({"name": "m", "tint": 1})", "unknown material key"},
    };
    for (const Case& c : cases) {
        // The value is set as raw JSON into an otherwise valid scene, so the single error expected
        // can only come from the material.
        std::string json = std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "SpriteRenderer", "material": )") +
                           c.value + "}]}]}";
        std::vector<LoadError> errors = t.library().buildText(json, "bad.json", t.scene());
        // Fatal, because the checks below read errors[0], which does not exist in an empty list.
        // The error must name the file, the field and the reason.
        ASSERT_EQ(errors.size(), 1u) << c.value;
        EXPECT_NE(errors[0].text().find("bad.json"), std::string::npos);
        EXPECT_NE(errors[0].text().find("material"), std::string::npos) << errors[0].text();
        EXPECT_NE(errors[0].text().find(c.message), std::string::npos) << errors[0].text();
    }
}

} // namespace
} // namespace gloam
