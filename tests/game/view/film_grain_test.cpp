// The old film: widening for wide screens, the noise jump, the scratch flash with its 0.05 s
// pause, the filter flicker, and the grain intensity fading all of it.
#include "game/helpers.h"
#include "game/view/film_grain.h"
#include "game/view/grain_setting.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gloam::test {
namespace {

// The layers with authored scales below the effect's object.
const char* kFilm = R"({"objects": [
    {"name": "UI Root", "components": [{"type": "UIRoot", "activeHeight": 720}]},
    {"name": "Film", "components": [{"type": "CPostProcessing"}], "children": [
        {"name": "NoiseAndGrain", "scale": [2, 3, 1], "components": [{"type": "SpriteRenderer", "sprite": "noise", "color": [1, 1, 1, 0.8]}]},
        {"name": "filter1", "scale": [1.2, 0.85, 1], "components": [{"type": "SpriteRenderer", "sprite": "filter"}]},
        {"name": "Scratch", "components": [{"type": "SpriteRenderer", "enabled": false, "sprite": "scratch", "color": [1, 1, 1, 0.6]}]},
        {"name": "SceneChangeBackGround", "scale": [1, 2, 1]},
        {"name": "bg", "scale": [2, 1, 1]}
    ]}
    MORE
]})";

// Loads a small film scene into a fresh engine at a chosen window size, steps it and reads the
// effect back from the layers' scales, positions and renderers. The expected numbers follow from
// the authored scales and alphas in kFilm, multiplied by the screen ratio or the grain percentage.
// The cached screen size and the grain setting are static and outlive an engine, so the fixture
// resets them around each test. A test that changes the intensity for a whole run sets it before
// load(), while the tests of live changes do so between frames.
class Film : public ::testing::Test {
protected:
    Film() { Etc::fScreenWidth = Etc::fScreenHeight = 0; }
    ~Film() override
    {
        Etc::fScreenWidth = Etc::fScreenHeight = 0;
        GrainSetting::set(100);
    }

    void load(int width = 1280, int height = 720, const std::string& more = "")
    {
        Etc::fScreenWidth = Etc::fScreenHeight = 0;
        t.reset(); // one engine at a time: it is the current one
        t = std::make_unique<TestEngine>();
        // The window's size is set before the scene loads, so the film finds it when it starts.
        t->engine().screen() = {width, height};
        std::string text = kFilm;
        // The placeholder stands after the last object of the list, so the text put in its place
        // has to begin with a comma, or be empty.
        text.replace(text.find("MORE"), 4, more);
        t->load(text);
        film = t->engine().findComponent<CPostProcessing>();
        // A fatal assertion leaves only this function, not the test that called it.
        ASSERT_NE(film, nullptr);
    }
    // The name has to exist below "Film", as the result is used without a check.
    Transform& layer(const char* name) { return Etc::getChildGameObject(t->engine().find("Film"), name)->transform(); }
    SpriteRenderer* sprite(const char* name) { return layer(name).gameObject().getComponent<SpriteRenderer>(); }
    // The flash switches the renderer on and off; the scene starts with it off.
    bool scratchDrawn() { return sprite("Scratch")->enabled(); }

    std::unique_ptr<TestEngine> t;
    CPostProcessing* film = nullptr;
};

TEST_F(Film, WidensForScreensWiderThan1280Units)
{
    const struct {
        int width, height;
        // The width in UI units is width * 720 / height, divided by 1280: 2400 by 1080 gives 1600
        // units and a ratio of 1.25. A narrower screen, such as 960, stays at 1 and never shrinks
        // the film.
        float ratio;
    } cases[] = {{1280, 720, 1}, {960, 720, 1}, {1920, 720, 1.5f}, {2400, 1080, 1600.0f / 1280}};
    for (const auto& c : cases) {
        load(c.width, c.height);
        EXPECT_FLOAT_EQ(film->shiftRatio(), c.ratio) << c.width;
        auto scale = [&](const char* name) { return layer(name).localScale(); };
        // The noise grows in both directions, the filter, cover and background only in width, and
        // the scratch not at all.
        EXPECT_FLOAT_EQ(scale("NoiseAndGrain").x, 2 * c.ratio);
        EXPECT_FLOAT_EQ(scale("NoiseAndGrain").y, 3 * c.ratio);
        EXPECT_FLOAT_EQ(scale("filter1").x, 1.2f * c.ratio);
        EXPECT_FLOAT_EQ(film->filterDefaultScaleX(), 1.2f * c.ratio);
        EXPECT_FLOAT_EQ(scale("filter1").y, 0.85f);
        EXPECT_FLOAT_EQ(scale("SceneChangeBackGround").x, c.ratio);
        EXPECT_FLOAT_EQ(scale("SceneChangeBackGround").y, 2);
        EXPECT_FLOAT_EQ(scale("bg").x, 2 * c.ratio);
        EXPECT_FLOAT_EQ(scale("bg").y, 1);
        EXPECT_FLOAT_EQ(scale("Scratch").x, 1);
    }
}

