/*
 * Draws a named picture as a card in the scene, registered with the render system while the
 * component is enabled. Sorting, bounds and drawing all go through model(), which rebuilds the
 * card's matrix only when one of its inputs has changed. Drawing combines the stored colour and
 * seed with the optional material.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/render/card.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"

namespace gloam {

void SpriteRenderer::awake() { seed_ = RenderSystem::artSeed(gameObject().name(), scene().componentCount()); }

void SpriteRenderer::onEnable()
{
    // A second enable stops here, so the sprite is not added twice.
    if (system_)
        return;
    system_ = engine().system<RenderSystem>();
    if (system_)
        system_->addWorld(this);
}

void SpriteRenderer::onDisable()
{
    if (system_)
        system_->removeWorld(this);
    system_ = nullptr;
}

void SpriteRenderer::onDestroy() { onDisable(); }

const Mat4& SpriteRenderer::model() const
{
    const Transform& t = transform();
    // size and flipX are public fields that change without notice, so they are compared along with
    // the transform's version.
    if (modelVersion_ != t.worldVersion() || !(modelSize_ == size) || modelFlip_ != flipX) {
        model_ = cardModel(t.localToWorldMatrix(), size, flipX);
        modelVersion_ = t.worldVersion();
        modelSize_ = size;
        modelFlip_ = flipX;
    }
    return model_;
}

float SpriteRenderer::sortDepth() const { return model().m[3][2]; }

void SpriteRenderer::worldBounds(Vec3& min, Vec3& max) const { cardBounds(model(), min, max); }

void SpriteRenderer::drawWorld(DrawContext& ctx)
{
    // A copy, so what the material does to the tint in this draw does not build up in color.
    Color tint = color;
    SpriteStyle style;
    style.seed = seed_;
    if (material)
        material->apply(tint, style);
    ctx.sprite(sprite, model(), tint, style);
}

void SpriteRenderer::setMaterialFloat(std::string_view name, float value)
{
    if (material)
        material->setFloat(name, value);
}

void registerSpriteRendererComponent(ComponentRegistry& registry)
{
    registry.add(Schema<SpriteRenderer>("SpriteRenderer")
                     .field("sprite", &SpriteRenderer::sprite)
                     .field("color", &SpriteRenderer::color)
                     .field("sortingOrder", &SpriteRenderer::order)
                     .field("flipX", &SpriteRenderer::flipX)
                     .field("size", &SpriteRenderer::size)
                     .field("material", &SpriteRenderer::material));
}

} // namespace gloam
