#pragma once
// The old-film look over a scene: the noise and grain layer jumps every frame tick, the scratch
// line flashes for one tick at a new place after at least 0.05 s hidden, and the filter overlay
// takes a new size each time the scratch hides. At creation the layers, the background "bg"
// and the scene-change cover below the component's object are widened for screens wider than
// 1280 UI units, and again from their authored sizes whenever the window's size changes. The
// player's grain intensity fades the grain and the scratch and narrows the
// flicker; at 0 none of them is drawn.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <vector>

namespace gloam {

class ComponentRegistry;
class GameObject;
class SpriteRenderer;

class CPostProcessing : public Component {
public:
    static constexpr float SCRATCH_HIDDEN_TIME = 0.05f;

    void awake() override;
    void update() override;

    float shiftRatio() const { return fShiftRatio; }
    float filterDefaultScaleX() const { return _FilterDefaultScaleX; }
    /// Whether the scratch line is on in the film's own timing (drawn unless the intensity is 0).
    bool scratchOn() const { return isScratchOn; }

private:
    void applyIntensity(float factor);
    /// Sizes the widened layers for the current screen from their authored scales.
    void widen();

    enum class Widen { Both, X };
    struct Layer {
        GameObject* object;
        Vec3 authored;
        Widen how;
    };
    std::vector<Layer> layers_;
    float filterAuthoredX_ = 1;
    int screenSizeVersion_ = 0;

    GameObject* _NoiseAndGrain = nullptr;
    SpriteRenderer* _Scratch = nullptr;
    GameObject* _Filter1 = nullptr;
    GameObject* _SceneChangeBackGround = nullptr;
    GameObject* _BG = nullptr;
    float fTimer = 0;
    float fShiftRatio = 1;
    float _FilterDefaultScaleX = 1;

    bool isScratchOn = false;
    SpriteRenderer* noiseSprite_ = nullptr;
    // Authored alphas, faded by the intensity.
    float noiseAlpha_ = 1;
    float scratchAlpha_ = 1;
    float appliedFactor_ = -1;
};

void registerCPostProcessing(ComponentRegistry& registry);

} // namespace gloam
