/*
 * Keeps the grain intensity as one process-wide percentage and turns it to and from its stored
 * text. load only returns what it read, so a caller that wants it applied passes it to set; store
 * does both.
 */
#include "game/view/grain_setting.h"

#include "platform/core/log.h"
#include "platform/services/prefs.h"

#include <algorithm>
#include <charconv>

namespace gloam {

namespace {
int g_current = GrainSetting::kDefault;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
} // namespace

int GrainSetting::current() { return g_current; }

void GrainSetting::set(int percent) { g_current = std::clamp(percent, 0, 100); }

std::optional<int> GrainSetting::parse(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "50%", which would otherwise pass as 50.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 100)
        return std::nullopt;
    return value;
}

int GrainSetting::load(const Prefs& prefs)
{
    std::string text = prefs.get(kPrefsKey);
    if (text.empty())
        return kDefault;
    if (std::optional<int> value = parse(text))
        return *value;
    log::warning("stored preference \"" + std::string(kPrefsKey) + "\" in " + prefs.folder().string() +
                 " is not a whole number from 0 to 100 (\"" + text.substr(0, 40) + "\"); using " +
                 std::to_string(kDefault));
    return kDefault;
}

bool GrainSetting::store(Prefs& prefs, int percent)
{
    set(percent);
    // Writes the clamped value, so 150 is stored as "100"; the new intensity stays in effect even
    // when the write fails.
    return prefs.set(kPrefsKey, std::to_string(current()));
}

} // namespace gloam
