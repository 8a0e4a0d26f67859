/*
 * Holds one node of the scene tree: its flags, its links to parent and children, and the
 * components it owns. The node itself is owned by its Scene, so the parent and child links are
 * plain pointers. Destruction has two stages: Scene::destroy marks the node and its descendants,
 * and Scene::flushDestroyed later frees them, so marked entries can still be met in the lists
 * until then. The component queries therefore skip marked components, and they match by
 * dynamic_cast, so a component is found by a base class too.
 */
#pragma once
// A named, tagged node of a scene with a layer, an active flag, a parent, children, a transform
// and components. Objects are created and destroyed through their Scene.
#include "platform/core/component.h"
#include "platform/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    bool isDescendantOf(const GameObject& ancestor) const;
    /// Path from the scene root, "/A/B/C".
    std::string path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& addComponent(Args&&... args)
    {
        // The concrete type is known only here, so madeAs gets it before ownership passes to the
        // overload that sees a plain Component.
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        made->template madeAs<T>();
        return static_cast<T&>(addComponent(std::move(made)));
    }
    template <class T>
    T* getComponent() const
    {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    // Appends without clearing out, which lets getComponentsInChildren gather a whole subtree into
    // one vector.
    template <class T>
    void getComponents(std::vector<T*>& out) const
    {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
    }
    /// This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const
    {
        // An inactive node ends the search for its whole branch: with A active, B below it
        // inactive and C below B, a search from A looks into neither B nor C.
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = getComponent<T>())
            return t;
        for (GameObject* child : children_)
            if (T* t = child->getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy_)
            return;
        getComponents(out);
        for (GameObject* child : children_)
            child->getComponentsInChildren(out, includeInactive);
    }
    bool hasComponent(const Component* component) const;

    /// Expires when the object is freed; for references kept past the object's lifetime
    /// (action lists, callbacks).
    std::weak_ptr<const void> lifeToken() const;

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;

    void updateActiveInHierarchy(bool parentActive);
    void attachChild(GameObject* child);
    void detachChild(GameObject* child);

    // A pointer, not a reference, since Scene::moveSubtreeTo points it at another scene.
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Kept apart from activeSelf_: Scene::createObject copies the parent's value here, so a child
    // made under an inactive parent is inactive while its own flag stays true.
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    // Set by Scene::destroy, which returns at once for an object already marked, so destroying
    // twice has no further effect.
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::shared_ptr<const int> life_;
    Transform transform_;
};

} // namespace gloam
