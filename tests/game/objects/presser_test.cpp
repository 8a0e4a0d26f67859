// A presser shows its beat before it strikes: its head's telltale brightens (and the shadow under
// it darkens) over the warning time before each drop, is full from the drop until the head climbs
// again, and fades as it lifts. The drops are read from the clip's own curve, so a stage that
// gives a presser its own rhythm keeps the warning.
#include "game/objects/compression_trap.h"
#include "game/stage/stage_fixture.h"
#include "platform/anim/animation.h"
#include "platform/render/sprite_renderer.h"

#include <string>
#include <vector>

namespace gloam::test {
namespace {

struct BeatRow {
    const char* name;
    /// The presser's own clip, or "" for the template's.
    std::string clip;
    /// Seconds into the clip, and the warning then.
    std::vector<std::pair<float, float>> levels;
    /// Seconds into the clip at which the head rests down.
    std::vector<float> down;
};

class PresserBeat : public StageTestWithParam<BeatRow> {};

TEST_P(PresserBeat, TheTelltaleRisesBeforeEachDropAndFadesAsTheHeadLifts)
{
    const BeatRow& row = GetParam();
    std::string own = row.clip.empty() ? "" : R"(, "components": [{"type": "Animation", "defaultClip": "press", "clips": [)" + row.clip + "]}]";
    loadStage("{}", R"({"template": "compression-trap", "name": "Press", "position": [3, 0, 0])" + own + "},");
    engine().time().setTimeScale(1);
    GameObject* press = engine().find("Press");
    auto* trap = press->getComponent<CCompressionTrap>();
    auto* clip = press->getComponent<Animation>();
    auto* telltale = Etc::getChildGameObject(press, "Telltale")->getComponent<SpriteRenderer>();
    auto* shadow = Etc::getChildGameObject(press, "Shadow")->getComponent<SpriteRenderer>();
    ASSERT_NE(trap, nullptr);
    frame(); // the clip starts

    std::size_t next = 0, nextDown = 0;
    float previous = clip->time();
    for (int i = 0; i < 400 && (next < row.levels.size() || nextDown < row.down.size()); ++i) {
        frame();
        float t = clip->time();
        bool wrapped = t < previous;
        previous = t;
        if (wrapped)
            break;
        if (next < row.levels.size() && t >= row.levels[next].first) {
            EXPECT_NEAR(trap->warning(), row.levels[next].second, 0.03f) << row.name << " at " << t << " s";
            // Both pictures follow the warning, at the alphas the template gives them.
            EXPECT_NEAR(telltale->color.a, trap->warning(), 1e-5f);
            EXPECT_NEAR(shadow->color.a, trap->warning(), 1e-5f);
            ++next;
        }
        if (nextDown < row.down.size() && t >= row.down[nextDown]) {
            EXPECT_TRUE(trap->isDown()) << row.name << " at " << t << " s";
            ++nextDown;
        }
    }
    EXPECT_EQ(next, row.levels.size()) << row.name;
}

// The template's press: up until 1.4 s, down from 1.6 to 2.3 s, back up at 3.2 s; warned 0.8 s.
// 2-5's: dropping at 0.1 s to 0.3, resting to 1.6 s, back up at 2.2 s.
INSTANTIATE_TEST_SUITE_P(
    Pressers, PresserBeat,
    ::testing::Values(
        BeatRow{"template",
                "",
                {{0.3f, 0}, {0.6f, 0}, {1.0f, 0.5f}, {1.3f, 0.875f}, {1.5f, 1}, {2.0f, 1}, {2.75f, 0.5f}, {3.1f, 0.11f}},
                {1.65f, 2.25f}},
        BeatRow{"its own rhythm",
                R"({"name": "press", "length": 2.2, "wrap": "loop", "curves": [
                     {"path": "Head", "property": "localPosition.y", "keys": [[0, 0.9], [0.1, 0.9], [0.25, 0.3], [1.6, 0.3], [2.2, 0.9]]}]})",
                {{0.05f, 0.9375f}, {0.2f, 1}, {1.0f, 1}, {1.9f, 0.5f}, {2.15f, 0.08f}},
                {0.3f, 1.5f}}),
    [](const auto& info) { return std::string(info.param.name == std::string("template") ? "Template" : "OwnRhythm"); });

} // namespace
} // namespace gloam::test
