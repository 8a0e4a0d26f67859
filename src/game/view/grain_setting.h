#pragma once
// How strongly the old film shows: 0 to 100 %, 100 by default. Players who are bothered by the
// flicker turn it down; at 0 neither grain, scratch flash nor filter flicker is drawn.
//
// The setting is kept in the stored preferences under its own key, beside the save record and
// not inside it, so the record's format stays as it is. The settings screen reads and changes
// it through set/store; the runners load it at start-up (and take --grain for one run).
#include <optional>
#include <string>
#include <string_view>

namespace gloam {

class Prefs;

struct GrainSetting {
    static constexpr std::string_view kPrefsKey = "grainIntensity";
    static constexpr int kDefault = 100;

    /// The intensity the film layers use now, in percent.
    static int current();
    /// 0 to 1.
    static float factor() { return static_cast<float>(current()) * 0.01f; }
    /// Clamped to 0..100.
    static void set(int percent);

    /// A stored text: a whole number from 0 to 100, blanks around it allowed.
    static std::optional<int> parse(std::string_view text);
    /// The stored intensity; the default when none is stored. A value that cannot be read
    /// gives the default and a warning naming the entry; the entry itself is left as it was.
    static int load(const Prefs& prefs);
    /// Stores and applies; false (logged by the store) when it could not be written.
    static bool store(Prefs& prefs, int percent);
};

} // namespace gloam
