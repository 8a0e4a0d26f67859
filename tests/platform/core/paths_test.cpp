/*
 * Checks the order in which an assets folder is chosen: the environment value, the folder next to
 * the executable's folder, the one inside it, then the source tree. The lookup takes its inputs as
 * arguments, so the tests build candidates in a temporary install tree; the last test asks the
 * real assetsDir() instead.
 */
#include "platform/core/paths.h"

#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

class AssetsDirLookup : public ::testing::Test {
protected:
    test::TempFolder temp;
    // Built from temp, so it must be declared after it.
    const std::filesystem::path exeFolder = temp / "install" / "bin";
    const std::string source = "/source/assets";

    void SetUp() override { std::filesystem::create_directories(exeFolder); }
};

TEST_F(AssetsDirLookup, EnvironmentComesFirst)
{
    std::filesystem::create_directories(temp / "install" / "assets");
    EXPECT_EQ(detail::findAssetsDir("/from/env", exeFolder, source), "/from/env");
    // An empty environment value counts as unset, and the search moves on.
    EXPECT_EQ(detail::findAssetsDir("", exeFolder, source), (temp / "install" / "assets").string());
}

TEST_F(AssetsDirLookup, ParentOfTheExecutablesFolderBeforeTheFolderItself)
{
    std::filesystem::create_directories(exeFolder / "assets");
    EXPECT_EQ(detail::findAssetsDir(std::nullopt, exeFolder, source), (exeFolder / "assets").string());
    // The inner folder is still there, so the changed answer shows which one has precedence.
    std::filesystem::create_directories(temp / "install" / "assets");
    EXPECT_EQ(detail::findAssetsDir(std::nullopt, exeFolder, source), (temp / "install" / "assets").string());
}

TEST_F(AssetsDirLookup, SourceTreeWhenNothingLiesBesideTheExecutable)
{
    temp.write("install/assets", "a file, not a folder");
    EXPECT_EQ(detail::findAssetsDir(std::nullopt, exeFolder, source), source);
    EXPECT_EQ(detail::findAssetsDir(std::nullopt, {}, source), source);
}

TEST(AssetsDir, FindsTheShippedSettings)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(assetsDir()) / "settings.json"))
        << assetsDir();
}

} // namespace
} // namespace gloam
