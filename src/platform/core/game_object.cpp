/*
 * Keeps the object tree and the cached active flags in step. A change of the own flag or of the
 * parent ends in updateActiveInHierarchy, which recomputes the cached state downwards and tells
 * the scene about each object whose state flipped. Roots are listed by the scene and other objects
 * by their parent, so re-parenting moves an object from one list to the other.
 */
#include "platform/core/game_object.h"

#include "platform/core/scene.h"

#include <algorithm>
#include <cassert>

namespace gloam {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer)
{
    assert(layer >= 0 && layer < 32);
    // Builds without assertions still store a usable mask bit: 40 becomes 31 and -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::setActive(bool active)
{
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::updateActiveInHierarchy(bool parentActive)
{
    bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) {
        // Children may still differ when this object was toggled while its parent was inactive.
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeInHierarchy_ != (now && children_[i]->activeSelf_))
                children_[i]->updateActiveInHierarchy(now);
        return;
    }
    // Stored before the scene is told, so code run from that call already reads the new state.
    activeInHierarchy_ = now;
    scene_->activationChanged(*this, now);
    // Index-based: an onEnable or onDisable hook may re-parent objects.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->updateActiveInHierarchy(now);
}

void GameObject::attachChild(GameObject* child) { children_.push_back(child); }

void GameObject::detachChild(GameObject* child) { std::erase(children_, child); }

bool GameObject::isDescendantOf(const GameObject& ancestor) const
{
    for (GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor)
            return true;
    return false;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays)
{
    // Besides the no-op case, this refuses cycles. The object itself needs its own test because
    // isDescendantOf starts at the parent.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this)))
        return;
    assert(!parent || &parent->scene() == scene_);
    // Taken before the links change, since the world matrix depends on the old parent.
    Mat4 world = transform_.localToWorldMatrix();
    if (parent_)
        parent_->detachChild(this);
    else
        scene_->detachRoot(this);
    parent_ = parent;
    if (parent_)
        parent_->attachChild(this);
    else
        scene_->attachRoot(this);
    if (worldPositionStays) {
        // With an unrotated, unscaled parent at x = 10, a child at world x = 13 gets local x = 3.
        Mat4 local = parent_ ? parent_->transform().localToWorldMatrix().inverse() * world : world;
        transform_.setLocalFromMatrix(local);
    } else {
        transform_.markDirty();
    }
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

std::string GameObject::path() const
{
    std::string p = parent_ ? parent_->path() : std::string();
    return p + "/" + name_;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component)
{
    Component& c = *component;
    c.owner_ = this;
    // The move empties the parameter, so the code below works through the reference taken earlier.
    components_.push_back(std::move(component));
    scene_->registerComponent(c);
    return c;
}

std::weak_ptr<const void> GameObject::lifeToken() const
{
    // Created on first request. The object keeps the strong reference and hands out weak ones,
    // which is why they expire with it.
    if (!life_)
        life_ = std::make_shared<const int>(0);
    return life_;
}

bool GameObject::hasComponent(const Component* component) const
{
    return std::any_of(components_.begin(), components_.end(), [&](const auto& c) { return c.get() == component; });
}

} // namespace gloam
