/*
 * Stores placement in local terms and derives world values on demand. Every setter ends in
 * markDirty, which invalidates the caches of the object and its descendants; the getters rebuild
 * them when next asked. World-space setters convert through the parent and then use the local
 * ones.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"

namespace gloam {
namespace {
// One counter serves all transforms. It starts at 1, the version of a new transform, so the first
// change hands out 2.
std::uint64_t versionCounter = 1;
std::uint64_t nextVersion() { return ++versionCounter; }
} // namespace

std::uint64_t Transform::latestVersion() { return versionCounter; }

Transform* Transform::parent() const
{
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markDirty()
{
    worldDirty_ = true;
    inverseDirty_ = true;
    eulerDirty_ = true;
    version_ = nextVersion();
    // Descends even where a child is already dirty: its version must still change, or a reader
    // comparing versions would miss this move.
    for (GameObject* child : owner_->children())
        child->transform().markDirty();
}

void Transform::setLocalPosition(Vec3 p)
{
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalEulerAngles(Vec3 d)
{
    localEuler_ = {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
    localRotation_ = Quat::euler(localEuler_);
    markDirty();
}

void Transform::setLocalRotation(Quat q)
{
    localEuler_ = q.normalized().eulerAngles();
    // Rebuilt from the angles instead of copied from q, so the two stored forms describe the same
    // rotation.
    localRotation_ = Quat::euler(localEuler_);
    markDirty();
}

void Transform::setLocalScale(Vec3 s)
{
    localScale_ = s;
    markDirty();
}

void Transform::refreshWorld() const
{
    if (const Transform* p = parent()) {
        // Refreshes the parent first if it is dirty, and so on up the chain, so the matrix used
        // here is current.
        const World& up = p->world();
        world_.matrix = up.matrix * localMatrix();
        world_.rotation = up.rotation * localRotation_;
        world_.scale = Vec3::scale(up.scale, localScale_);
    } else {
        world_.matrix = localMatrix();
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    worldDirty_ = false;
}

const Mat4& Transform::worldToLocalMatrix() const
{
    if (inverseDirty_) {
        inverse_ = localToWorldMatrix().inverse();
        inverseDirty_ = false;
    }
    return inverse_;
}

Vec3 Transform::eulerAngles() const
{
    if (eulerDirty_) {
        worldEuler_ = rotation().eulerAngles();
        eulerDirty_ = false;
    }
    return worldEuler_;
}

void Transform::setPose2D(Vec2 position, float zDegrees)
{
    if (!parent() && localEuler_.x == 0 && localEuler_.y == 0) {
        // At the root with only a z rotation, world and local placement are the same.
        localPosition_ = {position.x, position.y, localPosition_.z};
        localEuler_.z = wrapDegrees(zDegrees);
        localRotation_ = Quat::euler(localEuler_);
        markDirty();
        return;
    }
    // Under a parent or with a tilt, the pose goes through world space; the world depth and the x
    // and y angles are read back and passed on to keep them.
    setPosition({position.x, position.y, this->position().z});
    Vec3 e = eulerAngles();
    setEulerAngles({e.x, e.y, zDegrees});
}

void Transform::setPosition(Vec3 world)
{
    Transform* p = parent();
    // With an unrotated, unscaled parent at (10, 0, 0), the world point (12, 5, 0) is stored as
    // (2, 5, 0).
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world)
{
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse must stand on the left;
    // quaternion products do not commute.
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::setLocalFromMatrix(const Mat4& local)
{
    Vec3 t, s;
    Quat r;
    local.decompose(t, r, s);
    localPosition_ = t;
    localEuler_ = r.eulerAngles();
    localRotation_ = Quat::euler(localEuler_);
    localScale_ = s;
    // One call after all the parts are set, so descendants are walked once and not for each part.
    markDirty();
}

} // namespace gloam
