#include "platform/core/scene.h"

#include "platform/core/engine.h"

#include <algorithm>

namespace gloam {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex)
{
    components_.reserve(256);
    pendingStart_.reserve(256);
}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent)
{
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    object.parent_ = parent;
    if (parent) {
        parent->attachChild(&object);
        // A child made under an inactive parent starts inactive in the hierarchy, so its
        // components do not wake as they register.
        object.activeInHierarchy_ = parent->activeInHierarchy();
    } else {
        roots_.push_back(&object);
    }
    return object;
}

void Scene::attachRoot(GameObject* object) { roots_.push_back(object); }
void Scene::detachRoot(GameObject* object) { std::erase(roots_, object); }

GameObject* Scene::find(std::string_view name) const
{
    for (const auto& object : objects_)
        if (object->activeInHierarchy() && !object->destroyed() && object->name() == name)
            return object.get();
    return nullptr;
}

void Scene::registerComponent(Component& component)
{
    components_.push_back(&component);
    tickingStale_ = true;
    if (loading_)
        return; // woken by awakeLoaded
    if (component.owner_->activeInHierarchy())
        wake(component);
}

// Brings a component as far as its state allows: awake once in its life, then onEnable if it is
// enabled and its object active. Calling it again on a component that is already enabled does
// nothing.
void Scene::wake(Component& c)
{
    if (c.destroyed_)
        return;
    if (!c.awoken_) {
        // Set before the hook, so a wake triggered from inside awake() does not call it a second
        // time.
        c.awoken_ = true;
        c.awake();
    }
    // The state is read only after awake(), which may itself have disabled or destroyed the
    // component or deactivated its object.
    if (c.enabled_ && c.owner_->activeInHierarchy() && !c.enableNotified_ && !c.destroyed_) {
        c.enableNotified_ = true;
        c.onEnable();
        if (!c.started_)
            pendingStart_.push_back(&c);
    }
}

void Scene::awakeLoaded()
{
    loading_ = false;
    // Room for a few riders on every object (a platform or a crane's pan takes the player and
    // the crates it carries as children) and for every object among the roots, so that play
    // reparents without allocating.
    for (const auto& object : objects_)
        object->children_.reserve(object->children_.size() + 4);
    roots_.reserve(objects_.size());
    awakeFrom(0);
}

// With 13 components listed, awakeFrom(10) considers indices 10 to 12; a start at or past the end
// does nothing.
void Scene::awakeFrom(std::size_t first)
{
    // The list is taken before anything wakes: a waking object may move to the surviving scene
    // and take its components along, and those still asleep wake there. Components created while
    // waking wake as they register.
    if (first >= components_.size())
        return;
    std::vector<Component*> toWake(components_.begin() + static_cast<std::ptrdiff_t>(first), components_.end());
    for (Component* c : toWake)
        if (c && c->owner_->activeInHierarchy())
            c->owner_->scene_->wake(*c);
}

void Scene::activationChanged(GameObject& object, bool active)
{
    if (loading_)
        return;
    // Index-based: a hook may add components to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_)
            continue;
        if (active) {
            wake(c);
        } else {
            // Only a component that was told onEnable is told onDisable; one that was disabled or
            // still asleep gets no call.
            if (c.enableNotified_) {
                c.enableNotified_ = false;
                c.onDisable();
            }
            // Comes after onDisable, so routines started by that hook are stopped as well.
            engine_->routines().stopAll(&c);
        }
    }
}

void Scene::destroy(GameObject& object)
{
    if (object.destroyed_)
        return;
    // Deactivation comes before the mark, while the object still counts as alive.
    object.setActive(false); // onDisable now, onDestroy at the end of the frame
    object.destroyed_ = true;
    // Descendants are marked one by one because flushDestroyed looks at each object's own flag,
    // not at its ancestors.
    for (GameObject* child : object.children_)
        destroy(*child);
    hasDestroyed_ = true;
}

void Scene::destroyComponent(Component& component)
{
    if (component.destroyed_)
        return;
    // The object may stay active here, so the component is disabled directly instead of through
    // activationChanged.
    if (component.enableNotified_) {
        component.enableNotified_ = false;
        component.onDisable();
    }
    engine_->routines().stopAll(&component);
    component.destroyed_ = true;
    hasDestroyed_ = true;
}

void Scene::flushDestroyed()
{
    if (!hasDestroyed_)
        return;
    hasDestroyed_ = false;
    // Index-based: an onDestroy hook may create objects or components.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        for (std::size_t k = 0; k < object->components_.size(); ++k) {
            Component* c = object->components_[k].get();
            if ((c->destroyed_ || object->destroyed_) && c->awoken_) {
                c->awoken_ = false; // onDestroy once
                c->destroyed_ = true;
                c->onDestroy();
            }
        }
    }
    std::erase_if(components_, [](Component* c) { return !c || c->destroyed_; });
    tickingStale_ = true;
    std::erase_if(pendingStart_, [](Component* c) { return !c || c->destroyed_; });
    for (const auto& object : objects_) {
        if (object->destroyed_) {
            if (object->parent_ && !object->parent_->destroyed_)
                object->parent_->detachChild(object.get());
            if (!object->parent_)
                detachRoot(object.get());
            continue;
        }
        std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

void Scene::destroyAll()
{
    std::erase(components_, nullptr);
    // As on any destroy: onDisable first for what was enabled, then onDestroy.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->onDisable();
        }
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->awoken_)
            continue;
        c->awoken_ = false;
        c->onDestroy();
    }
    for (Component* c : components_)
        engine_->routines().stopAll(c);
    components_.clear();
    tickingStale_ = true;
    pendingStart_.clear();
    roots_.clear();
    objects_.clear();
}

void Scene::moveSubtreeTo(GameObject& root, Scene& other)
{
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (GameObject* child : o->children_)
            stack.push_back(child);
    }
    auto inSubtree = [&](const GameObject* o) { return std::find(subtree.begin(), subtree.end(), o) != subtree.end(); };
    detachRoot(&root);
    other.roots_.push_back(&root);
    for (auto& object : objects_) {
        if (object && inSubtree(object.get())) {
            object->scene_ = &other;
            other.objects_.push_back(std::move(object));
        }
    }
    std::erase_if(objects_, [](const auto& o) { return !o; });
    // The moved components leave holes, swept at the end of the frame: a walk over this scene's
    // lists (waking, starting, ticking) may be under way and must not have its next entry shift.
    for (Component*& c : components_)
        if (c && inSubtree(c->owner_)) {
            other.components_.push_back(c);
            c = nullptr;
        }
    for (Component*& c : pendingStart_)
        if (c && inSubtree(c->owner_)) {
            other.pendingStart_.push_back(c);
            c = nullptr;
        }
    for (auto& list : ticking_)
        for (Component*& c : list)
            if (c && inSubtree(c->owner_))
                c = nullptr;
    other.tickingStale_ = true;
    tickingStale_ = true;
    hasDestroyed_ = true;
}

const std::vector<Component*>& Scene::ticking(int tick)
{
    if (tickingStale_) {
        tickingStale_ = false;
        for (int t = 0; t < kTicks; ++t) {
            std::vector<Component*>& list = ticking_[t];
            list.clear();
            list.reserve(components_.capacity());
            for (Component* c : components_)
                if (c && !(c->idleTicks_ & (1u << t)))
                    list.push_back(c);
        }
    }
    return ticking_[tick];
}

} // namespace gloam
