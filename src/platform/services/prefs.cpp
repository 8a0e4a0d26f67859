/*
 * Checks each key before it can name a file, then leaves the storage to a DurableFolder. The calls
 * that change files turn its error text into a logged warning and a false result. Reads log
 * nothing: read() hands the error back inside the value, and get() drops it.
 */
#include "platform/services/prefs.h"

#include "platform/core/log.h"

namespace gloam {
namespace {

// Plain ASCII ranges, so the answer does not depend on the locale and bytes of accented letters
// are refused.
bool isKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
        || c == '-';
}

} // namespace

Prefs::Prefs(std::filesystem::path folder) : files_(std::move(folder), "Preferences") { }

bool Prefs::isValidKey(std::string_view key)
{
    // "." and ".." pass the character test below but name directories, so they are refused here.
    if (key.empty() || key == "." || key == "..")
        return false;
    for (char c : key)
        if (!isKeyChar(c))
            return false;
    return true;
}

void Prefs::checkKey(std::string_view key) const
{
    // '~' cannot appear in a key, so no key's file is ever taken for a temporary one.
    if (!isValidKey(key))
        throw PrefsKeyError("bad preferences key \"" + std::string(key)
            + "\": use letters, digits, '.', '_' and '-' (not \".\" or \"..\")");
}

std::string Prefs::get(std::string_view key) const
{
    PrefsValue v = read(key);
    return v.state == PrefsValue::State::Present ? std::move(v.value) : std::string();
}

PrefsValue Prefs::read(std::string_view key) const
{
    checkKey(key);
    PrefsValue value = files_.read(key);
    // The prefix is 11 characters long, so "the folder X" becomes "the preferences folder X";
    // change the text and the count together.
    if (value.error.starts_with("the folder "))
        value.error = "the preferences folder " + value.error.substr(11);
    return value;
}

bool Prefs::moveAside(std::string_view key, std::string_view to)
{
    checkKey(key);
    checkKey(to);
    std::string error;
    if (files_.moveAside(key, to, error))
        return true;
    log::warning("Preferences: " + error);
    return false;
}

bool Prefs::keepAside(std::string_view key, std::string_view asideKey)
{
    checkKey(key);
    checkKey(asideKey);
    std::string keptAs, error;
    if (files_.keepAside(key, asideKey, "", keptAs, error)) {
        // Success with an empty name means there is no new copy to report.
        if (!keptAs.empty())
            log::info("Preferences: kept " + std::string(key) + ", which cannot be read, as " + keptAs);
        return true;
    }
    log::warning("Preferences: " + error);
    return false;
}

bool Prefs::set(std::string_view key, std::string_view value)
{
    checkKey(key);
    std::string error;
    if (!files_.write(key, value, error)) {
        log::warning("Preferences: " + error);
        return false;
    }
    prefs_detail::stored(folder());
    return true;
}

} // namespace gloam
