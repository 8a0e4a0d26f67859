/*
 * Keeps a process-wide list of enabled cameras, picks the main one for an engine, and converts
 * points between world, viewport and screen space. Enabling and disabling maintain the list that
 * the main camera lookup walks. The conversions and the projection work out their extents afresh
 * from orthographicSize and the engine's current screen size, so nothing needs updating after a
 * resize. Culling uses the same matrices unless a custom one has been set.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"

#include <algorithm>
#include <vector>

namespace gloam {

namespace {

// Enabled cameras of every live engine, in the order they were enabled.
std::vector<Camera*>& enabledCameras()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

void Camera::onEnable()
{
    // The flag keeps a second enable from listing the camera twice. A camera that is disabled and
    // enabled again goes to the end of the order.
    if (!listed_) {
        enabledCameras().push_back(this);
        listed_ = true;
    }
}

void Camera::onDisable()
{
    auto& list = enabledCameras();
    // The list holds plain pointers, so a camera must leave it before its memory goes. Erasing one
    // that is not listed does nothing, which lets onDestroy repeat this call.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

Camera* Camera::main(const Engine& engine)
{
    Camera* first = nullptr;
    for (Camera* c : enabledCameras()) {
        if (&c->engine() != &engine || !c->isActiveAndEnabled())
            continue;
        // A tagged camera ends the search at once, even when an untagged one was enabled earlier;
        // among several tagged ones the earliest enabled wins.
        if (c->gameObject().compareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

Camera* Camera::main()
{
    Engine* e = Engine::current();
    return e ? main(*e) : nullptr;
}

// At least 1, so that aspect and the viewport conversions never divide by a zero screen size.
int Camera::pixelWidth() const { return std::max(engine().screen().width, 1); }
int Camera::pixelHeight() const { return std::max(engine().screen().height, 1); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::projectionMatrix() const
{
    float h = orthographicSize, w = orthographicSize * aspect();
    return Mat4::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Mat4 Camera::cameraToWorldMatrix() const
{
    // The camera's placement without its scale, with z turned to look down -z.
    const Transform& t = transform();
    // Sits on the right of the product, so it acts first: camera-space (0, 0, -3) becomes local
    // (0, 0, 3), three units ahead.
    Mat4 flip;
    flip.m[2][2] = -1;
    return Mat4::trs(t.position(), t.rotation(), {1, 1, 1}) * flip;
}

Mat4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

// A custom matrix replaces the whole product, so it does not follow later camera moves until it is
// set again or reset.
Mat4 Camera::cullingMatrix() const { return customCulling_ ? culling_ : projectionMatrix() * worldToCameraMatrix(); }

void Camera::setCullingMatrix(const Mat4& m)
{
    culling_ = m;
    customCulling_ = true;
}

void Camera::resetCullingMatrix() { customCulling_ = false; }

bool Camera::cullingVolumeOverlaps(Vec3 min, Vec3 max) const
{
    Mat4 m = cullingMatrix();
    Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 takes max.x, min.y and max.z.
        Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        Vec3 c = m.transformPoint(corner);
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    // Compares the box around the transformed corners, so a turned volume may accept a box that
    // only comes near it. Touching an edge counts as overlap.
    return hi.x >= -1 && lo.x <= 1 && hi.y >= -1 && lo.y <= 1 && hi.z >= -1 && lo.z <= 1;
}

Vec3 Camera::screenToViewportPoint(Vec3 p) const
{
    return {p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight()), p.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const
{
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const
{
    float h = orthographicSize, w = orthographicSize * aspect();
    // With size 5 and aspect 2, viewport (0.75, 0.5, 3) becomes camera-space (5, 0, -3) before it
    // is moved into the world.
    return cameraToWorldMatrix().transformPoint({(v.x * 2 - 1) * w, (v.y * 2 - 1) * h, -v.z});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const
{
    Vec3 c = worldToCameraMatrix().transformPoint(world);
    float h = orthographicSize, w = orthographicSize * aspect();
    return {c.x / w * 0.5f + 0.5f, c.y / h * 0.5f + 0.5f, -c.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vec3 Camera::screenToWorldPoint(Vec3 pixels) const { return viewportToWorldPoint(screenToViewportPoint(pixels)); }

void registerCameraComponent(ComponentRegistry& registry)
{
    registry.add(Schema<Camera>("Camera")
                     .field("orthographicSize", &Camera::orthographicSize)
                     .field("depth", &Camera::depth)
                     .field("backgroundColor", &Camera::backgroundColor)
                     .field("nearClipPlane", &Camera::nearClipPlane)
                     .field("farClipPlane", &Camera::farClipPlane));
}

} // namespace gloam