TEST_F(Film, FollowsTheWindowsSize)
{
    load(1280, 720);
    const struct {
        int width, height;
        float ratio;
    } steps[] = {{1920, 720, 1.5f}, {2400, 1080, 1600.0f / 1280}, {960, 720, 1}, {1600, 720, 1.25f}, {1280, 720, 1}};
    // The sizes go up and down within one running scene, so each ratio has to be applied to the
    // authored scale. Applied to the current one, 1.5 followed by 1.25 would add up to 1.875.
    for (const auto& c : steps) {
        SCOPED_TRACE(c.width);
        t->engine().screen() = {c.width, c.height};
        Etc::ScreenResized();
        for (int i = 0; i < 6; ++i) { // past a flicker of the filter
            t->frames(1);
            auto scale = [&](const char* name) { return layer(name).localScale(); };
            EXPECT_FLOAT_EQ(film->shiftRatio(), c.ratio);
            EXPECT_FLOAT_EQ(scale("NoiseAndGrain").x, 2 * c.ratio);
            EXPECT_FLOAT_EQ(scale("NoiseAndGrain").y, 3 * c.ratio);
            EXPECT_FLOAT_EQ(film->filterDefaultScaleX(), 1.2f * c.ratio);
            // The filter may be flickering by now, so only its range is known: up to 0.1 wider
            // than the widened scale, and 0.05 either way from the authored height of 0.85.
            EXPECT_GE(scale("filter1").x, 1.2f * c.ratio - 1e-5f);
            EXPECT_LE(scale("filter1").x, 1.2f * c.ratio + 0.1f + 1e-5f);
            EXPECT_GE(scale("filter1").y, 0.8f - 1e-5f);
            EXPECT_LE(scale("filter1").y, 0.9f + 1e-5f);
            EXPECT_FLOAT_EQ(scale("SceneChangeBackGround").x, c.ratio);
            EXPECT_FLOAT_EQ(scale("SceneChangeBackGround").y, 2);
            EXPECT_FLOAT_EQ(scale("bg").x, 2 * c.ratio);
            EXPECT_FLOAT_EQ(scale("bg").y, 1);
        }
    }
}

TEST_F(Film, FogHidesTheBackground)
{
    load();
    EXPECT_TRUE(layer("bg").gameObject().activeSelf());
    // An active fog object hides the background; the inactive one in the next load must not.
    load(1280, 720, R"(, {"name": "fog"})");
    EXPECT_FALSE(layer("bg").gameObject().activeSelf());
    load(1280, 720, R"(, {"name": "fog", "active": false})");
    EXPECT_TRUE(layer("bg").gameObject().activeSelf());
}

TEST_F(Film, TheNoiseJumpsEveryTick)
{
    load();
    Vec3 last = layer("NoiseAndGrain").localPosition();
    for (int i = 0; i < 20; ++i) {
        t->frames(1);
        Transform& noise = layer("NoiseAndGrain");
        Vec3 p = noise.localPosition();
        // Compared with the position of the frame before, so a noise that moved once and then
        // stood still would fail.
        EXPECT_NE(p.x, last.x);
        EXPECT_LE(std::fabs(p.x), 0.5f);
        EXPECT_LE(std::fabs(p.y), 0.5f);
        EXPECT_EQ(p.z, 0);
        EXPECT_GE(noise.localEulerAngles().z, 0);
        EXPECT_LE(noise.localEulerAngles().z, 360);
        last = p;
    }
}

TEST_F(Film, AtFiftyTicksASecondTheScratchShowsInEveryFourthTick)
{
    load();
    std::string seen;
    for (int i = 0; i < 12; ++i) {
        // The pause of 0.05 s is over in the third tick, at 0.06 s, which makes one drawn tick
        // after three dark ones. The first flash comes after only two dark ticks, hence the
        // pattern below.
        t->frames(1, 0.02);
        seen += scratchDrawn() ? 'X' : '.';
        if (scratchDrawn()) {
            Vec3 p = layer("Scratch").localPosition();
            EXPECT_LE(std::fabs(p.x), 1);
            EXPECT_EQ(p.y, 0);
            EXPECT_EQ(p.z, -1);
        }
    }
    EXPECT_EQ(seen, "..X...X...X.");
}

