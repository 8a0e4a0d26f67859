// The grain intensity in the stored preferences: read, refused with a warning, stored.
#include "game/view/grain_setting.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace gloam::test {
namespace {

// Every test gets a temporary folder of its own, so nothing stored by one is read by another.
struct GrainSettingTest : ::testing::Test {
    // store() also changes the current value, which outlives the test, so full grain is put back
    // here.
    ~GrainSettingTest() override { GrainSetting::set(100); }
    TempFolder folder;
};

TEST_F(GrainSettingTest, StoredTextIsAWholePercent)
{
    // An empty optional means the text is refused. Whitespace around a number is accepted, but 101
    // and -1 are refused, not clamped.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"0", 0}, {"100", 100}, {"35", 35}, {" 40\n", 40}, {"101", {}}, {"-1", {}}, {"4.5", {}},
                 {"40%", {}}, {"", {}}, {"  ", {}}, {"grain", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(GrainSetting::parse(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(GrainSettingTest, NothingStoredMeansFullGrain)
{
    // Nothing creates this subfolder, so load() has to cope with a missing place as well as a
    // missing entry.
    Prefs prefs(folder.path() / "none-yet");
    EXPECT_EQ(GrainSetting::load(prefs), 100);
}

TEST_F(GrainSettingTest, StoredBesideTheSaveRecordAndReadBack)
{
    Prefs prefs(folder.path());
    ASSERT_TRUE(prefs.set("gamestate", "record"));
    EXPECT_TRUE(GrainSetting::store(prefs, 35));
    EXPECT_EQ(GrainSetting::current(), 35);
    // A second Prefs on the same folder shows that the value was written out, not just remembered
    // by the first object.
    EXPECT_EQ(GrainSetting::load(Prefs(folder.path())), 35);
    EXPECT_EQ(prefs.get("gamestate"), "record");

    GrainSetting::store(prefs, 250); // kept within 0..100
    EXPECT_EQ(GrainSetting::load(prefs), 100);
    // Unlike parse(), which refuses -1, store() clamps: -5 is written as 0.
    GrainSetting::store(prefs, -5);
    EXPECT_EQ(GrainSetting::load(prefs), 0);
}

TEST_F(GrainSettingTest, AnUnreadableEntryGivesFullGrainAndIsKept)
{
    Prefs prefs(folder.path());
    ASSERT_TRUE(prefs.set(GrainSetting::kPrefsKey, "loud"));
    log::Capture capture;
    EXPECT_EQ(GrainSetting::load(prefs), 100);
    EXPECT_TRUE(capture.contains("grainIntensity"));
    EXPECT_TRUE(capture.contains("loud"));
    // Falling back to 100 must not overwrite the entry.
    EXPECT_EQ(prefs.get(GrainSetting::kPrefsKey), "loud");
}

} // namespace
} // namespace gloam::test
