#pragma once
// What the player's hand works on: the switches it walks to and uses, and the props it lets go
// of. Both are stage pieces, which stand above the player; they take these roles so that the
// player reaches them without knowing their classes.
namespace gloam {

class GameObject;

class HandSwitch {
public:
    // Trigger types: which use animation the player plays.
    static constexpr int TYPE_BUTTON = 0;
    static constexpr int TYPE_LEVER = 1;

    /// The player's use, at the moment of its use animation.
    virtual void useSwitch() = 0;
    virtual int getTriggerType() const = 0;
    /// Whether the player may work it now.
    virtual bool isSwitchEnabled() const = 0;
    virtual bool IsOn() const = 0;
    /// Whether the list that the next use would run (TriggerOff while on, else TriggerOn) has
    /// no entries.
    virtual bool isNextListEmpty() const = 0;
    /// The delay of the list that the next use would run.
    virtual float nextListDelay() const = 0;
    /// Where the player stands to use it; none means at the switch itself.
    virtual GameObject* getButtonTargetPosition() const = 0;

protected:
    ~HandSwitch() = default;
};

class HandProp {
public:
    /// Back under the parent it had at stage start.
    virtual void setDefaultParent() = 0;

protected:
    ~HandProp() = default;
};

} // namespace gloam
