/*
 * Simulates the water line as two parallel arrays, heights and speeds, with one entry per column.
 * awake sizes both and must come before splash, which indexes a column directly. splash changes
 * speeds only, and the next fixed step turns them into heights. The box is measured anew on each
 * query, so a moving object carries its waves along.
 */
#include "platform/water/water_surface.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

namespace gloam {

void WaterSurface::setDamping(float damping) { damping_ = std::clamp(damping, 0.0f, 1.0f); }

void WaterSurface::setSpringConstant(float k) { springConstant_ = std::clamp(k, 0.0f, 1.0f); }

void WaterSurface::setSpread(float spread) { spread_ = std::clamp(spread, 0.0f, kMaxSpread); }

void WaterSurface::awake()
{
    collider_ = gameObject().getComponent<BoxCollider2D>();
    makeColumns();
}

void WaterSurface::onEnable()
{
    // A set renderer_ marks the surface as registered, so enabling twice adds it once.
    if (renderer_)
        return;
    renderer_ = engine().system<RenderSystem>();
    if (renderer_)
        renderer_->addWorld(this);
}

void WaterSurface::onDisable()
{
    if (renderer_)
        renderer_->removeWorld(this);
    renderer_ = nullptr;
}

// After an earlier disable renderer_ is null, so nothing is removed twice.
void WaterSurface::onDestroy() { onDisable(); }

WaterSurface::Box WaterSurface::box() const
{
    if (collider_ && !collider_->destroyed()) {
        Bounds b = collider_->bounds();
        return {b.min().x, b.max().x, b.min().y, b.max().y};
    }
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    // A mirrored object has a negative scale; the absolute value keeps left below right and bottom
    // below top.
    Vec2 half{size.x * std::fabs(scale.x) * 0.5f, size.y * std::fabs(scale.y) * 0.5f};
    Vec2 c = t.position().xy();
    return {c.x - half.x, c.x + half.x, c.y - half.y, c.y + half.y};
}

void WaterSurface::makeColumns()
{
    Box b = box();
    float width = b.right - b.left;
    // One more column than gaps: a width of 4 gives 80 gaps and 81 columns. The minimum is 2
    // because column positions divide by the count less one.
    int n = static_cast<int>(std::lround(width / kColumnSpacing)) + 1;
    n = std::clamp(n, 2, kMaxColumns);
    heights_.assign(static_cast<std::size_t>(n), 0.0f);
    speeds_.assign(static_cast<std::size_t>(n), 0.0f);
    // A filled quad and a line quad between each pair of columns.
    mesh_.reserve(static_cast<std::size_t>(n - 1) * 12);
}

void WaterSurface::calm()
{
    std::fill(heights_.begin(), heights_.end(), 0.0f);
    std::fill(speeds_.begin(), speeds_.end(), 0.0f);
}

float WaterSurface::columnX(int i) const
{
    Box b = box();
    return b.left + (b.right - b.left) * static_cast<float>(i) / static_cast<float>(columnCount() - 1);
}

int WaterSurface::columnAt(float x) const
{
    Box b = box();
    float width = b.right - b.left;
    if (!(width > 0))
        return 0;
    float t = (x - b.left) / width * static_cast<float>(columnCount() - 1);
    return std::clamp(static_cast<int>(std::lround(t)), 0, columnCount() - 1);
}

float WaterSurface::restLevel() const { return box().top; }

void WaterSurface::splash(float x, float velocity)
{
    // A single NaN would pass from neighbour to neighbour with each step and never settle.
    if (!std::isfinite(x) || !std::isfinite(velocity))
        return;
    // Column speeds are per step.
    const float push = velocity * Time::kFixedDeltaTime;
    const Box b = box();
    const int n = columnCount();
    const float spacing = (b.right - b.left) / static_cast<float>(n - 1);
    const float reach = 0.5f * splashWidth;
    int centre = columnAt(x);
    speeds_[static_cast<std::size_t>(centre)] += push;
    // A splash no wider than two gaps moves the nearest column alone.
    if (!(spacing > 0) || !(reach > spacing))
        return;
    int span = static_cast<int>(reach / spacing);
    for (int d = 1; d <= span; ++d) {
        // With reach 0.15 and spacing 0.05 the first neighbours get 0.75 of the push and the
        // second 0.25, falling to 0 at the edge.
        float w = 0.5f * (1 + std::cos(kPi * static_cast<float>(d) * spacing / reach));
        if (centre - d >= 0)
            speeds_[static_cast<std::size_t>(centre - d)] += push * w;
        if (centre + d < n)
            speeds_[static_cast<std::size_t>(centre + d)] += push * w;
    }
}

void WaterSurface::fixedUpdate() { step(); }

void WaterSurface::step()
{
    const std::size_t n = heights_.size();
    // Speeds first from one state of the heights, then the heights; the ends mirror themselves.
    for (std::size_t i = 0; i < n; ++i) {
        float h = heights_[i];
        float left = i > 0 ? heights_[i - 1] : h;
        float right = i + 1 < n ? heights_[i + 1] : h;
        // With the defaults, a resting column at height 1 between flat ones gets 0.98 · (0.25 ·
        // -2) - 0.02 = -0.51, and each flat neighbour 0.98 · 0.25 = 0.245.
        speeds_[i] = (1 - damping_) * (speeds_[i] + spread_ * (left + right - 2 * h)) - springConstant_ * h;
    }
    for (std::size_t i = 0; i < n; ++i)
        heights_[i] += speeds_[i];
}

void WaterSurface::onTriggerEnter2D(Collider2D& other)
{
    Rigidbody2D* body = other.attachedRigidbody();
    if (!body || body->bodyType() != BodyType::Dynamic)
        return;
    // A body falling at 10 with splashScale 0.3 passes -3, which splash turns into -0.06 per step.
    splash(other.bounds().center.x, body->velocity().y * splashScale);
}

} // namespace gloam
