// The save decoder on arbitrary stored text. The first byte picks the road in: 0 feeds the rest
// as stored text as it is; otherwise the rest is encrypted first, so that the JSON reading of the
// record is reached too. Whatever decodes must encode and decode back to the same record.
#include "game/helpers.h"
#include "game/progress/save_game.h"
#include "platform/core/log.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

void setUpStore()
{
    gloam::CSaveGame::key = "fuzzfuzzfuzz012345";
    gloam::Etc::saltBytes = {1, 2, 3, 4, 5, 6, 7, 8};
    // Records with keys missing or values out of range are logged; that is not what is fuzzed.
    gloam::log::setSink([](gloam::log::Level, std::string_view) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (setUpStore(), true);
    (void)ready;
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = data[0] == 0 ? rest : gloam::Etc::EncryptText(rest, gloam::CSaveGame::key);
    std::optional<gloam::CSaveGame> loaded;
    try {
        loaded = gloam::CSaveGame::FromString(text);
    } catch (const std::exception&) {
        return 0;
    }
    // Outside the try: a record that cannot be read back is a crash to report.
    if (gloam::CSaveGame::FromString(loaded->ToString()).data != loaded->data)
        std::abort();
    return 0;
}
