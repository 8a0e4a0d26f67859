#pragma once
// One loaded scene: its objects in creation order, the flat list of their components for the
// ticks, and the lookups. Destruction is deferred to the end of the frame.
#include "platform/core/game_object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    /// A new object, active, under parent (or at the root).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Destroys the object and its descendants at the end of the frame (onDestroy then).
    void destroy(GameObject& object);
    void destroyComponent(Component& component);

    /// The first active object with that name, in creation order.
    GameObject* find(std::string_view name) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T>
    void findComponents(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (const auto& object : objects_)
            if (!object->destroyed() && (includeInactive || object->activeInHierarchy()))
                object->getComponents(out);
    }
    template <class T>
    T* findComponent(bool includeInactive = false) const
    {
        for (const auto& object : objects_)
            if (!object->destroyed() && (includeInactive || object->activeInHierarchy()))
                if (T* t = object->getComponent<T>())
                    return t;
        return nullptr;
    }

    /// While set, new components wait for awakeLoaded() instead of waking at once.
    void setLoading(bool loading) { loading_ = loading; }
    bool loading() const { return loading_; }
    /// Wakes every active component created while loading, in creation order.
    void awakeLoaded();
    /// Wakes the components registered from index `first` on (a template instance built at run time).
    void awakeFrom(std::size_t first);
    std::size_t componentCount() const { return components_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Engine;

    void registerComponent(Component& component);
    void wake(Component& component);
    void activationChanged(GameObject& object, bool active);
    void attachRoot(GameObject* object);
    void detachRoot(GameObject* object);
    /// Takes an object subtree out of this scene (for survivors); returns ownership in order.
    void moveSubtreeTo(GameObject& root, Scene& other);
    void flushDestroyed();
    void destroyAll();

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool loading_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_; // creation order; holes (moved away) swept at the end of a frame
    /// For each tick (fixed, update, late, pre-cull), the components whose type uses it, in
    /// creation order; made again from components_ before the first walk after it changes.
    static constexpr int kTicks = 4;
    std::vector<Component*> ticking_[kTicks];
    bool tickingStale_ = true;
    /// The components that take tick (its index above), brought up to date first.
    const std::vector<Component*>& ticking(int tick);
    std::vector<Component*> pendingStart_;
    bool hasDestroyed_ = false;
};

} // namespace gloam
