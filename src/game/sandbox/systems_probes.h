#pragma once
// Components of the "sandbox-systems" scene that make each engine system show itself: a trigger
// area that lights up while something is inside, a box that reddens while a light sees it, a
// counter of animation events, and readouts of the slider and the centred list entry.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/light/light_event.h"

#include <string>

namespace gloam {

class ComponentRegistry;
class Light2D;
class SpriteRenderer;
class UICenterOnChild;
class UILabel;
class UISlider;

class SandboxTriggerProbe : public Component {
public:
    SpriteRenderer* sprite = nullptr;
    Color idleColor{0.35f, 0.35f, 0.35f, 0.35f};
    Color occupiedColor{0.95f, 0.78f, 0.4f, 0.55f};

    void start() override { show(); }
    void onTriggerEnter2D(Collider2D&) override { ++inside_; show(); }
    void onTriggerExit2D(Collider2D&) override { --inside_; show(); }
    int inside() const { return inside_; }

private:
    void show();
    int inside_ = 0;
};

class SandboxLightProbe : public Component {
public:
    Light2D* light = nullptr;
    SpriteRenderer* target = nullptr;
    Color seenColor{0.9f, 0.35f, 0.3f, 1};

    void start() override;
    void onDestroy() override;
    bool seen() const { return seen_; }

private:
    LightEvent::Handle enter_ = 0, exit_ = 0;
    Color normal_;
    bool seen_ = false;
};

class SandboxReadout : public Component {
public:
    UILabel* label = nullptr;
    UISlider* slider = nullptr;
    UICenterOnChild* list = nullptr;

    /// Animation event: counts and shows the count.
    void countEvent();
    /// The slider's change list.
    void showSlider();
    /// The list's centring report.
    void showCentered();
    int events() const { return events_; }

private:
    void refresh();
    int events_ = 0;
    std::string sliderText_;
    std::string centeredText_;
};

void registerSystemsProbes(ComponentRegistry& registry);

} // namespace gloam
