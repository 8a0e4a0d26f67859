// After a clear: the count, the save, the story answers and the scene that follows.
#include "game/progress/progress_keeper.h"
#include "game/stage/stage_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

#include <gtest/gtest.h>

namespace gloam::test {
namespace {

/// Every scene of the list builds empty.
class EmptyScenes : public SceneSource {
public:
    // Reports success with nothing placed, so a loaded scene starts without objects and clear adds
    // the stage object itself.
    bool build(Scene&) override { return true; }
};

class CountingKeeper : public MultiPlayMenuManager {
public:
    // Counts in place of the base's saving, which this override does not call.
    void SaveProgress() override { ++saves; }
    int saves = 0;
};

std::vector<std::string> gameSceneList()
{
    // With the title at place 0, a stage's place is also its running number: 1-6 is 6, 2-6 is 12
    // and 4-6 is 24, the counts the table expects after their first clears.
    std::vector<std::string> names{"Main"};
    for (int chapter = 1; chapter <= 4; ++chapter)
        for (int stage = 1; stage <= 6; ++stage)
            names.push_back(std::to_string(chapter) + "-" + std::to_string(stage));
    names.insert(names.end(), {"credits", "movie_2-1", "movie_3-1 Choise", "movie_ending Choise"});
    return names;
}

class NextStage : public ::testing::Test {
protected:
    NextStage()
    {
        engine.setBuildList(gameSceneList());
        engine.setSceneSource(&source);
        engine.setHeadless(true);
    }
    // The pointer is static but the keeper is a member, so it must not outlive the fixture.
    ~NextStage() override { MultiPlayMenuManager::Instance = nullptr; }

    /// Clears the named stage (with the keeper, or without one) and returns the scene loaded next.
    std::string clear(const std::string& stage, bool withKeeper = true)
    {
        MultiPlayMenuManager::Instance = withKeeper ? &keeper : nullptr;
        EXPECT_TRUE(engine.loadSceneNow(stage));
        CGame& game = engine.activeScene().createObject("Stage").addComponent<CGame>();
        game.requestNextStage();
        // One frame lets the requested load happen. The name is then read from the active scene
        // anew, which is still the old stage if nothing was loaded.
        engine.frame(0.02);
        return engine.activeScene().name();
    }

