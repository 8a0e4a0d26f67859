#pragma once
// Keyboard and game-controller play beside the touch controls, by the player's bindings (by
// default arrows or A/D move, Space, W or Up jump, E or Shift are the hand button, P pauses; the
// controller's d-pad or stick, A, X or B, Start). They feed the player the same requests as the
// touch step and the two on-screen buttons: a press of the hand acts, its release lets go.
//
// A held move key wins over the touch step: while one is held the touch step hands the key's
// direction to the player instead of its own decision (its finger bookkeeping goes on as usual),
// so a finger lifted meanwhile does not cancel a key move. With both directions held, the one
// pressed last counts.
//
// At a respawn the held keys are forgotten as a held finger is: a key still down counts again only
// once it is pressed again.
namespace gloam {

class CPlayer;
class Input;

class DesktopControls {
public:
    /// Reads this frame's keys; jump and action presses and the action release go to the player.
    void process(const Input& input, CPlayer& player);
    /// Whether a pause key went down this frame (the stage opens or closes its pause panel).
    static bool pausePressed(const Input& input);
    /// Forgets held keys (the stage paused) without calling the player.
    void reset();
    /// Forgets held keys at a respawn: those still down count again once pressed again.
    void forgetHeld();

    bool moveHeld() const { return leftHeld_ || rightHeld_; }
    /// The held direction; meaningful while moveHeld().
    bool moveRight() const { return rightHeld_ && (!leftHeld_ || lastPressedRight_); }
    bool actionHeld() const { return actionHeld_; }

private:
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool lastPressedRight_ = true;
    bool actionHeld_ = false;
    // Down since before the respawn: ignored until released or pressed again.
    bool staleLeft_ = false;
    bool staleRight_ = false;
    bool staleAction_ = false;
};

} // namespace gloam
