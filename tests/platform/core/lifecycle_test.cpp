/*
 * Runs an Engine one frame at a time and checks which component hooks fire, in which order, and
 * how game time moves. Recorder components append "id:hook" strings to a journal owned by the
 * fixture. A test changes the scene, calls frame() with a chosen time and compares the journal
 * with the expected sequence, clearing it first when earlier hooks are of no interest. The two
 * time tests at the end use their own engine and read its clock instead.
 */
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gloam {
namespace {

// Writes every hook it receives into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

private:
    void note(const char* what) { journal_.push_back(id_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string id_;
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> journal; // outlives the engine, which reports onDestroy as it goes
    // Members are destroyed in reverse order of declaration, so the engine must stay below the
    // journal that its components still write to.
    Engine engine;
    Scene& scene() { return engine.activeScene(); }
    Recorder& add(GameObject& o, const std::string& id) { return o.addComponent<Recorder>(journal, id); }
};

TEST_F(LifecycleTest, LoadedSceneWakesEveryObjectBeforeAnyStartAndTicksInOrder)
{
    scene().setLoading(true);
    GameObject& a = scene().createObject("a");
    GameObject& b = scene().createObject("b");
    add(a, "A");
    add(b, "B");
    scene().awakeLoaded();
    // Awake and enable run as a pair for one object before the next object wakes, and no start
    // appears until the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable"}));
    journal.clear();

    engine.frame(0.02); // one physics step of 0.02 s
    // Each phase runs over both objects before the next phase begins, and start comes ahead of the
    // physics step in the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:start", "B:start", "A:fixed", "B:fixed", "A:update", "B:update",
                                                 "A:late", "B:late"}));
}

// Ticks reach an override wherever it sits: in the type itself, in a base between it and
// Component, or out of sight (private); a type that overrides none of them still starts.
class LateOnly : public Component {
public:
    explicit LateOnly(std::vector<std::string>& journal) : journal_(journal) {}
    void lateUpdate() override { journal_.push_back("late"); }

protected:
    std::vector<std::string>& journal_;
};
// Adds only start(), so its late tick has to be found through the base class between it and
// Component.
class LateOnlyBelow : public LateOnly {
public:
    using LateOnly::LateOnly;
    void start() override { journal_.push_back("start"); }
};
// The overrides are private: a virtual call through Component still reaches them, but code outside
// that named &HiddenUpdate::update would not compile.
class HiddenUpdate : public Component {
public:
    explicit HiddenUpdate(std::vector<std::string>& journal) : journal_(journal) {}

private:
    void update() override { journal_.push_back("update"); }
    void onPreCull() override { journal_.push_back("precull"); }
    std::vector<std::string>& journal_;
};

TEST_F(LifecycleTest, TicksReachOverridesInTheTypeItsBasesOrOutOfSight)
{
    GameObject& o = scene().createObject("o");
    o.addComponent<LateOnlyBelow>(journal);
    o.addComponent<HiddenUpdate>(journal);
    engine.frame(0.02);
    engine.frame(0.02);
    // The phase decides the order, not the order of adding: update precedes late although the late
    // component was added first. The second frame repeats the ticks without start.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "late", "precull", "update", "late", "precull"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTime)
{
    add(scene().createObject("a"), "A");
    engine.frame(0.01);
    engine.frame(0.01); // together one step
    engine.frame(0.05); // two more
    // The frames add up to 0.07 s: 0.01 + 0.01 completes one step of 0.02 s, and 0.05 holds two
    // more with 0.01 s left over.
    long fixed = std::count(journal.begin(), journal.end(), "A:fixed");
    EXPECT_EQ(fixed, 3);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndGetsNoTicksMeanwhile)
{
    GameObject& parent = scene().createObject("parent");
    // The parent is switched off before the child exists, so the child is inactive through its
    // parent alone.
    parent.setActive(false);
    GameObject& child = scene().createObject("child", &parent);
    add(child, "C");
    engine.frame(0.02);
    EXPECT_TRUE(journal.empty());

    parent.setActive(true);
    engine.frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"C:awake", "C:enable", "C:start", "C:fixed", "C:update", "C:late"}));
    journal.clear();

    parent.setActive(false);
    engine.frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"C:disable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoTicksAndStartsWhenEnabled)
{
    Recorder& r = add(scene().createObject("a"), "A");
    r.setEnabled(false);
    engine.frame(0.02);
    // Awake and enable already ran when the component was added, before setEnabled(false); start
    // was still due and did not come.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:awake", "A:enable", "A:disable"}));
    journal.clear();
    r.setEnabled(true);
    engine.frame(0.02);
    // Enabling again repeats the enable hook but not awake, and the start held back earlier now
    // runs before the first ticks.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:enable", "A:start", "A:fixed", "A:update", "A:late"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame)
{
    GameObject& a = scene().createObject("a");
    add(a, "A");
    engine.frame(0.02);
    journal.clear();
    scene().destroy(a);
    EXPECT_EQ(scene().find("a"), nullptr);
    // destroy() hides the object from find() and runs onDisable at once; only onDestroy waits for
    // the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:disable"}));
    engine.frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:disable", "A:destroy"}));
    EXPECT_TRUE(scene().objects().empty());
}

TEST_F(LifecycleTest, SceneUnloadDisablesThenDestroys)
{
    add(scene().createObject("a"), "A");
    GameObject& sleeping = scene().createObject("b");
    sleeping.setActive(false);
    add(sleeping, "B"); // never woke: gets neither
    engine.frame(0.02);
    journal.clear();
    // Builds nothing and reports success, so whatever the journal holds afterwards comes from
    // unloading the old scene.
    struct Empty : SceneSource {
        bool build(Scene&) override { return true; }
    } empty;
    engine.setSceneSource(&empty);
    engine.setBuildList({"next"});
    ASSERT_TRUE(engine.loadSceneNow("next"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:disable", "A:destroy"}));
}

TEST_F(LifecycleTest, ApplicationPauseAndResumeReachEveryComponent)
{
    add(scene().createObject("a"), "A");
    add(scene().createObject("b"), "B");
    engine.frame(0.02);
    journal.clear();
    engine.applicationPause(true);
    engine.applicationPause(false);
    // The hooks run inside applicationPause() itself, as no frame passes before this comparison.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:pause", "B:pause", "A:resume", "B:resume"}));
}

TEST(TimeTest, TimeScaleZeroFreezesGameTimeButNotRealTime)
{
    Engine engine;
    engine.time().setTimeScale(0);
    for (int i = 0; i < 10; ++i)
        engine.frame(0.02);
    EXPECT_FLOAT_EQ(engine.time().time(), 0.0f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.0f);
    // Ten frames of 0.02 s make 0.2 s of real time, while the scaled clock stays at zero.
    EXPECT_NEAR(engine.time().realtimeSinceStartup(), 0.2f, 1e-5f);
    EXPECT_NEAR(engine.time().unscaledDeltaTime(), 0.02f, 1e-6f);
}

TEST(TimeTest, FrameTimeIsCappedAndScaled)
{
    Engine engine;
    engine.time().setTimeScale(0.8f);
    engine.frame(2.0);
    // The cap comes before the scale: 2.0 is cut to 0.333 and then multiplied by 0.8, giving about
    // 0.266. Scaling first would give 1.6, cut to 0.333. The unscaled delta keeps the full 2 s.
    EXPECT_NEAR(engine.time().deltaTime(), 0.333f * 0.8f, 1e-5f);
    EXPECT_NEAR(engine.time().unscaledDeltaTime(), 2.0f, 1e-6f);
}

} // namespace
} // namespace gloam
