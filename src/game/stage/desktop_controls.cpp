/*
 * Turns one frame's key state into the player's move, jump and hand requests. Moves are only kept
 * as flags, read through moveHeld() and moveRight(), while jump and hand go straight to the
 * player. A stale flag per direction and one for the hand mask keys that were down at a respawn.
 */
#include "game/stage/desktop_controls.h"

#include "game/player/player.h"
#include "game/progress/key_bindings.h"
#include "platform/input/input.h"

namespace gloam {

void DesktopControls::process(const Input& input, CPlayer& player)
{
    const KeyBindings& keys = KeyBindings::current();
    bool right = keys.held(input, Action::Right);
    bool left = keys.held(input, Action::Left);
    bool rightPressed = keys.pressed(input, Action::Right);
    bool leftPressed = keys.pressed(input, Action::Left);
    // Stale lasts only while the key stays down without a new press, so releasing it once clears
    // the mask for good.
    staleRight_ = staleRight_ && right && !rightPressed;
    staleLeft_ = staleLeft_ && left && !leftPressed;
    rightHeld_ = right && !staleRight_;
    leftHeld_ = left && !staleLeft_;
    if (rightPressed)
        lastPressedRight_ = true;
    if (leftPressed)
        lastPressedRight_ = false;

    if (keys.pressed(input, Action::Jump))
        player.setJump();

    // Like the action button: pressing takes hold, letting go of every action key releases.
    bool action = keys.held(input, Action::Act);
    bool actionPressed = keys.pressed(input, Action::Act);
    staleAction_ = staleAction_ && action && !actionPressed;
    action = action && !staleAction_;
    // Compared with the previous frame's actionHeld_, so a hand key held for many frames sends one
    // request.
    if (action && !actionHeld_)
        player.setAction();
    else if (!action && actionHeld_)
        player.ButtonUncatchObject();
    actionHeld_ = action;
}

bool DesktopControls::pausePressed(const Input& input) { return KeyBindings::current().pressed(input, Action::Pause); }

void DesktopControls::reset()
{
    // No stale flag is set, so a key still down counts again at the next process().
    leftHeld_ = rightHeld_ = false;
    actionHeld_ = false;
}

void DesktopControls::forgetHeld()
{
    staleLeft_ = staleRight_ = staleAction_ = true;
    reset();
}

} // namespace gloam
