#include "game/stage/desktop_controls.h"

#include "game/player/player.h"
#include "platform/input/input.h"

namespace gloam {

void DesktopControls::process(const Input& input, CPlayer& player)
{
    rightHeld_ = input.key(Key::Right) || input.key(Key::D);
    leftHeld_ = input.key(Key::Left) || input.key(Key::A);
    if (input.keyDown(Key::Right) || input.keyDown(Key::D))
        lastPressedRight_ = true;
    if (input.keyDown(Key::Left) || input.keyDown(Key::A))
        lastPressedRight_ = false;

    if (input.keyDown(Key::Space) || input.keyDown(Key::W) || input.keyDown(Key::Up))
        player.setJump();

    // Like the action button: pressing takes hold, letting go of every action key releases.
    bool action = input.key(Key::E) || input.key(Key::LeftShift) || input.key(Key::RightShift);
    if (action && !actionHeld_)
        player.setAction();
    else if (!action && actionHeld_)
        player.ButtonUncatchObject();
    actionHeld_ = action;
}

void DesktopControls::reset()
{
    leftHeld_ = rightHeld_ = false;
    actionHeld_ = false;
}

} // namespace gloam
