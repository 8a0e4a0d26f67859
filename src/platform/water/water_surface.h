#pragma once
// The surface of a water volume: a row of spring columns across the top of the water's box,
// each pulled back towards the rest line and pulling on its neighbours, so that a splash
// spreads out as waves and settles.
//
// The box is the world bounds of the BoxCollider2D on the same object (the water's trigger on
// layer 4), so the drawn surface stands where the water's top is and follows the object when a
// mover raises it; an object without one uses `size` around its position, scaled by the
// object's world scale. Columns stand about every 0.05 units (at most 2000 across); a box whose
// width changes keeps its columns and spaces them out.
//
// The simulation advances once per physics step (0.02 s), so it runs the same at every frame
// rate. Per step and column, with h the height above rest and v the change per step:
//   v = (1 − damping)·(v + spread·(h_left + h_right − 2h)) − springConstant·h;  h += v.
// Damping also holds back what the neighbours pass on, so damping 1 with spring constant 1
// flattens the surface in one step, whatever the spread (the stiff, calm surface); 0.02 and
// 0.02 let waves ring for seconds. Damping and spring constant are kept within [0, 1], spread
// within [0, 0.5]; the surface settles for every mix of them.
//
// A dynamic body whose collider enters the water's trigger makes a splash at its x, pushed by
// its vertical speed times splashScale.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw.h"

#include <vector>

namespace gloam {

class BoxCollider2D;
class RenderSystem;

class WaterSurface : public Component, public WorldDrawable {
public:
    static constexpr float kColumnSpacing = 0.05f;
    static constexpr int kMaxColumns = 2000;
    static constexpr float kMaxSpread = 0.5f;

    /// Box of the water in the object's local units, used when it has no BoxCollider2D.
    Vec2 size{4, 2};
    /// Share of a body's vertical speed (world units per second) given to the surface.
    float splashScale = 0.3f;
    /// World units of surface that one splash pushes, fading out to its edge.
    float splashWidth = 0.3f;
    /// The water below the surface line.
    Color color{0.06f, 0.1f, 0.14f, 0.72f};
    /// The thin line along the surface.
    Color surfaceColor{0.55f, 0.68f, 0.76f, 0.85f};
    /// World units.
    float lineWidth = 0.035f;
    /// Scene field "sortingOrder".
    int order = 0;

    float damping() const { return damping_; }
    void setDamping(float damping);
    float springConstant() const { return springConstant_; }
    void setSpringConstant(float k);
    float spread() const { return spread_; }
    void setSpread(float spread);

    /// Pushes the surface at world x with a speed in world units per second (negative: down).
    void splash(float x, float velocity);
    /// Puts every column back at rest.
    void calm();

    int columnCount() const { return static_cast<int>(heights_.size()); }
    /// Height of a column above the rest line (world units).
    float columnHeight(int i) const { return heights_[static_cast<std::size_t>(i)]; }
    /// World x of a column.
    float columnX(int i) const;
    /// The column nearest to world x (clamped to the surface).
    int columnAt(float x) const;
    /// World y of the surface where it rests.
    float restLevel() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(Collider2D& other) override;

    void drawWorld(DrawContext& ctx) override;
    int sortingOrder() const override { return order; }
    float sortDepth() const override;
    void worldBounds(Vec3& min, Vec3& max) const override;

private:
    struct Box {
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    Box box() const;
    void makeColumns();
    void step();

    float damping_ = 0.02f;
    float springConstant_ = 0.02f;
    float spread_ = 0.25f;

    BoxCollider2D* collider_ = nullptr;
    RenderSystem* renderer_ = nullptr;
    std::vector<float> heights_;
    std::vector<float> speeds_;
    std::vector<DrawVertex> mesh_;
};

} // namespace gloam
