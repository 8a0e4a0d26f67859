#include "game/progress/save_game.h"

#include "platform/core/log.h"
#include "platform/data/json_text.h"
#include "platform/services/prefs.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <vector>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

// The record's fields in declaration order, which is also the order of the JSON keys.
template <class Data, class Visit>
void forEachField(Data& d, Visit&& visit)
{
    // A field added to SaveData must be listed here too, or it is neither written nor read back.
    // The strings are the stored keys: renaming one makes existing records lose that value.
    visit("playerID", d.playerID);
    visit("bEnableSound", d.bEnableSound);
    visit("iClearStageCount", d.iClearStageCount);
    visit("iDeathCount", d.iDeathCount);
    visit("iVolume", d.iVolume);
    visit("iStoryChapter1Number", d.iStoryChapter1Number);
    visit("iStoryChapter2Number", d.iStoryChapter2Number);
    visit("iStoryChapter3Number", d.iStoryChapter3Number);
    visit("iStoryChapter4Number", d.iStoryChapter4Number);
    visit("bEnding1", d.bEnding1);
    visit("bEnding2", d.bEnding2);
    visit("bEnding3", d.bEnding3);
    visit("TotalMilliseconds", d.TotalMilliseconds);
}

// After the fields of the table, and only while one is above 0: see SaveData::iHintCount.
constexpr std::string_view kHintKey = "iHintCount";

bool isField(std::string_view name)
{
    bool found = name == kHintKey;
    const CSaveGame::SaveData probe;
    forEachField(probe, [&](std::string_view field, const auto&) { found = found || field == name; });
    return found;
}

[[noreturn]] void wrongType(std::string_view name, std::string_view expected)
{
    throw SaveFormatError("key \"" + std::string(name) + "\": expected " + std::string(expected));
}

// The JSON reader would turn numbers and bools into one another; a record refuses that.
void readValue(const Json& value, std::string_view name, std::string& out)
{
    if (!value.is_string())
        wrongType(name, "a string");
    out = value.get<std::string>();
}

void readValue(const Json& value, std::string_view name, bool& out)
{
    if (!value.is_boolean())
        wrongType(name, "true or false");
    out = value.get<bool>();
}

bool fitsInt32(const Json& value)
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // The unsigned test comes first because is_number_integer() is also true for unsigned values.
    // Read as signed, 18446744073709551615 would turn into -1 and pass the range test below.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
    if (value.is_number_integer())
        return value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
    // Numbers with a fraction part end here, so even 3.0 is refused for an integer field.
    return false;
}

void readValue(const Json& value, std::string_view name, std::int32_t& out)
{
    if (!fitsInt32(value))
        wrongType(name, "a 32-bit integer");
    out = static_cast<std::int32_t>(value.get<std::int64_t>());
}

void readValue(const Json& value, std::string_view name, double& out)
{
    // Whole numbers pass as well, so a playing time written as 0 is accepted.
    if (!value.is_number())
        wrongType(name, "a number");
    out = value.get<double>();
}

// The values a record's numbers may take; strings and bools take any of theirs.
template <class T>
bool clampToRange(std::string_view, T&, std::string&)
{
    // For int32 and double the non-template overloads below are the better match, so only the
    // other field types land here.
    return true;
}

template <class Number>
bool inRange(std::string_view name, Number& value, std::string& note, Number low, Number high)
{
    if (value >= low && value <= high)
        return true;
    Number clamped = std::clamp(value, low, high);
    // The note is built before value is overwritten, since it quotes both. An iVolume of 150
    // gives: key "iVolume": 150 lies outside 0..100; read as 100. saveDataFromJson cuts the text
    // at the semicolon, so the range part must not contain one.
    note = "key \"" + std::string(name) + "\": " + Json(value).dump() + " lies outside " + Json(low).dump() + ".." +
           Json(high).dump() + "; read as " + Json(clamped).dump();
    value = clamped;
    return false;
}

// Chooses the range by field name. An integer field without a test of its own falls through to the
// story range, where a 5 would be read as 2, so a new one needs its test here.
bool clampToRange(std::string_view name, std::int32_t& value, std::string& note)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    if (name == "iClearStageCount")
        return inRange<std::int32_t>(name, value, note, 0, 24);
    if (name == "iDeathCount")
        return inRange<std::int32_t>(name, value, note, 0, most);
    if (name == "iVolume")
        return inRange<std::int32_t>(name, value, note, 0, 100);
    return inRange<std::int32_t>(name, value, note, -1, 2); // the story answers
}

