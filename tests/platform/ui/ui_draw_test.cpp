/*
 * Checks what the widgets draw and where. Scenes are loaded from JSON, and most tests call drawUi
 * on a single widget with a context that records each call in place of painting it. Positions are
 * then found by sending corners of a unit square through the recorded matrix. The last test runs
 * whole frames through a headless renderer and counts the widgets drawn.
 */
#include "ui_test_support.h"

#include "platform/render/render_system.h"

#include <string>
#include <vector>

namespace gloam::test {
namespace {

/// Records what widgets draw.
class RecordingContext : public DrawContext {
public:
    struct SpriteCall {
        // Held as a string because the view passed to the call need not outlive it.
        std::string name;
        Mat4 model;
        Color tint;
    };
    struct TriangleCall {
        std::string name;
        std::vector<DrawVertex> vertices;
    };
    struct TextCall {
        std::string text;
        Mat4 model;
        float size;
        Color color;
        TextAlign align;
    };
    std::vector<SpriteCall> sprites;
    std::vector<TriangleCall> triangleCalls;
    std::vector<TextCall> texts;

    void triangles(std::span<const DrawVertex> vertices, std::string_view spriteName) override
    {
        // The span only borrows the widget's vertices, so they are copied for the checks that
        // follow the call.
        triangleCalls.push_back({std::string(spriteName), {vertices.begin(), vertices.end()}});
    }
    void sprite(std::string_view spriteName, const Mat4& model, Color tint, SpriteStyle) override
    {
        sprites.push_back({std::string(spriteName), model, tint});
    }
    void text(std::string_view text, const Mat4& model, float size, Color color, TextAlign align) override
    {
        texts.push_back({std::string(text), model, size, color, align});
    }
    // A made-up font with letters half as wide as the size, so that the tests depend on no real
    // one: "x3" at size 30 measures 30 by 30.
    Vec2 measureText(std::string_view text, float size) override { return {size * 0.5f * static_cast<float>(text.size()), size}; }
    float time() const override { return 0; }
};

using UiDrawTest = UiTest;

// Leaves z uncompared, as the widgets lie in a plane.
void expectNear(Vec3 got, Vec3 want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// A panel (alpha 0.5, region 400 x 200 around the origin) with one sprite and one label below.
std::string panelScene(Vec2 spriteAt, Vec2 labelAt)
{
    // Writes a position as a JSON array with z at 0, ready to be spliced into the scene text.
    auto vec = [](Vec2 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", 0]"; };
    return R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
      {"name": "Panel", "components": [{"type": "UIPanel", "alpha": 0.5, "clipSize": [400, 200]}], "children": [
        {"name": "Icon", "position": )" + vec(spriteAt) + R"(, "components": [
          {"type": "UISprite", "spriteName": "PageOn", "width": 100, "height": 40, "color": [1, 1, 1, 0.5]}]},
        {"name": "Label", "position": )" + vec(labelAt) + R"(, "components": [
          {"type": "UILabel", "text": "x3", "fontSize": 30, "alignment": "left"}]}]}]}]})";
}

TEST_F(UiDrawTest, ASpriteIsDrawnAtItsPlaceAndSizeWithThePanelsAlpha)
{
    t.load(panelScene({100, 50}, {0, 0}));
    RecordingContext ctx;
    component<UISprite>("Icon").drawUi(ctx);
    ASSERT_EQ(ctx.sprites.size(), 1u);
    EXPECT_EQ(ctx.sprites[0].name, "PageOn");
    // The sprite is 100 by 40 with its centre at (100, 50), so its upper right corner is 100 + 50
    // and 50 + 20.
    expectNear(ctx.sprites[0].model.transformPoint({0.5f, 0.5f, 0}), {150, 70, 0});
    expectNear(ctx.sprites[0].model.transformPoint({-0.5f, -0.5f, 0}), {50, 30, 0});
    // The sprite's own alpha of 0.5 is multiplied by the panel's 0.5.
    EXPECT_FLOAT_EQ(ctx.sprites[0].tint.a, 0.25f);

    component<UILabel>("Label").drawUi(ctx);
    ASSERT_EQ(ctx.texts.size(), 1u);
    EXPECT_EQ(ctx.texts[0].text, "x3");
    EXPECT_EQ(ctx.texts[0].align, TextAlign::Left);
    EXPECT_FLOAT_EQ(ctx.texts[0].size, 30);
    // The scene gives the label no colour, so the panel's alpha alone shows.
    EXPECT_FLOAT_EQ(ctx.texts[0].color.a, 0.5f);

    component<UIPanel>("Panel").setAlpha(0);
    component<UISprite>("Icon").drawUi(ctx);
    component<UILabel>("Label").drawUi(ctx);
    // The counts still stand at one from the first round, because the same context is used again
    // and the second round adds nothing.
    EXPECT_EQ(ctx.sprites.size(), 1u) << "nothing drawn at alpha 0";
    EXPECT_EQ(ctx.texts.size(), 1u);
}

