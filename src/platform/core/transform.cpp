#include "platform/core/transform.h"

#include "platform/core/game_object.h"

namespace gloam {
namespace {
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
    version_ = nextVersion();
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
    markDirty();
}

void Transform::setLocalRotation(Quat q)
{
    localEuler_ = q.normalized().eulerAngles();
    markDirty();
}

void Transform::setLocalScale(Vec3 s)
{
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorldMatrix() const
{
    if (worldDirty_) {
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
        worldDirty_ = false;
    }
    return world_;
}

void Transform::setPosition(Vec3 world)
{
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const
{
    Transform* p = parent();
    return p ? p->rotation() * localRotation() : localRotation();
}

void Transform::setRotation(Quat world)
{
    Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

Vec3 Transform::lossyScale() const
{
    Transform* p = parent();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setLocalFromMatrix(const Mat4& local)
{
    Vec3 t, s;
    Quat r;
    local.decompose(t, r, s);
    localPosition_ = t;
    localEuler_ = r.eulerAngles();
    localScale_ = s;
    markDirty();
}

} // namespace gloam
