#include "support/test_engine.h"

#include "app/registration.h"
#include "platform/core/paths.h"

#include <gtest/gtest.h>

namespace gloam::test {

TestEngine::TestEngine(std::string assetsDir)
{
    registerComponentTypes();
    auto library = std::make_unique<SceneLibrary>(assetsDir.empty() ? gloam::assetsDir() : assetsDir);
    library_ = library.get();
    engine_.addSystem(std::move(library));
    engine_.setSceneSource(library_);
    engine_.setHeadless(true);
}

void TestEngine::load(const std::string& sceneJson)
{
    Scene& s = engine_.activeScene();
    std::vector<LoadError> errors = library_->buildText(sceneJson, "test-scene.json", s);
    for (const LoadError& e : errors)
        ADD_FAILURE() << e.text();
    s.awakeLoaded();
}

void TestEngine::frames(int n, double realDt)
{
    // Input fed before a frame is that frame's; the next frame starts fresh (lifted fingers go,
    // the others turn stationary).
    for (int i = 0; i < n; ++i) {
        engine_.frame(realDt);
        engine_.input().beginFrame();
    }
}

} // namespace gloam::test
