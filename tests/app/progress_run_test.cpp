// A whole stage played through the real binary with the progress keeper: the clear is counted and
// saved, and with an interstitial ready the next scene waits until the advert card is closed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/durable_folder.h"
#include "platform/services/temp_folder.h"
#include "support/run_binary.h"

#include <algorithm>
#include <fstream>

namespace gloam::test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::string run(const std::string& args) { return runBinary(args, Errors::Dropped).out; }

class StageRunWithKeeper : public ::testing::Test {
protected:
    StageRunWithKeeper()
    {
        const Json list = Json::parse(std::ifstream(fs::path(GLOAM_SOURCE_ASSETS) / "scenes/build.json"))["scenes"];
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i] == "sandbox-stage") {
                index = static_cast<int>(i);
                next = list[i + 1].get<std::string>();
            }
        solution = Json::parse(std::ifstream(fs::path(GLOAM_E2E_DIR) / "solutions/sandbox-stage.replay.json"));
        lastFrame = solution["events"].back()["frame"].get<long>();
    }
    /// The solution, with Return tapped every second after it when `close` (the card's button).
    Json summaryOf(bool close, const std::string& options, std::string* errors = nullptr)
    {
        Json replay = {{"fps", solution["fps"]}, {"events", solution["events"]}};
        if (close)
            for (long f = lastFrame + 50; f < lastFrame + 600; f += 50)
                replay["events"].push_back({{"frame", f}, {"key", "return"}});
        const fs::path file = temp / "replay.json";
        std::ofstream(file) << replay.dump();
        const std::string args = "--headless --scene sandbox-stage --keeper --prefs-dir " + (temp / "prefs").string()
            + " --replay " + file.string() + " --frames " + std::to_string(lastFrame + 700) + " " + options;
        if (errors) {
            // The summary is the last line; what was logged comes before it.
            const std::string all = runBinary(args, Errors::Kept).out;
            const std::size_t last = all.rfind("\n{");
            *errors = all.substr(0, last == std::string::npos ? 0 : last);
            return Json::parse(all.substr(last == std::string::npos ? 0 : last + 1));
        }
        const std::string out = run(args);
        return Json::parse(out.substr(out.find('{')));
    }

    TempFolder temp;
    int index = -1;
    std::string next;
    Json solution;
    long lastFrame = 0;
};

TEST_F(StageRunWithKeeper, ClearIsCountedSavedAndLeadsOnThroughTheAdvert)
{
    ASSERT_GE(index, 0) << "sandbox-stage must have a scene after it in the build list";
    const std::string advert = "--sdk 26 --interstitial ready --after-first-advert";
    const Json waiting = summaryOf(false, advert);
    EXPECT_EQ(waiting["last_scene"], "sandbox-stage") << waiting.dump();
    const Json closed = summaryOf(true, advert);
    EXPECT_EQ(closed["last_scene"], next) << closed.dump();
    // The count is the build index of the cleared scene, up to all 24 stages cleared: the
    // sandboxes stand after the stages and the credits.
    const int counted = std::min(index, 24);
    EXPECT_EQ(closed["progress"]["clear_count"], counted) << closed.dump();
    const std::string shown = run("--save-show --prefs-dir " + (temp / "prefs").string());
    EXPECT_EQ(Json::parse(shown)["iClearStageCount"], counted) << shown;
    EXPECT_TRUE(fs::exists(temp / "prefs/cloud/player/saves/gamestate.json"));
}

// While another copy of the game holds the preferences folder, a clear is played but not saved,
// and the copy says why; once the folder is free, the next run saves its clear.
TEST_F(StageRunWithKeeper, ASecondCopyOnOneFolderPlaysWithoutSavingAndSaysSo)
{
    std::string logged;
    {
        DurableFolder first(temp / "prefs", "test");
        std::string error;
        ASSERT_EQ(first.claim(error), DurableFolder::Claim::Held) << error;
        const Json played = summaryOf(false, "", &logged);
        EXPECT_EQ(played["last_scene"], next) << played.dump();
    }
    EXPECT_NE(logged.find("this copy of the game plays without saving"), std::string::npos) << logged;
    EXPECT_NE(logged.find("not saved: the save is in use by another copy of the game"), std::string::npos) << logged;
    EXPECT_FALSE(fs::exists(temp / "prefs/gamestate"));
    EXPECT_FALSE(fs::exists(temp / "prefs/cloud/player/saves/gamestate.json"));
    summaryOf(false, "");
    const std::string shown = run("--save-show --prefs-dir " + (temp / "prefs").string());
    EXPECT_EQ(Json::parse(shown)["iClearStageCount"], std::min(index, 24)) << shown;
}

} // namespace
} // namespace gloam::test