bool clampToRange(std::string_view name, double& value, std::string& note)
{
    return inRange<double>(name, value, note, 0, std::numeric_limits<double>::max());
}

/// Hints per stage: a list of 24 counts. A stored record of another version may list more or
/// fewer (the rest read as none) and counts below 0 (read as 0), each logged.
void readHintCounts(const Json& value, SaveKeys rule, std::array<std::int32_t, 24>& out)
{
    const std::string name(kHintKey);
    if (!value.is_array())
        wrongType(name, "a list of 24 counts");
    // Every entry's type first: a record that cannot be read at all logs nothing.
    std::vector<std::int32_t> counts(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        readValue(value[i], name + "[" + std::to_string(i) + "]", counts[i]);
    if (counts.size() != out.size()) {
        const std::string note = "key \"" + name + "\": " + std::to_string(counts.size()) + " counts, not " +
                                 std::to_string(out.size());
        if (rule != SaveKeys::Stored)
            throw SaveFormatError(note);
        log::warning("Save record: " + note + "; the missing read as 0, the extra are dropped");
    }
    for (std::size_t i = 0; i < std::min(counts.size(), out.size()); ++i) {
        std::string note;
        if (!inRange<std::int32_t>(name + "[" + std::to_string(i) + "]", counts[i], note, 0,
                                   std::numeric_limits<std::int32_t>::max())) {
            if (rule != SaveKeys::Stored)
                throw SaveFormatError(note.substr(0, note.find(';')));
            log::warning("Save record: " + note);
        }
        out[i] = counts[i];
    }
}

std::string textOf(const Etc::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

Etc::Bytes bytesOf(std::string_view text) { return Etc::Bytes(text.begin(), text.end()); }

} // namespace

int stageIndexOfScene(std::string_view scene)
{
    if (scene.size() != 3 || scene[1] != '-' || scene[0] < '1' || scene[0] > '4' || scene[2] < '1' || scene[2] > '6')
        return -1;
    return 6 * (scene[0] - '1') + (scene[2] - '1');
}

void CSaveGame::SaveData::clear() { *this = SaveData(); }

// The volume counts too: a record at volume 80 is not zero even with no stage cleared and no
// deaths. Owner, sound, story answers and playing time are not looked at.
bool CSaveGame::SaveData::isZero() const { return iClearStageCount <= 0 && iVolume == 100 && iDeathCount <= 0; }

void CSaveGame::SaveData::StageInit()
{
    iClearStageCount = 0;
    // The answers go back to -1 because 0 is itself an answer.
    iStoryChapter1Number = -1;
    iStoryChapter2Number = -1;
    iStoryChapter3Number = -1;
    iStoryChapter4Number = -1;
    bEnding1 = false;
    bEnding2 = false;
    bEnding3 = false;
}

// Needs an answer in every chapter as well as the full count of 24; the ending flags play no part.
bool CSaveGame::SaveData::isStageAllClear() const
{
    return iStoryChapter1Number != -1 && iStoryChapter2Number != -1 && iStoryChapter3Number != -1
        && iStoryChapter4Number != -1 && iClearStageCount > 23;
}

Json saveDataToJson(const CSaveGame::SaveData& data)
{
    Json object = Json::object();
    forEachField(data, [&](const char* name, const auto& value) { object[name] = value; });
    if (std::any_of(data.iHintCount.begin(), data.iHintCount.end(), [](std::int32_t n) { return n != 0; }))
        object[std::string(kHintKey)] = data.iHintCount;
    return object;
}

CSaveGame::SaveData saveDataFromJson(const Json& object, SaveKeys rule)
{
    if (!object.is_object())
        throw SaveFormatError("not a JSON object");
    if (rule == SaveKeys::MissingCleared)
        for (const auto& [name, value] : object.items())
            if (!isField(name))
                throw SaveFormatError("unknown key \"" + name + "\"");
    CSaveGame::SaveData data;
    std::string missing;
    forEachField(data, [&](const char* name, auto& field) {
        const auto found = object.find(name);
        if (found == object.end()) {
            if (rule == SaveKeys::AllRequired)
                throw SaveFormatError("missing key \"" + std::string(name) + "\"");
            missing += (missing.empty() ? "" : ", ") + std::string(name);
            return;
        }
        readValue(*found, name, field);
        std::string note;
        if (!clampToRange(name, field, note)) {
            if (rule != SaveKeys::Stored)
                throw SaveFormatError(note.substr(0, note.find(';')));
            log::warning("Save record: " + note);
        }
    });
    // No hint taken yet: the record has no such key, under every rule.
    if (const auto hints = object.find(std::string(kHintKey)); hints != object.end())
        readHintCounts(*hints, rule, data.iHintCount);
    // A record of an older version lacks what was added since; what it has stays.
    if (rule == SaveKeys::Stored && !missing.empty())
        log::info("Save record: no " + missing + "; read as cleared");
    return data;
}

std::string CSaveGame::key;

CSaveGame::CSaveGame() : mLoadedTime(Clock::now()) { }

// A total of zero or less starts the clock at zero, while data keeps the number it was given until
// SaveToDisk refreshes it.
CSaveGame::CSaveGame(const SaveData& record)
    : data(record)
    , mPlayingTime(record.TotalMilliseconds > 0 ? record.TotalMilliseconds : 0)
    , mLoadedTime(Clock::now())
{
}

// Only reads: the stored text stays as it is whatever its state, and keepUnreadableText deals with
// it at the next save.
CSaveGame CSaveGame::LoadFromDisk(const Prefs& prefs)
{
    const PrefsValue stored = prefs.read(PlayerPrefsKey);
    if (stored.state == PrefsValue::State::Unreadable) {
        log::warning("Save record: " + stored.error + "; starting from a cleared record");
        return CSaveGame();
    }
    if (stored.value.empty())
        return CSaveGame();
    try {
        return FromString(stored.value);
    } catch (const std::exception&) {
        // A broken store is a first start; the text stays until a save keeps it aside.
        return CSaveGame();
    }
}

// Undoes ToString step by step. The Stored rule tolerates missing keys and numbers out of range,
// so those do not throw. The json member of the result stays empty until its first store.
CSaveGame CSaveGame::FromString(std::string_view s)
{
    assert(!key.empty() && "the store password is set from the settings at start-up");
    const std::string text = Etc::DecryptText(s, key);
    Json object;
    std::string error;
    if (!parseJsonText(text, object, error))
        throw SaveFormatError("not JSON: " + error);
    return CSaveGame(saveDataFromJson(object, SaveKeys::Stored));
}

CSaveGame CSaveGame::FromBytes(const Etc::Bytes& b) { return FromString(textOf(b)); }

std::string CSaveGame::ToString() const
{
    assert(!key.empty() && "the store password is set from the settings at start-up");
    // A playerID from outside may hold broken UTF-8; it is mended rather than failing the save.
    const std::string text = saveDataToJson(data).dump(-1, ' ', false, Json::error_handler_t::replace);
    return Etc::EncryptText(text, key);
}

Etc::Bytes CSaveGame::ToBytes() const { return bytesOf(ToString()); }

// Returns the text of the last StoreToDisk call without encrypting again, so later changes to data
// are not in it.
Etc::Bytes CSaveGame::ToBytesFromDiskString() const { return bytesOf(json); }

bool CSaveGame::SaveToDisk(Prefs& prefs)
{
    // Must come before StoreToDisk, which writes data as it stands.
    data.TotalMilliseconds = TotalPlayingTime().count();
    return StoreToDisk(prefs);
}

bool CSaveGame::StoreToDisk(Prefs& prefs)
{
    // The order matters: keepUnreadableText compares the stored text with the new json, and it
    // must move the old text away before set() replaces it. If encryption throws, the store has
    // not been touched.
    json = ToString();
    keepUnreadableText(prefs);
    return prefs.set(PlayerPrefsKey, json);
}

// A stored record that cannot be read (say, after the password setting changed, or a file the
// game may not open) would be lost for good by the save; it is moved aside first, under the
// first free name, so that it can be recovered. Moving needs no room on the disk. If it cannot
// be moved, the save still goes ahead: blocking every later save would lose more.
void CSaveGame::keepUnreadableText(Prefs& prefs) const
{
    const PrefsValue stored = prefs.read(PlayerPrefsKey);
    if (stored.state == PrefsValue::State::Absent)
        return;
    if (stored.state == PrefsValue::State::Present) {
        if (stored.value.empty() || stored.value == json)
            return;
        try {
            FromString(stored.value);
            return;
        } catch (const std::exception&) {
        }
    }
    if (!prefs.keepAside(PlayerPrefsKey, UnreadableKey))
        log::warning("Save record: the unreadable record could not be kept aside; the save replaces it");
}

// Counts from construction, not from the last save, so repeated saves add nothing twice. A record
// loaded with 60000 ms and saved after 5 s and again after 10 s stores about 65000 and then 70000.
CSaveGame::Milliseconds CSaveGame::TotalPlayingTime() const
{
    return mPlayingTime + std::chrono::duration_cast<Milliseconds>(Clock::now() - mLoadedTime);
}

} // namespace gloam
