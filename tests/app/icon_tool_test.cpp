// `gloam --icon SIZE FILE`: the PNG that the package's menu entry and the web page's manifest use.
#include "support/run_binary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace gloam {
namespace {

// Puts four bytes together with the most significant first, so 00 00 00 30 in hex gives 48. The
// cast keeps a byte of 0x80 or more from being sign-extended where char is signed, which would set
// the higher bits of v. The caller must make sure that at + 3 lies inside the string.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

TEST(IconCommand, WritesAnRgbaPngOfTheSizeAsked)
{
    test::TempFolder temp;
    for (const char* extra : {"", " --maskable"}) {
        const std::string file = (temp / "icon.png").string();
        const test::RunResult r = test::runBinary("--icon 48 " + file + extra);
        ASSERT_EQ(r.status, 0) << r.out;
        std::ifstream in(file, std::ios::binary);
        const std::string png{std::istreambuf_iterator<char>(in), {}};
        // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so the fixed offsets
        // below stay inside the string.
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        // Width starts at 16, after the signature (8), the chunk's length (4) and its type (4);
        // height follows at 20.
        EXPECT_EQ(bigEndian(png, 16), 48u);
        EXPECT_EQ(bigEndian(png, 20), 48u);
        EXPECT_EQ(png[25], 6) << "colour type: RGB with alpha";
    }
}

TEST(IconCommand, AFileThatCannotBeWrittenIsAnErrorNamingIt)
{
    const test::RunResult r = test::runBinary("--icon 32 /nonexistent-folder/icon.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot write the icon to /nonexistent-folder/icon.png"), std::string::npos) << r.out;
}

} // namespace
} // namespace gloam