TEST_F(UiDrawTest, WidgetsAreCutToThePanelsRegion)
{
    struct Case {
        const char* what;
        Vec2 spriteAt;
        Vec2 labelAt;
        std::size_t sprites, triangleCalls, texts;
    };
    // The region runs from -200 to 200 in x. A sprite at 180 covers 130 to 230 and is cut into
    // triangles, while one at 300 starts at 250 and is dropped. The left-aligned label is 30 wide:
    // at 190 it crosses the edge and is still drawn as text, and at 210 it lies outside.
    const Case cases[] = {
        {"wholly inside", {0, 0}, {0, 0}, 1, 0, 1},
        {"across the right edge", {180, 0}, {190, 0}, 0, 1, 1},
        {"wholly outside", {300, 0}, {210, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh harness for each case keeps the scenes from adding up.
        UiHarness h;
        h.t.load(panelScene(c.spriteAt, c.labelAt));
        RecordingContext ctx;
        h.component<UISprite>("Icon").drawUi(ctx);
        h.component<UILabel>("Label").drawUi(ctx);
        EXPECT_EQ(ctx.sprites.size(), c.sprites);
        EXPECT_EQ(ctx.triangleCalls.size(), c.triangleCalls);
        EXPECT_EQ(ctx.texts.size(), c.texts);
    }

    // The cut keeps x 130..200 of the sprite's 130..230, so its picture up to u = 0.7.
    t.load(panelScene({180, 0}, {0, 0}));
    RecordingContext ctx;
    component<UISprite>("Icon").drawUi(ctx);
    ASSERT_EQ(ctx.triangleCalls.size(), 1u);
    const auto& cut = ctx.triangleCalls[0];
    EXPECT_EQ(cut.name, "PageOn");
    // What is left is still a rectangle, drawn as two triangles.
    ASSERT_EQ(cut.vertices.size(), 6u);
    float maxX = -INFINITY, maxU = -INFINITY;
    for (const DrawVertex& v : cut.vertices) {
        maxX = std::max(maxX, v.position.x);
        maxU = std::max(maxU, v.uv.x);
        EXPECT_GE(v.position.x, 130 - 1e-3f);
        // Cutting must carry the tint over: the alpha is the same product of 0.5 and 0.5 as for a
        // whole sprite.
        EXPECT_FLOAT_EQ(v.color.a, 0.25f);
    }
    EXPECT_FLOAT_EQ(maxX, 200);
    EXPECT_NEAR(maxU, 0.7f, 1e-5f);
}

TEST_F(UiDrawTest, ASliderDrawsItsFillAndThumbFromTheValue)
{
    t.load(R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
      {"name": "Slider", "components": [{"type": "UISlider", "width": 200, "height": 20, "value": 0.25,
        "backgroundSprite": "track", "foregroundSprite": "fill", "thumbSprite": "thumb", "thumbSize": [30, 30]}]}]}]})");
    RecordingContext ctx;
    component<UISlider>("Slider").drawUi(ctx);
    // The background comes first, then the fill, then the thumb, so that each lies over the one
    // before.
    ASSERT_EQ(ctx.sprites.size(), 3u);
    EXPECT_EQ(ctx.sprites[1].name, "fill");
    expectNear(ctx.sprites[1].model.transformPoint({-0.5f, 0, 0}), {-100, 0, 0});
    // A value of 0.25 fills a quarter of the width of 200, so the fill runs from -100 to -50.
    expectNear(ctx.sprites[1].model.transformPoint({0.5f, 0, 0}), {-50, 0, 0});
    EXPECT_EQ(ctx.sprites[2].name, "thumb");
    // The thumb is centred on the end of the fill and keeps its own size: its corner lies 15
    // further along each axis.
    expectNear(ctx.sprites[2].model.transformPoint({0, 0, 0}), {-50, 0, 0});
    expectNear(ctx.sprites[2].model.transformPoint({0.5f, 0.5f, 0}), {-35, 15, 0});
}

TEST_F(UiDrawTest, WidgetsDrawThroughTheRendererWhileTheyAreEnabled)
{
    auto& renderer = static_cast<RenderSystem&>(t.engine().addSystem(RenderSystem::createHeadless(1280, 720)));
    // Attached before the scene is loaded, because the root's height is expected in the renderer
    // straight after the load, before any frame.
    renderer.attach(t.engine());
    t.load(R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot", "activeHeight": 360}], "children": [
      {"name": "Icon", "components": [{"type": "UISprite", "spriteName": "PageOn"}]},
      {"name": "Label", "components": [{"type": "UILabel", "text": "x3"}]}]}]})");
    EXPECT_EQ(renderer.uiActiveHeight(), 360) << "told by the root";
    frame();
    EXPECT_EQ(renderer.lastFrame().uiDrawn, 2);
    // The two widgets are silenced in different ways, one through its object and one through the
    // component, and both must leave the drawing.
    object("Icon").setActive(false);
    component<UILabel>("Label").setEnabled(false);
    // The count belongs to the last frame, so the change shows only after another one.
    frame();
    EXPECT_EQ(renderer.lastFrame().uiDrawn, 0);
}

} // namespace
} // namespace gloam::test
