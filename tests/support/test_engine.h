#pragma once
// A headless engine for tests: every component type registered, the shipped scene files and
// templates reachable, frames advanced by a fixed real time step.
#include "platform/core/engine.h"
#include "platform/data/scene_library.h"

#include <memory>
#include <string>

namespace gloam::test {

class TestEngine {
public:
    /// With the shipped assets folder, or another one (fixtures).
    explicit TestEngine(std::string assetsDir = {});

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.activeScene(); }
    SceneLibrary& library() { return *library_; }

    /// Builds JSON scene text into the active scene and wakes it; fails the test on load errors.
    void load(const std::string& sceneJson);
    /// Runs n frames of realDt seconds each; touches and keys fed before the call belong to the first.
    void frames(int n, double realDt = 0.02);

private:
    Engine engine_;
    SceneLibrary* library_;
};

} // namespace gloam::test
