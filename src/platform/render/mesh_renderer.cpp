/*
 * Draws a named mesh by one of three routes: as a sprite when no mesh has that name, as a picture
 * placed over the mesh's bounds, or as triangles built once and transformed at each draw. Enabling
 * registers the component with the render system and disabling removes it. The art lookup, model
 * matrix and local vertices are cached and refreshed when the mesh name, size or transform version
 * they came from changes.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/render/art.h"
#include "platform/render/card.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"

namespace gloam {

void MeshRenderer::awake()
{
    seed_ = RenderSystem::artSeed(gameObject().name(), scene().componentCount());
    local_.reserve(256);
    world_.reserve(256);
}

void MeshRenderer::onEnable()
{
    // system_ doubles as the registered flag, so a repeated enable adds nothing and onDestroy()
    // after onDisable() removes nothing twice.
    if (system_)
        return;
    system_ = engine().system<RenderSystem>();
    if (system_)
        system_->addWorld(this);
}

void MeshRenderer::onDisable()
{
    if (system_)
        system_->removeWorld(this);
    system_ = nullptr;
}

void MeshRenderer::onDestroy() { onDisable(); }

const art::MeshArt* MeshRenderer::art() const
{
    // A failed lookup is cached too, as null; artLooked_ tells that apart from not having looked
    // yet.
    if (!artLooked_ || artName_ != mesh) {
        art_ = art::findMesh(mesh);
        artName_ = mesh;
        artLooked_ = true;
    }
    return art_;
}

const Mat4& MeshRenderer::model() const
{
    const Transform& t = transform();
    if (modelVersion_ != t.worldVersion() || !(modelSize_ == size)) {
        model_ = cardModel(t.localToWorldMatrix(), size, false);
        modelVersion_ = t.worldVersion();
        modelSize_ = size;
    }
    return model_;
}

float MeshRenderer::sortDepth() const { return model().m[3][2]; }

void MeshRenderer::worldBounds(Vec3& min, Vec3& max) const
{
    if (const art::MeshArt* a = art())
        cardBounds(model(), a->lo, a->hi, min, max);
    else
        cardBounds(model(), min, max);
}

void MeshRenderer::drawWorld(DrawContext& ctx)
{
    Color tint = color;
    SpriteStyle style;
    style.seed = seed_;
    if (material)
        material->apply(tint, style);
    const art::MeshArt* a = art();
    if (!a) {
        ctx.sprite(mesh, model(), tint, style);
        return;
    }
    if (!a->picture.empty()) {
        // Bounds from (-1, 0) to (1, 2) give centre (0, 1) and extent (2, 2), which stretches a
        // unit square around the origin exactly over them.
        Vec2 centre = (a->lo + a->hi) * 0.5f, extent = a->hi - a->lo;
        Mat4 place = model() * Mat4::trs({centre.x, centre.y, 0}, Quat::identity(), {extent.x, extent.y, 1});
        if (a->glow)
            style.blend = BlendMode::Additive;
        ctx.sprite(a->picture, place, tint, style);
        return;
    }
    // The cached vertices hold neither tint nor transform, so colour, material and movement can
    // change without a rebuild.
    if (builtFor_ != mesh) {
        local_.clear();
        a->build(local_);
        builtFor_ = mesh;
    }
    const Mat4& m = model();
    world_.clear();
    for (const DrawVertex& v : local_) {
        Vec3 p = m.transformPoint({v.position.x, v.position.y, 0});
        world_.push_back({{p.x, p.y}, {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a}, v.uv});
    }
    // The triangle calls take no style, so additive blending is expressed by which one is called.
    if (a->glow || style.blend == BlendMode::Additive)
        ctx.glowTriangles(world_);
    else
        ctx.triangles(world_);
}

void MeshRenderer::setMaterialFloat(std::string_view name, float value)
{
    // This writes to the shared material, so other renderers holding it change as well.
    if (material)
        material->setFloat(name, value);
}

void registerMeshRendererComponent(ComponentRegistry& registry)
{
    registry.add(Schema<MeshRenderer>("MeshRenderer")
                     .field("mesh", &MeshRenderer::mesh)
                     .field("color", &MeshRenderer::color)
                     .field("sortingOrder", &MeshRenderer::order)
                     .field("size", &MeshRenderer::size)
                     .field("material", &MeshRenderer::material));
}

} // namespace gloam
