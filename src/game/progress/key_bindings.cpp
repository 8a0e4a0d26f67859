/*
 * Keeps which keys and controller buttons trigger each action, answers whether an action is held
 * or pressed, and converts the bindings to and from their stored JSON text. Empty slots hold
 * Key::Count throughout. Edits through assign() and clear() change only the set they are called
 * on; set() or store() makes a set the current one. load() only returns the stored bindings, so
 * its caller has to pass them to set(). parse() applies the same rules as assign(), so a stored
 * text cannot bring in a reserved key or one key in two slots.
 */
#include "game/progress/key_bindings.h"

#include "platform/core/log.h"
#include "platform/data/json_text.h"
#include "platform/services/prefs.h"

#include <nlohmann/json.hpp>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

// Both lists are indexed by the value of Action and must keep its order. These names are also the
// keys of the stored JSON, so renaming one makes parse() refuse texts stored before.
constexpr std::array<std::string_view, KeyBindings::kActions> kActionNames = {"left", "right", "jump", "act", "pause"};
constexpr std::array<std::string_view, KeyBindings::kActions> kActionLabels = {"LEFT", "RIGHT", "JUMP", "ACT", "PAUSE"};

KeyBindings g_current = KeyBindings::defaults();

std::size_t indexOf(Action a) { return static_cast<std::size_t>(a); }

// The member pointer picks the question: Input::key for held(), Input::keyDown for pressed().
// Empty slots are passed over, since Key::Count is no key to ask about.
template <std::size_t N>
bool anyOf(const std::array<Key, N>& keys, const Input& input, bool (Input::*test)(Key) const)
{
    for (Key k : keys)
        if (k != Key::Count && (input.*test)(k))
            return true;
    return false;
}

/// One action's list of keys or buttons from the stored text, into `slots`.
template <std::size_t N>
bool readList(const Json& list, bool buttons, std::array<Key, N>& slots, const std::string& where, std::string& error)
{
    // The length is checked before anything is written, which keeps slots[i] inside the array.
    if (!list.is_array() || list.size() > N) {
        error = where + " must be a list of at most " + std::to_string(N) + " names";
        return false;
    }
    // A list replaces the action's defaults entirely: one name leaves the other slots empty, and
    // an empty list unbinds them all.
    slots.fill(Key::Count);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry that is not a string becomes Key::Count and so gets the same message as an
        // unknown name.
        const Key k = list[i].is_string() ? keyFromName(list[i].get<std::string>()) : Key::Count;
        if (k == Key::Count) {
            error = where + "[" + std::to_string(i) + "]: " + list[i].dump() + " is no key's name";
            return false;
        }
        if (isPadKey(k) != buttons) {
            error = where + "[" + std::to_string(i) + "]: \"" + std::string(keyName(k)) + "\" is " +
                    (buttons ? "a keyboard key, not a controller's button" : "a controller's button, not a key");
            return false;
        }
        if (KeyBindings::isReserved(k)) {
            error = where + "[" + std::to_string(i) + "]: \"" + std::string(keyName(k)) + "\" is kept by the game";
            return false;
        }
        slots[i] = k;
    }
    return true;
}

} // namespace

std::string_view actionName(Action action) { return kActionNames[indexOf(action)]; }
std::string_view actionLabel(Action action) { return kActionLabels[indexOf(action)]; }

// Follows the rules that assign() and clear() keep: no key appears twice, none is reserved, and
// each action has at least one keyboard key.
KeyBindings KeyBindings::defaults()
{
    KeyBindings b;
    constexpr Key None = Key::Count;
    b.keys = {{{Key::Left, Key::A, None},
               {Key::Right, Key::D, None},
               {Key::Space, Key::W, Key::Up},
               {Key::E, Key::LeftShift, Key::RightShift},
               {Key::P, None, None}}};
    b.buttons = {{{Key::PadLeft, Key::StickLeft},
                  {Key::PadRight, Key::StickRight},
                  {Key::PadA, Key::PadUp},
                  {Key::PadX, Key::PadB},
                  {Key::PadStart, None}}};
    return b;
}

// The index is not checked: it must be below kButtonSlots for a button and below kKeySlots for a
// key.
Key KeyBindings::at(Slot s) const
{
    return s.button ? buttons[indexOf(s.action)][s.index] : keys[indexOf(s.action)][s.index];
}

bool KeyBindings::held(const Input& input, Action action) const
{
    return anyOf(keys[indexOf(action)], input, &Input::key) || anyOf(buttons[indexOf(action)], input, &Input::key);
}

bool KeyBindings::pressed(const Input& input, Action action) const
{
    return anyOf(keys[indexOf(action)], input, &Input::keyDown) ||
           anyOf(buttons[indexOf(action)], input, &Input::keyDown);
}

std::optional<KeyBindings::Slot> KeyBindings::slotOf(Key key) const
{
    // Every empty slot holds Key::Count, so a search for it would name an unused slot as its
    // owner.
    if (key == Key::Count)
        return std::nullopt;
    for (std::size_t a = 0; a < kActions; ++a) {
        for (std::size_t i = 0; i < kKeySlots; ++i)
            if (keys[a][i] == key)
                return Slot{static_cast<Action>(a), false, i};
        for (std::size_t i = 0; i < kButtonSlots; ++i)
            if (buttons[a][i] == key)
                return Slot{static_cast<Action>(a), true, i};
    }
    return std::nullopt;
}

