// The assist speed in the stored preferences: its five choices, the steps between them, read,
// refused with a warning, stored.
#include "game/progress/assist_speed.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

namespace gloam::test {
namespace {

struct AssistSpeedTest : ::testing::Test {
    // The current speed is shared by the tests in this process, so it goes back to 100 here, or
    // the next test would start at the last one's speed.
    ~AssistSpeedTest() override { AssistSpeed::set(100); }
    TempFolder folder;
};

TEST_F(AssistSpeedTest, StoredTextIsOneOfTheFiveSpeeds)
{
    // An empty optional means refused. Whitespace around the number is accepted, so " 60\n" gives
    // 60, but "80%" is refused whole, as are 85 between two choices and 50 and 110 past the ends.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"100", 100}, {"90", 90}, {"80", 80}, {"70", 70}, {" 60\n", 60}, {"50", {}}, {"85", {}},
                 {"110", {}}, {"0", {}}, {"80%", {}}, {"", {}}, {"slow", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(AssistSpeed::parse(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(AssistSpeedTest, StepsGoOneChoiceAtATimeAndStopAtTheEnds)
{
    const struct {
        int from, slower, faster;
    } cases[] = {{100, 90, 100}, {90, 80, 100}, {80, 70, 90}, {70, 60, 80}, {60, 60, 70}};
    for (const auto& c : cases) {
        EXPECT_EQ(AssistSpeed::slower(c.from), c.slower) << c.from;
        EXPECT_EQ(AssistSpeed::faster(c.from), c.faster) << c.from;
    }
    // Starting from 80 rather than 100 shows that a refused 75 keeps the current speed instead of
    // falling back to full speed.
    AssistSpeed::set(80);
    AssistSpeed::set(75); // not a choice: nothing changes
    EXPECT_EQ(AssistSpeed::current(), 80);
    EXPECT_FLOAT_EQ(AssistSpeed::factor(), 0.8f);
}

TEST_F(AssistSpeedTest, StoredBesideTheSaveRecordAndReadBack)
{
    Prefs prefs(folder.path());
    EXPECT_EQ(AssistSpeed::load(prefs), 100) << "nothing stored: full speed";
    ASSERT_TRUE(prefs.set("gamestate", "record"));
    EXPECT_TRUE(AssistSpeed::store(prefs, 70));
    EXPECT_EQ(AssistSpeed::current(), 70);
    // A second Prefs on the same folder has to find the 70 there, not in the first object.
    EXPECT_EQ(AssistSpeed::load(Prefs(folder.path())), 70);
    EXPECT_EQ(prefs.get("gamestate"), "record");
}

TEST_F(AssistSpeedTest, AnUnreadableEntryGivesFullSpeedAndIsKept)
{
    Prefs prefs(folder.path());
    ASSERT_TRUE(prefs.set(AssistSpeed::kPrefsKey, "55"));
    // The capture must exist before load, or the warning would be missed.
    log::Capture capture;
    EXPECT_EQ(AssistSpeed::load(prefs), 100);
    EXPECT_TRUE(capture.contains("assistSpeed"));
    EXPECT_TRUE(capture.contains("\"55\""));
    EXPECT_EQ(prefs.get(AssistSpeed::kPrefsKey), "55");
}

} // namespace
} // namespace gloam::test