    Engine engine;
    EmptyScenes source;
    CountingKeeper keeper;
};

struct NextCase {
    const char* name;
    const char* stage;
    int countBefore;
    std::array<int, 4> answersBefore;
    const char* loaded;
    int countAfter;
    /// Which answers must be set (0..2) afterwards; the others keep their value.
    std::array<bool, 4> answered;
};

void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

// NextStage is already a Test, so just the parameter interface is added; TestWithParam would bring
// in a second Test base.
class NextStageTable : public NextStage, public ::testing::WithParamInterface<NextCase> { };

TEST_P(NextStageTable, RecordsSavesAndLoads)
{
    const NextCase& c = GetParam();
    CSaveGame::SaveData& d = keeper.mProgress.data;
    d.iClearStageCount = c.countBefore;
    d.iStoryChapter1Number = c.answersBefore[0];
    d.iStoryChapter2Number = c.answersBefore[1];
    d.iStoryChapter3Number = c.answersBefore[2];
    d.iStoryChapter4Number = c.answersBefore[3];
    EXPECT_EQ(clear(c.stage), c.loaded);
    EXPECT_EQ(d.iClearStageCount, c.countAfter);
    // One save is expected even where the count stays as it was, as when 1-1 is cleared again at
    // 10.
    EXPECT_EQ(keeper.saves, 1);
    const std::array<int, 4> after{d.iStoryChapter1Number, d.iStoryChapter2Number, d.iStoryChapter3Number,
        d.iStoryChapter4Number};
    for (std::size_t i = 0; i < 4; ++i) {
        if (c.answered[i]) {
            EXPECT_GE(after[i], 0) << "chapter " << i + 1;
            EXPECT_LE(after[i], 2) << "chapter " << i + 1;
        } else {
            EXPECT_EQ(after[i], c.answersBefore[i]) << "chapter " << i + 1;
        }
    }
}

// A chapter's end can hang on the next chapter's answer: after 1-6, chapter 2 at -1 leads to
// movie_2-1, while 1 leads straight to 2-1. For 4-6, chapter 4 unset expects the ending choice,
// and 0 the credits. Empty braces in the last field mean that no answer may change.
INSTANTIATE_TEST_SUITE_P(Cases, NextStageTable,
    ::testing::Values(
        NextCase {"FirstClearOfTheFirstStage", "1-1", 0, {-1, -1, -1, -1}, "1-2", 1, {}},
        NextCase {"ClearingAgainNeverLowersTheCount", "1-1", 10, {-1, -1, -1, -1}, "1-2", 10, {}},
        NextCase {"ChapterOneEndLeadsToItsStory", "1-6", 5, {-1, -1, -1, -1}, "movie_2-1", 6, {true, false, false, false}},
        NextCase {"ChapterOneEndWithTheNextAnswerGoesOn", "1-6", 5, {-1, 1, -1, -1}, "2-1", 6, {true, true, false, false}},
        NextCase {"ChapterTwoEndLeadsToItsStory", "2-6", 11, {-1, -1, -1, -1}, "movie_3-1 Choise", 12,
            {true, true, false, false}},
        NextCase {"ChapterTwoEndWithChapterThreeAnsweredGoesOn", "2-6", 11, {0, 0, 2, -1}, "3-1", 12,
            {true, true, true, false}},
        NextCase {"ChapterThreeEndAlwaysGoesOn", "3-6", 17, {-1, -1, -1, -1}, "4-1", 18, {}},
        NextCase {"LastStageLeadsToTheEndingChoice", "4-6", 23, {-1, 2, -1, -1}, "movie_ending Choise", 24,
            {true, true, true, false}},
        NextCase {"LastStageAfterTheFinalChoiceRollsTheCredits", "4-6", 24, {0, 1, 2, 0}, "credits", 24,
            {true, true, true, true}},
        NextCase {"TheTitleLeadsToTheFirstStage", "Main", 0, {-1, -1, -1, -1}, "1-1", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextStage, TheSeedDecidesTheDrawnAnswers)
{
    std::vector<std::array<int, 3>> draws;
    for (std::uint64_t seed : {7u, 7u, 8u, 9u, 10u}) {
        engine.random().setSeed(seed);
        CSaveGame::SaveData& d = keeper.mProgress.data;
        // Unset again each round, so the values compared come from this seed and are not left over
        // from the one before.
        d.iStoryChapter1Number = d.iStoryChapter2Number = d.iStoryChapter3Number = d.iStoryChapter4Number = -1;
        clear("4-6");
        draws.push_back({d.iStoryChapter1Number, d.iStoryChapter2Number, d.iStoryChapter3Number});
    }
    EXPECT_EQ(draws[0], draws[1]);
    // Four seeds drawing three answers each: all alike would mean nothing is drawn.
    bool differ = false;
    for (const auto& d : draws)
        differ = differ || d != draws[0];
    EXPECT_TRUE(differ);
}

TEST_F(NextStage, WithoutAKeeperTheStageStillLeadsOn)
{
    // The null Instance must stop neither the request nor the load; the fixture's own keeper is
    // out of reach and stays at no saves.
    EXPECT_EQ(clear("2-3", false), "2-4");
    EXPECT_EQ(keeper.saves, 0);
}

TEST_F(NextStage, AMissingSceneIsLoggedAndTheStageStays)
{
    // The stage itself can still be loaded, but both scenes that could follow it, movie_2-1 and
    // 2-1, are gone from the list.
    engine.setBuildList({"1-6"});
    EXPECT_EQ(clear("1-6"), "1-6");
}

} // namespace
} // namespace gloam::test
