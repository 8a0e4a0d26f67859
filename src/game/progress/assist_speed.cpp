/*
 * Keeps one speed percentage for the whole process and restricts it to a fixed list of choices.
 * Stepping moves along that list by index, while loading and storing pass through the preferences
 * as text. Loading only returns the value; the caller has to pass it to set before current reports
 * it.
 */
#include "game/progress/assist_speed.h"

#include "platform/core/log.h"
#include "platform/services/prefs.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace gloam {

namespace {
int g_current = AssistSpeed::kDefault;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Gives kChoices.size() for an unlisted percent; isChoice and both steps rely on that.
std::size_t indexOf(int percent)
{
    const auto& c = AssistSpeed::kChoices;
    return static_cast<std::size_t>(std::find(c.begin(), c.end(), percent) - c.begin());
}
} // namespace

int AssistSpeed::current() { return g_current; }

bool AssistSpeed::isChoice(int percent) { return indexOf(percent) < kChoices.size(); }

void AssistSpeed::set(int percent)
{
    if (isChoice(percent))
        g_current = percent;
}

// Stops at the last choice, and an unlisted percent lands there too; faster does the same at the
// first.
int AssistSpeed::slower(int percent)
{
    const std::size_t i = indexOf(percent);
    return i + 1 < kChoices.size() ? kChoices[i + 1] : kChoices.back();
}

int AssistSpeed::faster(int percent)
{
    const std::size_t i = indexOf(percent);
    return i < kChoices.size() && i > 0 ? kChoices[i - 1] : kChoices.front();
}

// The whole trimmed text must be a listed number: " 90\n" gives 90, but "80%" stops before the end
// and gives nullopt.
std::optional<int> AssistSpeed::parse(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !isChoice(value))
        return std::nullopt;
    return value;
}

int AssistSpeed::load(const Prefs& prefs)
{
    const std::string text = prefs.get(kPrefsKey);
    // An empty preference means the default, without a warning.
    if (text.empty())
        return kDefault;
    if (std::optional<int> value = parse(text))
        return *value;
    log::warning("stored preference \"" + std::string(kPrefsKey) + "\" in " + prefs.folder().string() +
                 " is not one of 100, 90, 80, 70 or 60 (\"" + text.substr(0, 40) + "\"); using " +
                 std::to_string(kDefault));
    return kDefault;
}

bool AssistSpeed::store(Prefs& prefs, int percent)
{
    set(percent);
    // Writes current(), not percent: an unlisted percent leaves the earlier choice, which is then
    // stored again.
    return prefs.set(kPrefsKey, std::to_string(current()));
}

} // namespace gloam
