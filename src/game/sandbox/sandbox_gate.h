#pragma once
// A gate of the sandbox scenes: switches' lists open and close it by playing its clips "open"
// and "close", so a switch can drive something visible before the stage's own movers exist.
#include "platform/core/component.h"

namespace gloam {

class Animation;
class ComponentRegistry;

class SandboxGate : public Component {
public:
    void awake() override;
    void open();
    void close();
    bool isOpen() const { return open_; }

private:
    Animation* animation_ = nullptr;
    bool open_ = false;
};

void registerSandboxGate(ComponentRegistry& registry);

} // namespace gloam
