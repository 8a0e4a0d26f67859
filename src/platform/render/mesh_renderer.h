#pragma once
// A procedural mesh by name ("light-cone", "chain", "platform", ...) in the object's local
// space, coloured and optionally drawn with a material. A light switches its cone off by
// disabling this component. A name that is no mesh but a sprite draws that sprite's card.
#include "platform/anim/animatable.h"
#include "platform/core/component.h"
#include "platform/render/draw.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gloam {

class ComponentRegistry;
class Material;
class RenderSystem;

namespace art {
struct MeshArt;
}

class MeshRenderer : public Component, public WorldDrawable, public ColorTarget, public MaterialTarget {
public:
    std::string mesh;
    Color color = Color::white();
    /// Scene field "sortingOrder".
    int order = 0;
    /// Local units of the mesh before the object's scale.
    Vec2 size{1, 1};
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

private:
    const art::MeshArt* art() const;
    const Mat4& model() const;

    mutable Mat4 model_;
    mutable std::uint64_t modelVersion_ = 0;
    mutable Vec2 modelSize_;
    mutable const art::MeshArt* art_ = nullptr;
    mutable std::string artName_;
    mutable bool artLooked_ = false;
    std::vector<DrawVertex> local_;
    std::vector<DrawVertex> world_;
    std::string builtFor_;
    std::uint32_t seed_ = 0;
    RenderSystem* system_ = nullptr;
};

void registerMeshRendererComponent(ComponentRegistry& registry);

} // namespace gloam