TEST_F(Film, OnceHiddenTheFilterFlickersWithinItsRange)
{
    load(1920, 720);
    float def = 1.2f * 1.5f;
    // The filter holds still until the scratch has been hidden for the first time, so these frames
    // are left out of the range check.
    t->frames(4); // the first hide
    // xs collects the largest width and xl the smallest, so each starts at the opposite extreme.
    float xs = 0, xl = 1e9f;
    for (int i = 0; i < 400; ++i) {
        t->frames(1);
        Vec3 s = layer("filter1").localScale();
        EXPECT_GE(s.x, def);
        EXPECT_LE(s.x, def + 0.1f);
        EXPECT_GE(s.y, 0.8f);
        EXPECT_LE(s.y, 0.9f);
        xs = std::max(xs, s.x);
        xl = std::min(xl, s.x);
    }
    // The range is 0.1 wide; over 400 frames the widths seen have to spread over more than half of
    // it.
    EXPECT_GT(xs - xl, 0.05f); // it does flicker
}

TEST_F(Film, WithoutAScratchTheNoiseStillJumpsAndTheFilterHoldsStill)
{
    Etc::fScreenWidth = Etc::fScreenHeight = 0;
    t = std::make_unique<TestEngine>();
    // This scene is loaded directly, because load() always brings a scratch. Without one there is
    // no hide to set off the flicker, so the filter keeps its authored scale.
    t->load(R"({"objects": [{"name": "Film", "components": [{"type": "CPostProcessing"}], "children": [
        {"name": "NoiseAndGrain"}, {"name": "filter1", "scale": [1.2, 0.85, 1]}]}]})");
    t->frames(30);
    EXPECT_NE(layer("NoiseAndGrain").localPosition().x, 0);
    EXPECT_FLOAT_EQ(layer("filter1").localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(layer("filter1").localScale().y, 0.85f);
}

TEST_F(Film, TheGrainIntensityFadesTheFilm)
{
    const struct {
        int percent;
        float noiseAlpha, scratchAlpha, flickerX, flickerY;
    } cases[] = {{100, 0.8f, 0.6f, 0.1f, 0.05f}, {50, 0.4f, 0.3f, 0.05f, 0.025f}, {0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        GrainSetting::set(c.percent);
        load();
        bool flashed = false;
        for (int i = 0; i < 200; ++i) {
            t->frames(1);
            flashed = flashed || scratchDrawn();
            Vec3 s = layer("filter1").localScale();
            EXPECT_LE(s.x, 1.2f + c.flickerX + 1e-5f);
            EXPECT_GE(s.y, 0.85f - c.flickerY - 1e-5f);
            EXPECT_LE(s.y, 0.85f + c.flickerY + 1e-5f);
        }
        // At 0 the scratch must never be drawn and the noise renderer is switched off, rather than
        // drawn with an alpha of 0.
        EXPECT_EQ(flashed, c.percent > 0) << c.percent;
        EXPECT_EQ(sprite("NoiseAndGrain")->enabled(), c.percent > 0);
        EXPECT_FLOAT_EQ(sprite("NoiseAndGrain")->color.a, c.noiseAlpha);
        EXPECT_FLOAT_EQ(sprite("Scratch")->color.a, c.scratchAlpha);
    }
}

TEST_F(Film, AChangedIntensityTakesHoldInTheRunningScene)
{
    load();
    GrainSetting::set(0);
    // One frame is enough for the running film to take up the new setting.
    t->frames(1);
    EXPECT_FALSE(sprite("NoiseAndGrain")->enabled());
    for (int i = 0; i < 20; ++i) {
        t->frames(1);
        EXPECT_FALSE(scratchDrawn());
    }
    GrainSetting::set(100);
    bool flashed = false;
    for (int i = 0; i < 8; ++i) {
        t->frames(1);
        flashed = flashed || scratchDrawn();
    }
    EXPECT_TRUE(flashed);
    // The authored alpha has to come back in full after a time at 0, so it cannot be derived from
    // the faded value.
    EXPECT_FLOAT_EQ(sprite("NoiseAndGrain")->color.a, 0.8f);
}

TEST_F(Film, TheIntensityLeavesTheGamesRandomNumbersAlone)
{
    // A replay recorded at one setting must play alike at another.
    std::uint32_t next[2] = {};
    for (int i = 0; i < 2; ++i) {
        GrainSetting::set(i == 0 ? 100 : 0);
        load();
        t->frames(50);
        // The next number matches only if both runs drew equally often from the engine's
        // generator, so an intensity of 0 must still draw the numbers it does not show.
        next[i] = t->engine().random().next();
    }
    EXPECT_EQ(next[0], next[1]);
}

} // namespace
} // namespace gloam::test
