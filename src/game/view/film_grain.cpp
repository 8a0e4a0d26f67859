#include "game/view/film_grain.h"

#include "game/helpers.h"
#include "game/view/grain_setting.h"
#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <vector>

namespace gloam {

namespace {

void collect(GameObject& object, std::vector<GameObject*>& out)
{
    out.push_back(&object);
    for (GameObject* child : object.children())
        collect(*child, out);
}

} // namespace

void CPostProcessing::awake()
{
    std::vector<GameObject*> objects;
    collect(gameObject(), objects);
    // Every object of a name is widened; the field keeps the last one.
    for (GameObject* object : objects) {
        const std::string& name = object->name();
        const Vec3 authored = object->transform().localScale();
        if (name == "NoiseAndGrain") {
            _NoiseAndGrain = object;
            layers_.push_back({object, authored, Widen::Both});
        } else if (name == "Scratch") {
            _Scratch = object->getComponent<SpriteRenderer>();
        } else if (name == "filter1") {
            _Filter1 = object;
            filterAuthoredX_ = authored.x;
            layers_.push_back({object, authored, Widen::X});
        } else if (name == "SceneChangeBackGround") {
            _SceneChangeBackGround = object;
            layers_.push_back({object, authored, Widen::X});
        } else if (name == "bg") {
            _BG = object;
            layers_.push_back({object, authored, Widen::X});
        }
    }
    Etc::CalculateSize();
    widen();
    // The filter's flicker (in update) stretches it within these bounds at full strength.
    if (_Filter1)
        if (RenderSystem* renderer = engine().system<RenderSystem>()) {
            float y = _Filter1->transform().localScale().y;
            renderer->expectScale(*_Filter1, {_FilterDefaultScaleX, std::min(y, 0.8f)},
                                  {_FilterDefaultScaleX + 0.1f, std::max(y, 0.9f)});
        }
    if (GameObject* fog = engine().find("fog"); fog && _BG)
        _BG->setActive(false);

    noiseSprite_ = _NoiseAndGrain ? _NoiseAndGrain->getComponent<SpriteRenderer>() : nullptr;
    if (noiseSprite_)
        noiseAlpha_ = noiseSprite_->color.a;
    if (_Scratch) {
        scratchAlpha_ = _Scratch->color.a;
        isScratchOn = _Scratch->enabled();
    }
    applyIntensity(GrainSetting::factor());
}

void CPostProcessing::widen()
{
    screenSizeVersion_ = Etc::iScreenSizeVersion;
    fShiftRatio = std::max(Etc::fScreenWidth / 1280.0f, 1.0f);
    _FilterDefaultScaleX = filterAuthoredX_ * fShiftRatio;
    for (const Layer& layer : layers_) {
        Transform& t = layer.object->transform();
        const Vec3 now = t.localScale();
        if (layer.how == Widen::Both)
            t.setLocalScale({layer.authored.x * fShiftRatio, layer.authored.y * fShiftRatio, now.z});
        else // the filter's height flickers: it keeps the one it has
            t.setLocalScale({layer.authored.x * fShiftRatio, now.y, now.z});
    }
}

void CPostProcessing::update()
{
    if (screenSizeVersion_ != Etc::iScreenSizeVersion)
        widen();
    // The same draws at every intensity, so that the game's random numbers, and with them a
    // replay, do not depend on the player's setting.
    Random& random = engine().random();
    float intensity = GrainSetting::factor();
    if (intensity != appliedFactor_)
        applyIntensity(intensity);
    if (_NoiseAndGrain) {
        Transform& t = _NoiseAndGrain->transform();
        t.setLocalEulerAngles({0, 0, random.range(0.0f, 360.0f)});
        float x = random.range(-0.5f, 0.5f);
        float y = random.range(-0.5f, 0.5f);
        t.setLocalPosition({x, y, 0});
    }
    fTimer += engine().time().deltaTime();
    if (!_Scratch || fTimer <= SCRATCH_HIDDEN_TIME)
        return;
    if (isScratchOn) {
        isScratchOn = false;
        _Scratch->setEnabled(false);
        fTimer = 0;
        // The flicker narrows with the intensity about the middle of its range; at 0 the filter
        // keeps its size.
        float sx = random.range(_FilterDefaultScaleX, _FilterDefaultScaleX + 0.1f * intensity);
        float sy = random.range(0.85f - 0.05f * intensity, 0.85f + 0.05f * intensity);
        // Depth scale stays: a flat card does not need 0 there, and 0 would make its matrix singular.
        if (_Filter1 && intensity > 0)
            _Filter1->transform().setLocalScale({sx, sy, _Filter1->transform().localScale().z});
    } else {
        isScratchOn = true;
        _Scratch->setEnabled(intensity > 0);
        _Scratch->transform().setLocalPosition({random.range(-1.0f, 1.0f), 0, -1});
    }
}

void CPostProcessing::applyIntensity(float factor)
{
    appliedFactor_ = factor;
    if (noiseSprite_) {
        noiseSprite_->color.a = noiseAlpha_ * factor;
        noiseSprite_->setEnabled(factor > 0);
    }
    if (_Scratch) {
        _Scratch->color.a = scratchAlpha_ * factor;
        _Scratch->setEnabled(isScratchOn && factor > 0);
    }
}

void registerCPostProcessing(ComponentRegistry& registry) { registry.add(Schema<CPostProcessing>("CPostProcessing")); }

} // namespace gloam
