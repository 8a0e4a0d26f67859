/*
 * Changes the game's key bindings from a menu screen. A slot's press() hands its action and place
 * to the screen's listen(), and update() then polls the input until a key is accepted or the wait
 * is called off. Accepted changes go through keep(), which puts the bindings in force and redraws
 * the labels from them. The wait is held in listening_ alone, and refresh() clears it, so a redraw
 * also ends the wait.
 */
#include "game/frontend/controls_screen.h"

#include "game/helpers.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/services/services.h"
#include "platform/ui/ui_label.h"

namespace gloam {
namespace {

/// What an empty slot and a listening one show.
constexpr std::string_view kEmpty = "-";
constexpr std::string_view kWaiting = "...";

std::string said(std::string_view a, std::string_view b = {}, std::string_view c = {}, std::string_view d = {})
{
    std::string s(a);
    s += b;
    s += c;
    s += d;
    return s;
}

} // namespace

void CControlSlot::awake()
{
    // The nearest ancestor with a CControlsScreen wins, as the walk stops once screen_ is set.
    for (GameObject* o = gameObject().parent(); o && !screen_; o = o->parent())
        screen_ = o->getComponent<CControlsScreen>();
    if (GameObject* l = Etc::getChildGameObject(&gameObject(), "Label"))
        label_ = l->getComponent<UILabel>();
    valid_ = false;
    for (std::size_t a = 0; a < KeyBindings::kActions; ++a)
        if (actionName(static_cast<Action>(a)) == strAction) {
            action_ = static_cast<Action>(a);
            // The sign is tested before the cast, which would turn -1 into a huge number. A slot
            // with an unknown action or a place out of range stays invalid, and press(), refresh()
            // and listen() pass it over.
            valid_ = iSlot >= 0 &&
                     static_cast<std::size_t>(iSlot) < (bButton ? KeyBindings::kButtonSlots : KeyBindings::kKeySlots);
        }
}

void CControlSlot::press()
{
    if (screen_ && valid_)
        screen_->listen(slot());
}

KeyBindings::Slot CControlSlot::slot() const { return {action_, bButton, static_cast<std::size_t>(iSlot)}; }

void CControlsScreen::awake()
{
    gameObject().getComponentsInChildren(slots_, true);
    if (GameObject* m = Etc::getChildGameObject(&gameObject(), "Message"))
        messageLabel_ = m->getComponent<UILabel>();
}

void CControlsScreen::start() { refresh(); }

void CControlsScreen::refresh()
{
    listening_.reset();
    const KeyBindings& b = KeyBindings::current();
    for (CControlSlot* s : slots_) {
        if (!s->valid() || !s->label())
            continue;
        // Key::Count stands for "no key", both here and in update().
        const Key k = b.at(s->slot());
        s->label()->setText(std::string(k == Key::Count ? kEmpty : keyLabel(k)));
    }
    say("TAP A KEY OR A BUTTON TO CHANGE IT");
}

void CControlsScreen::listen(const KeyBindings::Slot& slot)
{
    // Redrawing first puts back the label of a slot that was already waiting. It must come before
    // the assignment, since refresh() clears listening_.
    refresh();
    listening_ = slot;
    for (CControlSlot* s : slots_)
        if (s->valid() && s->slot() == slot && s->label())
            s->label()->setText(std::string(kWaiting));
    say(said(slot.button ? "PRESS A BUTTON FOR " : "PRESS A KEY FOR ", actionLabel(slot.action),
             " (ESCAPE KEEPS IT, BACKSPACE EMPTIES IT)"));
}

void CControlsScreen::stopListening()
{
    if (listening_)
        refresh();
}

void CControlsScreen::update()
{
    if (!listening_)
        return;
    Input& in = engine().input();
    // Escape (and a controller's Back) keeps the slot as it was, and goes no further back.
    if (in.backKeyDown()) {
        in.consumeBackKeyDown();
        refresh();
        return;
    }
    // The change is tried on a copy, so a refused one leaves the bindings in force as they were.
    KeyBindings b = KeyBindings::current();
    const KeyBindings::Slot slot = *listening_;
    // Tested ahead of firstKeyDown(), so that Backspace empties the slot and is not taken as its
    // new key.
    if (in.keyDown(Key::Backspace)) {
        if (b.clear(slot) == KeyBindings::Refusal::LastKey) {
            say(said(actionLabel(slot.action), " NEEDS A KEY"));
            // listening_ is still set here, so the next key pressed can replace the one that could
            // not be cleared.
            return;
        }
        keep(b);
        return;
    }
    const Key k = in.firstKeyDown(slot.button);
    if (k == Key::Count)
        return;
    KeyBindings::Slot holder;
    switch (b.assign(slot, k, &holder)) {
    case KeyBindings::Refusal::None:
        keep(b);
        return;
    case KeyBindings::Refusal::Taken:
        say(said(keyLabel(k), " IS TAKEN BY ", actionLabel(holder.action)));
        return;
    case KeyBindings::Refusal::Reserved:
        say(said(keyLabel(k), " IS KEPT BY THE GAME"));
        return;
    // Nothing is said for these two, and the screen goes on waiting.
    case KeyBindings::Refusal::WrongKind:
    case KeyBindings::Refusal::LastKey:
        return;
    }
}

void CControlsScreen::resetDefaults() { keep(KeyBindings::defaults()); }

void CControlsScreen::keep(const KeyBindings& bindings)
{
    if (Services* s = engine().system<Services>())
        KeyBindings::store(s->prefs(), bindings);
    else
        KeyBindings::set(bindings);
    // Comes last because refresh() reads KeyBindings::current(); it also ends the wait.
    refresh();
}

void CControlsScreen::say(std::string text)
{
    message_ = std::move(text);
    if (messageLabel_)
        messageLabel_->setText(message_);
}

void registerControlsScreen(ComponentRegistry& registry)
{
    registry.add(Schema<CControlSlot>("CControlSlot")
                     .field("strAction", &CControlSlot::strAction)
                     .field("bButton", &CControlSlot::bButton)
                     .field("iSlot", &CControlSlot::iSlot)
                     .op<&CControlSlot::press>("press"));
    registry.add(Schema<CControlsScreen>("CControlsScreen").op<&CControlsScreen::resetDefaults>("resetDefaults"));
}

} // namespace gloam
