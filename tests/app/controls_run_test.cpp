// Keys of the player's choosing through the real binary: the stored choice is what a run plays
// by, so a changed key jumps and the old one no longer does.
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

using Json = nlohmann::json;

struct JumpRow {
    const char* name;
    /// The stored "controls", or null for none (the defaults).
    const char* stored;
    const char* key;
    bool jumps;
};

class StoredControls : public ::testing::TestWithParam<JumpRow> {};

TEST_P(StoredControls, TheStoredKeysAreTheOnesThatPlay)
{
    const JumpRow& row = GetParam();
    gloam::test::TempFolder folder;
    std::filesystem::create_directories(folder / "prefs");
    if (row.stored)
        folder.write("prefs/controls", row.stored);
    const Json plan = {{"scene", "sandbox-walk"},
                       {"steps", Json::array({{{"for", 1}}, {{"tap", row.key}}, {{"for", 0.3}}})},
                       {"settle", 0},
                       {"expect", {{"player.y", {{"min", 0.1}}}}}};
    const auto file = folder.write("jump.plan.json", plan.dump());
    const auto r = gloam::test::runBinary("--headless --solve " + file.string() + " --prefs-dir " +
                                          (folder / "prefs").string());
    EXPECT_EQ(r.status == 0, row.jumps) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Rows, StoredControls,
                         ::testing::Values(JumpRow{"SpaceByDefault", nullptr, "space", true},
                                           JumpRow{"JByDefaultDoesNothing", nullptr, "j", false},
                                           JumpRow{"JOnceChosen", R"({"jump": {"keys": ["j"]}})", "j", true},
                                           JumpRow{"SpaceNoLongerOnceJIsChosen", R"({"jump": {"keys": ["j"]}})",
                                                   "space", false},
                                           JumpRow{"AControllersButtonChosen", R"({"jump": {"buttons": ["pad-y"]}})",
                                                   "pad-y", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
