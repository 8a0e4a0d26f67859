/*
 * Tests a store of text values that keeps one file per key in a folder: bytes come back as
 * written, unusable keys throw, and a failed or killed write leaves whole values. The shared
 * fixture gives each test an empty store in a temporary folder, which the store creates only at
 * the first write. Write failures are staged by parameters, each handing back a function that must
 * undo it before the checks; the killed writers run in forked children.
 */
#include "platform/services/prefs.h"

#include "platform/core/log.h"
#include "platform/services/full_disk.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/wait.h>
#include <thread>

namespace gloam {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    Prefs prefs {temp / "prefs"};

    // Sorted because a directory is listed in no set order. The iterator throws when the folder
    // does not exist, so call this only after a set has made it.
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(prefs.folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PrefsTest, KeepsValuesByteForByteAndReadsMissingKeysAsEmpty)
{
    EXPECT_EQ(prefs.get("gamestate"), "");
    // The length is given because the text holds a zero byte: 9 + 10 + 1 + 4 = 24. Without it the
    // string would end after 19.
    const std::string binary("line one\nline two\r\n\0tail", 24);
    ASSERT_TRUE(prefs.set("gamestate", "first"));
    ASSERT_TRUE(prefs.set("gamestate", binary));
    ASSERT_TRUE(prefs.set("gamestate.unreadable", "other"));
    EXPECT_EQ(prefs.get("gamestate"), binary);
    EXPECT_EQ(prefs.get("gamestate.unreadable"), "other");
    // A second store on the same folder has to read the file, not anything the first may remember.
    EXPECT_EQ(Prefs(prefs.folder()).get("gamestate"), binary);
    // One file per key, named after it, and no temporary file left behind.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string> {"gamestate", "gamestate.unreadable"}));
}

TEST_F(PrefsTest, RefusesKeysThatCannotNameAFileOfTheirOwn)
{
    for (const char* bad : {"", ".", "..", "../gamestate", "a/b", "game state", "gamestate~1", "key\n", "ключ"}) {
        EXPECT_FALSE(Prefs::isValidKey(bad)) << bad;
        EXPECT_THROW(prefs.set(bad, "x"), PrefsKeyError) << bad;
        EXPECT_THROW(prefs.get(bad), PrefsKeyError) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(prefs.folder()));
    for (const char* good : {"gamestate", "gamestate.unreadable", "A-b_c.9", ".hidden", "..."})
        EXPECT_TRUE(Prefs::isValidKey(good)) << good;
}

struct WriteFailure {
    const char* name;
    /// Breaks the store for the next write; returns what undoes it.
    std::function<std::function<void()>(const std::filesystem::path& folder)> arrange;
};

void PrintTo(const WriteFailure& failure, std::ostream* os) { *os << failure.name; }

class PrefsWriteFailure : public PrefsTest, public ::testing::WithParamInterface<WriteFailure> { };

// Each way fails for root too, so the test holds when run as root.
TEST_P(PrefsWriteFailure, ReportsFalseAndLeavesThePreviousValue)
{
    ASSERT_TRUE(prefs.set("gamestate", "old value"));
    ASSERT_TRUE(prefs.set("other", "old value"));
    const std::function<void()> undo = GetParam().arrange(prefs.folder());
    log::Capture capture;
    const bool stored = prefs.set("gamestate", "a new value that is much longer than the old one");
    // Undone before the checks, as the size limit holds for the whole process and would cut short
    // a report written to a file.
    undo();
    EXPECT_FALSE(stored);
    EXPECT_TRUE(capture.contains("Preferences: ")) << capture.joined();
    // In the folder case the old value is already gone, and a key whose file is a folder reads as
    // empty.
    const std::string expected = std::filesystem::is_directory(prefs.folder() / "gamestate") ? "" : "old value";
    EXPECT_EQ(prefs.get("gamestate"), expected);
    EXPECT_EQ(prefs.get("other"), "old value");
    for (const std::string& name : filesInFolder())
        EXPECT_EQ(name.find('~'), std::string::npos) << "temporary file left: " << name;
}

INSTANTIATE_TEST_SUITE_P(Ways, PrefsWriteFailure,
    ::testing::Values(
        WriteFailure {"FileSizeLimit",
            [](const std::filesystem::path&) -> std::function<void()> {
                // The write stops after a few bytes, leaving a torn temporary file.
                auto full = std::make_shared<test::FullDisk>();
                // std::function needs something it can copy and FullDisk cannot be copied, so the
                // lambda shares it; that also keeps the limit in force after arrange returns.
                return [full] { full->free(); };
            }},
        WriteFailure {"KeyFileIsAFolder",
            [](const std::filesystem::path& folder) -> std::function<void()> {
                // The file must go first, since a folder cannot be made where a file has the name.
                std::filesystem::remove(folder / "gamestate");
                std::filesystem::create_directories(folder / "gamestate" / "inside");
                return [] {};
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, WriteFailsWhenTheFolderCannotBeMade)
{
    temp.write("file", "not a folder");
    // The path runs through a plain file, so no folder can be made there, not even by root.
    Prefs blocked(temp / "file" / "prefs");
    log::Capture capture;
    EXPECT_FALSE(blocked.set("gamestate", "x"));
    EXPECT_EQ(blocked.get("gamestate"), "");
}

// A process killed in the middle of writes leaves one whole value or the other, never a mix.
TEST_F(PrefsTest, KilledWriterLeavesAWholeValue)
{
    const std::string a(200000, 'a');
    const std::string b(200000, 'b');
    ASSERT_TRUE(prefs.set("gamestate", a));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                prefs.set("gamestate", i % 2 ? a : b);
        }
        // The kill comes from 500 to 8200 microseconds after the fork, so the rounds hit different
        // moments of the writing.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 700 * round));
        kill(child, SIGKILL);
        // The kill takes effect in its own time; only after the wait is the writer surely gone.
        waitpid(child, nullptr, 0);
        const std::string value = prefs.get("gamestate");
        ASSERT_TRUE(value == a || value == b) << "round " << round << ": torn value of " << value.size() << " bytes";
    }
}

TEST(PrefsDefaultFolder, IsTheGamesFolderInThePerUserDataFolder)
{
    test::TempFolder temp;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, since setenv may invalidate the pointer from getenv.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
    const std::filesystem::path folder = Prefs::defaultFolder();
    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder.lexically_normal(), (temp.path() / "gloam" / "gloam" / "").lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace
} // namespace gloam
