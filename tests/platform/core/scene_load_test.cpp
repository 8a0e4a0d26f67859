#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

// A keeper that survives scene loads; a later copy removes itself at creation.
class Keeper : public Component {
public:
    static inline Keeper* instance = nullptr;
    int scenesSeen = 0;
    void awake() override
    {
        if (instance && instance != this) {
            scene().destroy(gameObject());
            return;
        }
        instance = this;
        engine().dontDestroyOnLoad(gameObject());
    }
    void onDestroy() override
    {
        if (instance == this)
            instance = nullptr;
    }
};

// Counts what it was called for.
class Counter : public Component {
public:
    int awakes = 0, starts = 0, updates = 0;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void update() override { ++updates; }
};

// Moves its object to the surviving scene on its first update.
class LateKeeper : public Component {
public:
    void update() override
    {
        if (!gameObject().dontDestroyOnLoad())
            engine().dontDestroyOnLoad(gameObject());
    }
};

// Every scene holds a keeper and an object named after the scene; "keeper first" puts the keeper
// ahead of the rest and "moves late" holds an object that moves while the scene ticks.
class CodeScenes : public SceneSource {
public:
    bool build(Scene& scene) override
    {
        if (scene.name() == "keeper first")
            scene.createObject("keeper").addComponent<Keeper>();
        if (scene.name() == "moves late")
            scene.createObject("late").addComponent<LateKeeper>();
        scene.createObject("in " + scene.name()).addComponent<Counter>();
        scene.createObject("after").addComponent<Counter>();
        if (scene.name() != "keeper first")
            scene.createObject("keeper").addComponent<Keeper>();
        return scene.name() != "broken";
    }
};

struct SceneLoadTest : ::testing::Test {
    Engine engine;
    CodeScenes source;
    void SetUp() override
    {
        engine.setBuildList({"title", "stage", "broken", "keeper first", "moves late"});
        engine.setSceneSource(&source);
        ASSERT_TRUE(engine.loadSceneNow("title"));
    }
    void TearDown() override { Keeper::instance = nullptr; }
};

TEST_F(SceneLoadTest, LoadHappensAtTheEndOfTheFrame)
{
    ASSERT_TRUE(engine.loadScene("stage"));
    EXPECT_EQ(engine.activeScene().name(), "title"); // still this frame
    engine.frame(0.02);
    EXPECT_EQ(engine.activeScene().name(), "stage");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_NE(engine.find("in stage"), nullptr);
    EXPECT_EQ(engine.find("in title"), nullptr);
    ASSERT_EQ(engine.sceneLoads().size(), 2u);
    EXPECT_EQ(engine.sceneLoads()[1].name, "stage");
    EXPECT_EQ(engine.sceneLoads()[1].frame, 1);
}

TEST_F(SceneLoadTest, LoadByBuildIndex)
{
    ASSERT_TRUE(engine.loadScene(1));
    engine.frame(0.02);
    EXPECT_EQ(engine.activeScene().name(), "stage");
}

TEST_F(SceneLoadTest, SurvivorIsKeptAndALaterCopyRemovesItself)
{
    Keeper* first = Keeper::instance;
    ASSERT_NE(first, nullptr);
    engine.loadScene("stage");
    engine.frame(0.02);
    engine.frame(0.02); // the copy's destroy takes effect at the end of a frame
    EXPECT_EQ(Keeper::instance, first);
    std::vector<Keeper*> keepers;
    engine.findComponents(keepers, true);
    EXPECT_EQ(keepers.size(), 1u);
    EXPECT_EQ(engine.find("keeper"), &first->gameObject());
}

// Objects leaving for the surviving scene while the scene walks its components (waking them,
// ticking them) must not make the walk skip the next one.
TEST_F(SceneLoadTest, ObjectsLeavingDuringAWalkSkipNothing)
{
    for (std::string name : {"keeper first", "moves late"}) {
        SCOPED_TRACE(name);
        Keeper::instance = nullptr;
        ASSERT_TRUE(engine.loadSceneNow(name));
        engine.frame(0.02);
        engine.frame(0.02);
        for (const std::string& object : {"in " + name, std::string("after")}) {
            SCOPED_TRACE(object);
            GameObject* o = engine.find(object);
            ASSERT_NE(o, nullptr);
            Counter* counter = o->getComponent<Counter>();
            ASSERT_NE(counter, nullptr);
            EXPECT_EQ(counter->awakes, 1);
            EXPECT_EQ(counter->starts, 1);
            EXPECT_EQ(counter->updates, 2);
        }
    }
}

TEST_F(SceneLoadTest, UnknownNameOrIndexIsLoggedAndTheSceneGoesOn)
{
    log::Capture capture;
    EXPECT_FALSE(engine.loadScene("9-9"));
    EXPECT_FALSE(engine.loadScene(7));
    EXPECT_FALSE(engine.loadScene(-1));
    engine.frame(0.02);
    EXPECT_EQ(engine.activeScene().name(), "title");
    EXPECT_TRUE(capture.contains("scene \"9-9\" is not in the build list"));
    EXPECT_TRUE(capture.contains("scene build index 7 is outside the build list"));
}

TEST_F(SceneLoadTest, SceneThatFailsToBuildLeavesTheCurrentOne)
{
    log::Capture capture;
    engine.loadScene("broken");
    engine.frame(0.02);
    EXPECT_EQ(engine.activeScene().name(), "title");
    EXPECT_NE(engine.find("in title"), nullptr);
    EXPECT_TRUE(capture.contains("could not be loaded"));
}

} // namespace
} // namespace gloam
