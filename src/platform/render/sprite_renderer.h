#pragma once
// A world sprite: a named procedural picture on a flat card in the scene, tinted by a colour
// whose alpha fades it, optionally drawn with a shared material (the player's dissolve).
#include "platform/anim/animatable.h"
#include "platform/core/component.h"
#include "platform/render/draw.h"

#include <cstdint>
#include <string>

namespace gloam {

class ComponentRegistry;
class Material;
class RenderSystem;

class SpriteRenderer : public Component, public WorldDrawable, public ColorTarget, public MaterialTarget {
public:
    /// Name of the picture in the art table ("player", "box", "bg", ...).
    std::string sprite;
    Color color = Color::white();
    /// Scene field "sortingOrder": lower orders draw first, under higher ones.
    int order = 0;
    bool flipX = false;
    /// World units of the card before the object's scale.
    Vec2 size{1, 1};
    /// Shared by name; null draws the plain picture.
    Material* material = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void drawWorld(DrawContext& ctx) override;
    int sortingOrder() const override { return order; }
    float sortDepth() const override;
    void worldBounds(Vec3& min, Vec3& max) const override;

    Color animColor() const override { return color; }
    void setAnimColor(Color c) override { color = c; }
    void setMaterialFloat(std::string_view name, float value) override;

    /// The card's placement this frame (unit quad to world).
    const Mat4& model() const;

private:
    mutable Mat4 model_;
    mutable std::uint64_t modelVersion_ = 0;
    mutable Vec2 modelSize_;
    mutable bool modelFlip_ = false;
    std::uint32_t seed_ = 0;
    RenderSystem* system_ = nullptr;
};

void registerSpriteRendererComponent(ComponentRegistry& registry);

} // namespace gloam
