#pragma once
// The assist speed: a stage played slower, for players who need more time. The choices are 100,
// 90, 80, 70 and 60 % of the stage's own play speed; 100 by default. Everything in a stage slows
// alike (physics, timers, the player, the hint's ghost), since the game's time itself runs slower.
//
// The setting is kept in the stored preferences under its own key, beside the save record, like
// the film's grain. The settings screen changes it; the runners load it at start-up and take
// --assist for one run.
#include <array>
#include <optional>
#include <string_view>

namespace gloam {

class Prefs;

struct AssistSpeed {
    static constexpr std::string_view kPrefsKey = "assistSpeed";
    static constexpr int kDefault = 100;
    /// From the full speed down, as the settings screen steps through them.
    static constexpr std::array<int, 5> kChoices = {100, 90, 80, 70, 60};

    /// The speed in percent of the stage's own.
    static int current();
    /// 0.6 to 1.
    static float factor() { return static_cast<float>(current()) * 0.01f; }
    static bool isChoice(int percent);
    /// A choice; anything else is ignored.
    static void set(int percent);
    /// The choice one step slower (or faster), staying at the ends.
    static int slower(int percent);
    static int faster(int percent);

    /// A stored text: one of the choices, blanks around it allowed.
    static std::optional<int> parse(std::string_view text);
    /// The stored speed; the default when none is stored. A value that cannot be read gives the
    /// default and a warning naming the entry; the entry itself is left as it was.
    static int load(const Prefs& prefs);
    /// Stores and applies; false (logged by the store) when it could not be written.
    static bool store(Prefs& prefs, int percent);
};

} // namespace gloam
