#pragma once
// The title menu's controls screen: the five actions (left, right, jump, act, pause), each with
// its keyboard keys and controller buttons. Tapping one of them listens for the new one: the
// next key (or, for a controller's slot, the next button or stick direction) takes the slot and
// is stored at once; one that another slot holds, or that the game keeps, is refused with a word
// why, and the screen goes on listening. Escape or the controller's Back stops listening and
// keeps what the slot had; Backspace empties the slot (an action keeps one key at least).
// "DEFAULTS" puts back the game's own keys.
//
// CControlsScreen sits on the screen's root "Controls"; each slot is a button carrying a
// CControlSlot that names its action and place, with a child "Label" that shows its key; the
// label "Message" says what the screen waits for.
#include "game/progress/key_bindings.h"
#include "platform/core/component.h"

#include <optional>
#include <string>
#include <vector>

namespace gloam {

class ComponentRegistry;
class CControlsScreen;
class UILabel;

class CControlSlot : public Component {
public:
    /// "left", "right", "jump", "act" or "pause".
    std::string strAction = "left";
    /// A controller's slot rather than a keyboard's.
    bool bButton = false;
    /// Its place in the action's list, from 0.
    int iSlot = 0;

    void awake() override;
    /// Its button's tap: the screen listens for this slot's new key.
    void press();

    KeyBindings::Slot slot() const;
    bool valid() const { return valid_; }
    UILabel* label() const { return label_; }

private:
    CControlsScreen* screen_ = nullptr;
    UILabel* label_ = nullptr;
    Action action_ = Action::Left;
    bool valid_ = false;
};

class CControlsScreen : public Component {
public:
    void awake() override;
    /// Once every slot has found its label.
    void start() override;
    void update() override;

    /// Shows the keys in force, and stops listening (the menu opens the screen).
    void refresh();
    /// Waits for the slot's new key.
    void listen(const KeyBindings::Slot& slot);
    void stopListening();
    bool listening() const { return listening_.has_value(); }
    /// The game's own keys back, stored.
    void resetDefaults();

    const std::string& message() const { return message_; }

private:
    /// Applies and stores the bindings, and shows them.
    void keep(const KeyBindings& bindings);
    void say(std::string text);

    std::vector<CControlSlot*> slots_;
    UILabel* messageLabel_ = nullptr;
    std::optional<KeyBindings::Slot> listening_;
    std::string message_;
};

void registerControlsScreen(ComponentRegistry& registry);

} // namespace gloam
