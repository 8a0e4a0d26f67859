/*
 * Turns each frame's key state into player requests and a held direction. Jump and action go to
 * the player directly from process(), while movement is only stored for moveHeld() and moveRight()
 * to report. The stale flags mask keys that were down when forgetHeld() ran.
 */
#include "game/stage/desktop_controls.h"

#include "game/player/player.h"
#include "platform/input/input.h"

namespace gloam {

void DesktopControls::process(const Input& input, CPlayer& player)
{
    bool right = input.key(Key::Right) || input.key(Key::D);
    bool left = input.key(Key::Left) || input.key(Key::A);
    bool rightPressed = input.keyDown(Key::Right) || input.keyDown(Key::D);
    bool leftPressed = input.keyDown(Key::Left) || input.keyDown(Key::A);
    // A stale flag survives only while its key stays down without a new press: D held through a
    // respawn gives right true and rightPressed false, so rightHeld_ stays false until D is
    // released or pressed again.
    staleRight_ = staleRight_ && right && !rightPressed;
    staleLeft_ = staleLeft_ && left && !leftPressed;
    rightHeld_ = right && !staleRight_;
    leftHeld_ = left && !staleLeft_;
    if (rightPressed)
        lastPressedRight_ = true;
    if (leftPressed)
        lastPressedRight_ = false;

    if (input.keyDown(Key::Space) || input.keyDown(Key::W) || input.keyDown(Key::Up))
        player.setJump();

    // Like the action button: pressing takes hold, letting go of every action key releases.
    bool action = input.key(Key::E) || input.key(Key::LeftShift) || input.key(Key::RightShift);
    bool actionPressed = input.keyDown(Key::E) || input.keyDown(Key::LeftShift) || input.keyDown(Key::RightShift);
    staleAction_ = staleAction_ && action && !actionPressed;
    action = action && !staleAction_;
    // Compared with the last frame's actionHeld_, so each hold makes one setAction and one release
    // call.
    if (action && !actionHeld_)
        player.setAction();
    else if (!action && actionHeld_)
        player.ButtonUncatchObject();
    actionHeld_ = action;
}

void DesktopControls::reset()
{
    // The stale flags are left alone, so a key still down counts as held again at the next
    // process().
    leftHeld_ = rightHeld_ = false;
    actionHeld_ = false;
}

void DesktopControls::forgetHeld()
{
    staleLeft_ = staleRight_ = staleAction_ = true;
    reset();
}

} // namespace gloam
