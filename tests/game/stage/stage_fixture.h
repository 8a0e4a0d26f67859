#pragma once
// A stage built on the shipped stage template over a flat floor, in a headless engine with
// physics, animation and the UI, stepped frame by frame with touches and keys fed in between.
#include "game/helpers.h"
#include "game/player/character_controller_2d.h"
#include "game/player/player.h"
#include "game/progress/progress_keeper.h"
#include "game/stage/stage_controller.h"
#include "game/view/smooth_follow.h"
#include "platform/anim/animation_system.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gloam::test {

/// A keeper that records what the stage asks of it.
class FakeKeeper : public MultiPlayMenuManager {
public:
    bool ShowAD(bool bContinue) override
    {
        adRequests.push_back(bContinue);
        return showAdvert;
    }
    void SaveProgress() override { ++saves; }
    void UnlockAchievement() override { ++achievementChecks; }

    bool showAdvert = false;
    std::vector<bool> adRequests;
    int saves = 0;
    int achievementChecks = 0;
};

/// Installs the keeper for the life of the guard.
class KeeperGuard {
public:
    explicit KeeperGuard(MultiPlayMenuManager* keeper) { MultiPlayMenuManager::Instance = keeper; }
    ~KeeperGuard() { MultiPlayMenuManager::Instance = nullptr; }
    KeeperGuard(const KeeperGuard&) = delete;
    KeeperGuard& operator=(const KeeperGuard&) = delete;
};

template <class Base>
class StageTestOn : public Base {
protected:
    StageTestOn()
    {
        Etc::fScreenWidth = Etc::fScreenHeight = 0;
        Engine& e = t.engine();
        e.addSystem(std::make_unique<PhysicsWorld>());
        e.addSystem(std::make_unique<AnimationSystem>(e));
        e.addSystem(std::make_unique<UISystem>(e));
    }
    ~StageTestOn() override { Etc::fScreenWidth = Etc::fScreenHeight = 0; }

    /// The stage template with these overrides, a floor from x = -20 to 20 whose top is y = 0,
    /// and any further objects (JSON, each followed by a comma).
    void loadStage(const std::string& overrides = "{}", const std::string& objects = "")
    {
        t.load(R"({"objects": [)" + objects + R"(
            {"template": "stage", "overrides": )" + overrides + R"(},
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider2D", "size": [40, 1]}]}
        ]})");
        game = t.engine().findComponent<CGame>();
        ASSERT_NE(game, nullptr);
        player = game->stagePlayer();
        ASSERT_NE(player, nullptr);
    }

    Engine& engine() { return t.engine(); }
    GameObject* find(const char* name) { return Etc::getChildGameObject(root(), name); }
    GameObject* root() { return t.engine().find("Stage"); }

    /// One frame; `feed` runs after the input's frame begins, so its touches and keys count.
    void frame(double dt = 0.02, const std::function<void(Input&)>& feed = {})
    {
        Input& in = t.engine().input();
        in.beginFrame();
        if (feed)
            feed(in);
        t.engine().frame(dt);
    }
    void frames(int n, double dt = 0.02)
    {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }

    /// A finger at UI x (units from the screen centre), y 0.
    static Vec2 atUi(float uiX, float uiY = 0)
    {
        return {uiX + Etc::fScreenWidth * 0.5f, uiY + Etc::fScreenHeight * 0.5f};
    }
    void touch(int finger, TouchPhase phase, float uiX, float uiY = 0)
    {
        frame(0.02, [&](Input& in) { in.touchEvent(finger, phase, atUi(uiX, uiY)); });
    }

    TestEngine t;
    CGame* game = nullptr;
    CPlayer* player = nullptr;
};

using StageTest = StageTestOn<::testing::Test>;
/// A stage test over a table of rows, one fresh engine per row.
template <class Row>
using StageTestWithParam = StageTestOn<::testing::TestWithParam<Row>>;

} // namespace gloam::test