bool KeyBindings::isReserved(Key key)
{
    return key == Key::Escape || key == Key::PadBack || key == Key::Backspace || key == Key::F11 || key == Key::F12;
}

// The checks run from the key's kind to its present owner, and a refusal changes nothing. Giving a
// slot the key it already has succeeds. `holder` may be null and is written only with
// Refusal::Taken.
KeyBindings::Refusal KeyBindings::assign(Slot slot, Key key, Slot* holder)
{
    if (key == Key::Count || isPadKey(key) != slot.button)
        return Refusal::WrongKind;
    if (isReserved(key))
        return Refusal::Reserved;
    if (const std::optional<Slot> owner = slotOf(key); owner && *owner != slot) {
        if (holder)
            *holder = *owner;
        return Refusal::Taken;
    }
    (slot.button ? buttons[indexOf(slot.action)][slot.index] : keys[indexOf(slot.action)][slot.index]) = key;
    return Refusal::None;
}

KeyBindings::Refusal KeyBindings::clear(Slot slot)
{
    // Buttons may all be removed, as only the keyboard has to keep a key for each action.
    if (slot.button) {
        buttons[indexOf(slot.action)][slot.index] = Key::Count;
        return Refusal::None;
    }
    std::array<Key, kKeySlots>& list = keys[indexOf(slot.action)];
    std::size_t left = 0;
    // Counts the keys that would remain. By default PAUSE has only P, so clearing its slot 0
    // leaves 0 and is refused, while clearing slot 0 of LEFT leaves A.
    for (std::size_t i = 0; i < kKeySlots; ++i)
        left += i != slot.index && list[i] != Key::Count;
    if (left == 0)
        return Refusal::LastKey;
    list[slot.index] = Key::Count;
    return Refusal::None;
}

// Empty slots are not written, so gaps close on the next load: keys in slots 0 and 2 come back in
// 0 and 1. Both lists are written even when empty, because parse() would give a missing one its
// defaults.
std::string KeyBindings::toJson() const
{
    Json j = Json::object();
    for (std::size_t a = 0; a < kActions; ++a) {
        Json keyNames = Json::array(), buttonNames = Json::array();
        for (Key k : keys[a])
            if (k != Key::Count)
                keyNames.push_back(keyName(k));
        for (Key k : buttons[a])
            if (k != Key::Count)
                buttonNames.push_back(keyName(k));
        j[std::string(kActionNames[a])] = {{"keys", keyNames}, {"buttons", buttonNames}};
    }
    return j.dump();
}

bool KeyBindings::parse(std::string_view text, KeyBindings& out, std::string& error)
{
    Json j;
    if (!parseJsonText(text, j, error))
        return false;
    if (!j.is_object()) {
        error = "not an object of actions";
        return false;
    }
    // Everything is read into this copy and `out` is assigned only at the end, so a text that
    // fails leaves it untouched.
    KeyBindings b = defaults();
    for (const auto& [name, entry] : j.items()) {
        std::size_t a = 0;
        while (a < kActions && kActionNames[a] != name)
            ++a;
        if (a == kActions) {
            error = "\"" + name + "\" is no action (left, right, jump, act, pause)";
            return false;
        }
        if (!entry.is_object()) {
            error = "\"" + name + "\" must be {\"keys\": [...], \"buttons\": [...]}";
            return false;
        }
        // What an action leaves out keeps its defaults.
        if (entry.contains("keys") && !readList(entry["keys"], false, b.keys[a], name + ".keys", error))
            return false;
        if (entry.contains("buttons") && !readList(entry["buttons"], true, b.buttons[a], name + ".buttons", error))
            return false;
    }
    // One key in one slot only.
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
        int uses = 0;
        std::string where;
        for (std::size_t a = 0; a < kActions; ++a) {
            // Counts this key over all actions, with `where` keeping the first that has it.
            // Defaults that were left in place count too: a text that only gives A to "jump" is
            // refused, because "left" still has it. The outer loop stops before Key::Count, which
            // may fill many slots.
            for (Key key : b.keys[a])
                if (key == static_cast<Key>(k) && uses++ == 0)
                    where = kActionNames[a];
            for (Key key : b.buttons[a])
                if (key == static_cast<Key>(k) && uses++ == 0)
                    where = kActionNames[a];
        }
        if (uses > 1) {
            error = "\"" + std::string(keyName(static_cast<Key>(k))) + "\" is bound more than once (first for " + where + ")";
            return false;
        }
    }
    out = b;
    return true;
}

const KeyBindings& KeyBindings::current() { return g_current; }

void KeyBindings::set(const KeyBindings& bindings) { g_current = bindings; }

KeyBindings KeyBindings::load(const Prefs& prefs)
{
    const std::string text = prefs.get(kPrefsKey);
    // No stored text is the ordinary case and gives the defaults without a warning.
    if (text.empty())
        return defaults();
    KeyBindings b;
    std::string error;
    if (parse(text, b, error))
        return b;
    log::warning("stored preference \"" + std::string(kPrefsKey) + "\" in " + prefs.folder().string() +
                 " cannot be read (" + error + "); using the default keys");
    return defaults();
}

// The bindings are in force before the write is tried, so a false result means only that they were
// not stored; this run still uses them.
bool KeyBindings::store(Prefs& prefs, const KeyBindings& bindings)
{
    set(bindings);
    return prefs.set(kPrefsKey, bindings.toJson());
}

} // namespace gloam
