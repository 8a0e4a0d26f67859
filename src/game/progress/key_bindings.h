#pragma once
// The keys and controller buttons of the player's choosing: for each action (left, right, jump,
// act, pause) up to three keyboard keys and two controller buttons. The defaults are the game's
// first ones: arrows or A/D walk, Space, W or Up jump, E or a Shift acts, P pauses; on a
// controller the d-pad or the stick walks, A or d-pad up jumps, X or B acts, Start pauses.
//
// A key serves one slot at most. A few are kept by the game and never bound: Escape and the
// controller's Back (the back key), Backspace (clears a slot on the controls screen), F11 and
// F12 (the window's full screen and screenshot).
//
// The choice is kept in the stored preferences under "controls", beside the save record:
//   {"left": {"keys": ["left", "a"], "buttons": ["pad-left", "stick-left"]}, ...}
// with the replays' key names. Touch play on phones does not use it.
#include "platform/input/input.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gloam {

class Prefs;

enum class Action : std::uint8_t { Left, Right, Jump, Act, Pause, Count };

/// "left", "right", "jump", "act", "pause": the stored names.
std::string_view actionName(Action action);
/// "LEFT", "RIGHT", "JUMP", "ACT", "PAUSE": how the controls screen and its messages say them.
std::string_view actionLabel(Action action);

struct KeyBindings {
    static constexpr std::string_view kPrefsKey = "controls";
    static constexpr std::size_t kKeySlots = 3;
    static constexpr std::size_t kButtonSlots = 2;
    static constexpr std::size_t kActions = static_cast<std::size_t>(Action::Count);

    /// One slot of the table: an action's keyboard key or controller button number `index`.
    struct Slot {
        Action action = Action::Left;
        bool button = false;
        std::size_t index = 0;
        bool operator==(const Slot&) const = default;
    };

    /// Key::Count where a slot is empty.
    std::array<std::array<Key, kKeySlots>, kActions> keys{};
    std::array<std::array<Key, kButtonSlots>, kActions> buttons{};

    static KeyBindings defaults();

    Key at(Slot s) const;
    /// Whether any of the action's keys or buttons is held, or went down this frame.
    bool held(const Input& input, Action action) const;
    bool pressed(const Input& input, Action action) const;
    /// The slot that holds the key, if any.
    std::optional<Slot> slotOf(Key key) const;

    /// The game's own keys, never bound.
    static bool isReserved(Key key);

    enum class Refusal {
        None,
        /// A controller's button for a keyboard slot, or the other way round.
        WrongKind,
        Reserved,
        /// Another slot has it; `holder` says which.
        Taken,
        /// Clearing it would leave the action with no keyboard key.
        LastKey,
    };
    /// Puts the key in the slot; refuses (and changes nothing) as the refusal says. The key the
    /// slot holds already is taken again without complaint.
    Refusal assign(Slot slot, Key key, Slot* holder = nullptr);
    /// Empties the slot; an action keeps at least one keyboard key.
    Refusal clear(Slot slot);

    std::string toJson() const;
    /// False with `error` naming the action and the entry at fault: unknown names, keys of the
    /// wrong kind, a reserved key, one key in two slots, too many keys.
    static bool parse(std::string_view text, KeyBindings& out, std::string& error);

    /// The bindings play uses now.
    static const KeyBindings& current();
    static void set(const KeyBindings& bindings);
    /// The stored bindings; the defaults when none are stored. A value that cannot be read gives
    /// the defaults and a warning naming the entry and why; the entry itself is left as it was.
    static KeyBindings load(const Prefs& prefs);
    /// Stores and applies; false (logged by the store) when they could not be written.
    static bool store(Prefs& prefs, const KeyBindings& bindings);

    bool operator==(const KeyBindings&) const = default;
};

} // namespace gloam
