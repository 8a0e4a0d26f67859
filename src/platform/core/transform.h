#pragma once
// Placement of a scene object: local position, Euler angles (degrees) and scale, with the world
// values derived through the parent chain. The world matrix, rotation, scale and inverse are
// cached and re-derived lazily, only after a change of this transform or an ancestor.
#include "platform/core/math.h"

#include <cstdint>

namespace gloam {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    /// Local Euler angles in degrees, each read back in [0, 360).
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const { return localToWorldMatrix().translation(); }
    void setPosition(Vec3 world);
    Quat rotation() const { return world().rotation; }
    void setRotation(Quat world);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    /// World scale, ignoring the shear a rotated parent with uneven scale would add.
    Vec3 lossyScale() const { return world().scale; }
    /// Places the object in the xy plane at a world position and rotation about z (degrees),
    /// keeping its depth: the physics' write-back, in one change.
    void setPose2D(Vec2 position, float zDegrees);

    /// Moves the object by a displacement given in world space.
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    const Mat4& localToWorldMatrix() const { return world().matrix; }
    const Mat4& worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 local) const { return localToWorldMatrix().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().transformPoint(world); }

    /// Changes on every change of the world placement of this object (its own or an ancestor's).
    std::uint64_t worldVersion() const { return version_; }
    /// The newest worldVersion handed out to any transform: unchanged means nothing moved.
    static std::uint64_t latestVersion();

private:
    friend class GameObject;
    struct World {
        Mat4 matrix;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    const World& world() const
    {
        if (worldDirty_)
            refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    void markDirty();
    Mat4 localMatrix() const { return Mat4::trs(localPosition_, localRotation_, localScale_); }
    void setLocalFromMatrix(const Mat4& local);

    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable World world_{};
    mutable Mat4 inverse_{};
    mutable Vec3 worldEuler_{};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool eulerDirty_ = true;
    std::uint64_t version_ = 1;
};

} // namespace gloam
