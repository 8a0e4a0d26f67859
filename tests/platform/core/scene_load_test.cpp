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

// Every scene holds a keeper and an object named after the scene.
class CodeScenes : public SceneSource {
public:
    bool build(Scene& scene) override
    {
        scene.createObject("in " + scene.name());
        scene.createObject("keeper").addComponent<Keeper>();
        return scene.name() != "broken";
    }
};

struct SceneLoadTest : ::testing::Test {
    Engine engine;
    CodeScenes source;
    void SetUp() override
    {
        engine.setBuildList({"title", "stage", "broken"});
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
