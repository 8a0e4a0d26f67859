#pragma once
// The orthographic scene camera. It looks along world +z (larger z is farther away); camera
// space is x right, y up, looking down -z, so worldToCameraMatrix flips z. Screen points are
// pixels with the origin at the bottom left; viewport points are 0..1 with the same origin; the z
// of a viewport or screen point is the distance in front of the camera.
//
// Culling uses cullingMatrix(): projection x worldToCamera unless something set its own (the
// follow camera narrows it to a 5 x 5 box each frame before the camera culls).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace gloam {

class ComponentRegistry;

class Camera : public Component {
public:
    /// Half the view height in world units.
    float orthographicSize = 5;
    /// Scene data kept for the camera's order among cameras; only the main camera draws.
    float depth = 0;
    Color backgroundColor{0.19f, 0.18f, 0.16f, 1};
    /// Depth range seen, as distances along the view; a 2D view sees everything around it by default.
    float nearClipPlane = -1000;
    float farClipPlane = 1000;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

    /// The camera tagged "MainCamera" if one is enabled, else the first enabled camera, or null.
    static Camera* main(const Engine& engine);
    /// Camera::main of the current engine.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    Mat4 cullingMatrix() const;
    void setCullingMatrix(const Mat4& m);
    /// Back to projection x worldToCamera.
    void resetCullingMatrix();
    bool hasCustomCullingMatrix() const { return customCulling_; }

    /// Whether any part of the world box [min, max] lies inside the culling volume.
    bool cullingVolumeOverlaps(Vec3 min, Vec3 max) const;

    Vec3 screenToViewportPoint(Vec3 pixels) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 pixels) const;

private:
    Mat4 culling_;
    bool customCulling_ = false;
    bool listed_ = false;
};

void registerCameraComponent(ComponentRegistry& registry);

} // namespace gloam
