// A crate pushed over a joint between two surfaces crosses it whichever frame the grab began:
// a flush joint catches a crate at some frames and not others, so a stage's joints overlap or
// step down a little. Each row plays its stage up to the crate, grabs it with the player standing
// at each place from which the hand reaches it, and pushes it over the joint.
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace gloam::test {
namespace {

using Json = nlohmann::json;

struct Crossing {
    const char* name;
    const char* scene;
    /// Steps that bring the stage to the crate (plan steps, JSON).
    const char* before;
    const char* crate;
    /// The player's x as the grab is pressed: from the farthest the hand reaches to the crate's face.
    float grabFrom, grabTo;
    /// The crate is over the joint once its x is past this.
    float over;
};

// 4-6: the bank stands 0.02 above the lever's platform and the platform 0.02 above the yard.
// The camera looks at the door as the stage opens, and the walk waits for it.
constexpr const char* kOntoThePlatform = R"([
    {"hold": ["right"], "until": {"player.x": {"min": 0.5}}},
    {"for": 3}])";
constexpr const char* kOntoTheYard = R"([
    {"hold": ["right"], "until": {"player.x": {"min": 0.5}}},
    {"for": 3},
    {"hold": ["right"], "until": {"player.x": {"min": 2.3}}},
    {"for": 0.3},
    {"hold": ["act"], "until": {"holding": "Crate"}, "within": 2},
    {"hold": ["right", "act"], "until": {"object:Crate.x": {"min": 5.3}}, "within": 15},
    {"for": 0.3},
    {"hold": ["left"], "until": {"at_switch": "GearStick"}, "within": 4},
    {"for": 0.3},
    {"tap": "act", "for": 0.3},
    {"until": {"object:Platform.x": {"min": 7.09}}, "within": 15},
    {"for": 0.5}])";

// 1-6: the lever's platform docks 0.01 below the bank and rides to 0.01 above the far bank.
constexpr const char* kOneSixStart = R"([{"hold": ["right"], "until": {"player.x": {"min": 1.9}}}])";
constexpr const char* kOneSixRidden = R"([
    {"hold": ["right"], "until": {"player.x": {"min": 2.2}}},
    {"hold": ["right", "act"], "until": {"object:Crate.x": {"min": 5.3}}, "within": 15},
    {"for": 0.3},
    {"hold": ["left"], "until": {"player.x": {"max": 4.6}}, "within": 4},
    {"tap": "act", "for": 0.3},
    {"until": {"object:Platform.x": {"min": 7.09}}, "within": 15},
    {"for": 0.5}])";

const Crossing kCrossings[] = {
    {"1-6 bank to platform", "1-6", kOneSixStart, "Crate", 2.18f, 2.31f, 4.3f},
    {"1-6 platform to far bank", "1-6", kOneSixRidden, "Crate", 7.08f, 7.21f, 8.3f},
    {"4-6 bank to platform", "4-6", kOntoThePlatform, "Crate", 2.17f, 2.31f, 4.3f},
    {"4-6 platform to yard", "4-6", kOntoTheYard, "Crate", 7.07f, 7.21f, 8.3f},
};

constexpr int kGrabPlaces = 10;

class CrateCrossing : public ::testing::TestWithParam<Crossing> {};

TEST_P(CrateCrossing, CrossesWhicheverFrameTheGrabBegan)
{
    const Crossing& c = GetParam();
    TempFolder dir;
    const std::string crate = std::string("object:") + c.crate + ".x";
    for (int i = 0; i < kGrabPlaces; ++i) {
        const float at = c.grabFrom + (c.grabTo - c.grabFrom) * static_cast<float>(i) / (kGrabPlaces - 1);
        Json steps = Json::parse(c.before);
        // Walk up to the place; against the crate the walk ends there anyway.
        steps.push_back({{"hold", {"right"}}, {"until", {{"player.x", {{"min", at}}}}}, {"within", 3}});
        steps.push_back({{"hold", {"right"}}, {"for", 0.02}});
        steps.push_back({{"hold", {"act"}}, {"until", {{"holding", c.crate}}}, {"within", 1}});
        steps.push_back({{"hold", {"right", "act"}}, {"until", {{crate, {{"min", c.over}}}}}, {"within", 12}});
        Json plan = {{"scene", c.scene}, {"steps", steps}};
        RunResult run = runBinary("--headless --solve " + dir.write("crossing.plan.json", plan.dump()).string());
        EXPECT_EQ(run.status, 0) << c.name << ", the grab pressed at x " << at << ":\n" << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, CrateCrossing, ::testing::ValuesIn(kCrossings), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

} // namespace
} // namespace gloam::test
