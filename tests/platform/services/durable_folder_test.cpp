// A folder of files written whole: the names it keeps, and the claim that one process at a time
// holds until it ends.
#include "platform/services/durable_folder.h"

#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace gloam::test {
namespace {

TEST(DurableFolder, NamesLeaveTemporariesAndOtherFoldersAlone)
{
    struct Row {
        const char* name;
        bool valid;
    };
    for (const Row& row : {Row {"gamestate", true}, Row {"achievements.json", true}, Row {"gamestate~tablet.json", true},
             Row {"gamestate~12", false}, Row {"scores.json~tmp4194305", false}, Row {"~lock", false}, Row {"a/b", false},
             Row {"", false}, Row {".", false}, Row {"..", false}})
        EXPECT_EQ(DurableFolder::isValidName(row.name), row.valid) << row.name;
}

// The claim goes with the process that holds it, a kill included, and is refused to any other
// meanwhile, even to another opening of the folder in the same process.
TEST(DurableFolder, ClaimIsHeldByOneProcessUntilItEnds)
{
    TempFolder temp;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DurableFolder held(temp / "prefs", "child");
        std::string error;
        const char answer = held.claim(error) == DurableFolder::Claim::Held ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    DurableFolder here(temp / "prefs", "test");
    std::string error;
    EXPECT_EQ(here.claim(error), DurableFolder::Claim::InUse);
    EXPECT_NE(error.find("is in use by another process"), std::string::npos) << error;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(here.claim(error), DurableFolder::Claim::Held) << error;
    DurableFolder again(temp / "prefs", "test");
    EXPECT_EQ(again.claim(error), DurableFolder::Claim::InUse);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
} // namespace gloam::test
