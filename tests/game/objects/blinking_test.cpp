// Blinking hazards: the beat keeps to game time at every frame rate, a held clock keeps its phase,
// and the telltale flashes only in the last moments before the strike.
#include "game/objects/blink_object.h"
#include "game/objects/blink_tell.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gloam::test {
namespace {

/// Game times of the phase changes of a blinker that shows 1.2 s and hides 1.6 s, run for `seconds`.
std::vector<double> changeTimes(TestEngine& t, double dt, double seconds)
{
    auto* blink = t.engine().find("Blinker")->getComponent<CBlinkObject>();
    std::vector<double> at;
    bool shown = blink->isShown();
    double t0 = t.engine().time().timeAsDouble();
    while (t.engine().time().timeAsDouble() - t0 < seconds) {
        t.frames(1, dt);
        if (blink->isShown() != shown) {
            shown = blink->isShown();
            at.push_back(t.engine().time().timeAsDouble() - t0);
        }
    }
    return at;
}

constexpr const char* kBlinker = R"({"objects": [{"name": "Blinker", "components": [
    {"type": "CBlinkObject", "fShowTime": 1.2, "fCloseTime": 1.6}]}]})";

TEST(Blinking, TheBeatKeepsToGameTimeAtEveryFrameRate)
{
    for (int fps : {9, 30, 50, 60}) {
        TestEngine t;
        t.load(kBlinker);
        double dt = 1.0 / fps;
        std::vector<double> at = changeTimes(t, dt, 30);
        ASSERT_EQ(at.size(), 21u) << fps << " fps";
        // Ten beats of 2.8 s: each change falls in the frame that crosses it, never later, so
        // the last is as close to its time as the first.
        double due = 0;
        for (std::size_t i = 0; i < at.size(); ++i) {
            due += i % 2 == 0 ? 1.2 : 1.6;
            EXPECT_GE(at[i], due - 1e-4) << "change " << i << " at " << fps << " fps";
            EXPECT_LE(at[i], due + dt + 1e-4) << "change " << i << " at " << fps << " fps";
        }
    }
}

TEST(Blinking, AHeldClockKeepsItsPhaseUntilItRunsAgain)
{
    TestEngine t;
    t.load(kBlinker);
    auto* blink = t.engine().find("Blinker")->getComponent<CBlinkObject>();
    t.frames(25); // half a second into the shown phase
    blink->isBlinkStop();
    t.frames(250);
    EXPECT_TRUE(blink->isShown()) << "held for five seconds";
    EXPECT_NEAR(blink->timeToChange(), 0.7, 1e-3);
    blink->isBlinkOn();
    std::vector<double> at = changeTimes(t, 0.02, 2.4);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.7, 0.021) << "the rest of the shown phase";
    EXPECT_NEAR(at[1], 2.3, 0.021) << "then a whole hidden phase";

    // A reset after a death lets a held clock run again from the first shown phase.
    blink->isBlinkStop();
    blink->init();
    EXPECT_FALSE(blink->isStopped());
    at = changeTimes(t, 0.02, 1.5);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1.2, 0.021);
}

struct Tell {
    const char* name;
    const char* template_;
    /// The flashing pictures, by name.
    std::vector<std::string> flashes;
    /// The phase in which it warns: hidden for a blade that drops, shown for a wall that goes.
    bool warnsWhileShown;
};

class Telltale : public ::testing::TestWithParam<Tell> {};

TEST_P(Telltale, FlashesOnlyInTheLastMomentsBeforeTheStrikeAndNotWhileHeld)
{
    const Tell& c = GetParam();
    TestEngine t;
    t.load(std::string(R"({"objects": [{"template": ")") + c.template_ +
           R"(", "name": "Hazard", "components": [{"type": "CBlinkObject", "fShowTime": 2, "fCloseTime": 2}]}]})");
    GameObject* hazard = t.engine().find("Hazard");
    auto* blink = hazard->getComponent<CBlinkObject>();
    auto* tell = hazard->getComponent<CBlinkTell>();
    ASSERT_NE(tell, nullptr);
    std::vector<SpriteRenderer*> flashes;
    for (const std::string& name : c.flashes) {
        GameObject* o = t.engine().find(name);
        ASSERT_NE(o, nullptr) << name;
        flashes.push_back(o->getComponent<SpriteRenderer>());
    }
    auto lit = [&] {
        for (SpriteRenderer* f : flashes)
            if (f->color.a > 0.01f)
                return true;
        return false;
    };

    // Two whole beats: lit only in the last 0.9 s of the warning phase, in three separate flashes.
    int flashesSeen = 0;
    bool wasLit = false;
    for (int i = 0; i < 400; ++i) {
        t.frames(1);
        bool warningPhase = blink->isShown() == c.warnsWhileShown;
        bool now = lit();
        if (now) {
            EXPECT_TRUE(warningPhase) << "frame " << i;
            EXPECT_LE(blink->timeToChange(), 0.9f + 1e-4f) << "frame " << i;
        }
        if (now && !wasLit)
            ++flashesSeen;
        wasLit = now;
    }
    EXPECT_EQ(flashesSeen, 6) << "three flashes before each of two strikes";

    // A held clock strikes at no known time: no warning while it is held.
    while (!(blink->isShown() == c.warnsWhileShown && blink->timeToChange() < 0.5f))
        t.frames(1);
    ASSERT_TRUE(tell->isWarning());
    blink->isBlinkStop();
    t.frames(2);
    EXPECT_FALSE(tell->isWarning());
    EXPECT_FALSE(lit());
    t.frames(100);
    EXPECT_FALSE(lit());
}

INSTANTIATE_TEST_SUITE_P(Pieces, Telltale,
                         ::testing::Values(Tell{"BladeBeforeItDrops", "blinking-killer", {"Mark", "Tip"}, false},
                                           Tell{"WallBeforeItGoes", "blinking-wall", {"Glint"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gloam::test
