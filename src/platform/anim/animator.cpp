#include "platform/anim/animation.h"

namespace gloam {

void Animator::awake()
{
    // Listed up front so that the first write in play allocates nothing.
    if (!findParameter(parameter))
        parameters_.push_back({parameter, 0});
    for (AnimatorState& s : states)
        bindIfNeeded(s.clip);
}

const AnimatorState* Animator::findState(int value) const
{
    for (const AnimatorState& s : states)
        if (s.state == value)
            return &s;
    return nullptr;
}

const Animator::Parameter* Animator::findParameter(std::string_view name) const
{
    for (const Parameter& p : parameters_)
        if (p.name == name)
            return &p;
    return nullptr;
}

void Animator::setInteger(std::string_view name, int value)
{
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters_.push_back({std::string(name), value});
}

int Animator::getInteger(std::string_view name) const
{
    const Parameter* p = findParameter(name);
    return p ? p->value : 0;
}

bool Animator::switchPending() const
{
    int wanted = getInteger(parameter);
    return hasState_ && wanted != activeState_ && findState(wanted);
}

void Animator::sample(float dt)
{
    // The state is read at the sample, so a value written and taken back within a frame restarts nothing.
    int wanted = getInteger(parameter);
    if (!hasState_ || wanted != activeState_) {
        if (const AnimatorState* s = findState(wanted)) {
            activeState_ = wanted;
            hasState_ = true;
            playback_.start(s->clip);
        }
    }
    playback_.advance(dt, *this);
}

} // namespace gloam
