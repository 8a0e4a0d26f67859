// The local game services' files on arbitrary text: the first byte picks the file (achievements,
// scores, a saved game's version), the rest is its text. Whatever reads must be written back and
// read again to the same content; nothing may crash on the way.
#include "platform/services/cloud_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace gloam::cloud_files;

bool sameScores(const Scores& a, const Scores& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].leaderboard != b[i].leaderboard || a[i].score != b[i].score || a[i].tag != b[i].tag)
            return false;
    return true;
}

template <class Content, class Same>
void roundTrip(const std::string& text, Same same)
{
    Content content;
    std::string error;
    if (!parse(text, "fuzz.json", content, error))
        return;
    Content again;
    if (!parse(toText(content), "fuzz.json", again, error) || !same(content, again))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        // Ids with broken UTF-8 cannot be in JSON text, so they come back as they went.
        roundTrip<Achievements>(text, [](const Achievements& a, const Achievements& b) { return a == b; });
        break;
    case 1:
        roundTrip<Scores>(text, sameScores);
        break;
    default:
        roundTrip<SavedGameVersion>(text, [](const SavedGameVersion& a, const SavedGameVersion& b) {
            return a.playedMs == b.playedMs && a.description == b.description && a.data == b.data;
        });
        break;
    }
    return 0;
}
