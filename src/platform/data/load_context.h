#pragma once
// What the loader knows while it reads one file: where it is (file, object path, field) for
// messages, and the references it resolves once the whole file has been read.
#include "platform/core/game_object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace gloam {

class Scene;
class SceneLibrary;

struct LoadError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;
    /// "file: /Object/Path: Component.field: message"
    std::string text() const;
};

class LoadContext {
public:
    LoadContext(std::string file, Scene* scene, const SceneLibrary* library);

    const std::string& file() const { return file_; }
    Scene* scene() const { return scene_; }
    const SceneLibrary* library() const { return library_; }

    /// The object being read and its path for messages.
    void setObject(GameObject* object, std::string path);
    GameObject* object() const { return object_; }
    const std::string& objectPath() const { return objectPath_; }
    /// Root of the template instance being read (nullptr in a scene file's own objects).
    void setDocumentRoot(GameObject* root) { documentRoot_ = root; }
    GameObject* documentRoot() const { return documentRoot_; }
    void setField(std::string field) { field_ = std::move(field); }
    const std::string& field() const { return field_; }

    /// Records a problem at the current place; always returns false. Past kMaxErrors problems a
    /// last one says so and the rest are dropped.
    bool error(std::string message);
    const std::vector<LoadError>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    /// Problems kept of one file.
    static constexpr std::size_t kMaxErrors = 1000;

    /// Counts one object copied out of a template, or one object built; false (with the error
    /// recorded once) past `limit`, after which overBudget() holds.
    bool countExpanded();
    bool countBuilt();
    bool overBudget() const { return overBudget_; }
    void setObjectLimit(std::size_t limit) { objectLimit_ = limit; }
    /// The objects built so far, in the order they were made.
    void noteBuilt(GameObject& object) { built_.push_back(&object); }
    const std::vector<GameObject*>& built() const { return built_; }

    /// Resolves an object path once the whole file is read. null is allowed (assigns nullptr).
    /// Paths: "/A/B" from the scene root; "~/A" or "A" from the template instance root (the scene
    /// root in a scene file); "." and "./A", ".." and "../A" from the object that holds the field.
    bool refer(const nlohmann::ordered_json& value, std::function<bool(GameObject*, LoadContext&)> assign);
    /// Runs after every reference has been resolved, at the same recorded place.
    void later(std::function<void(LoadContext&)> step);
    void resolve();

    GameObject* findPath(const std::string& path, GameObject* holder, GameObject* documentRoot) const;

private:
    bool count(std::size_t& counter);

    struct Place {
        GameObject* object;
        GameObject* documentRoot;
        std::string objectPath;
        std::string field;
    };
    // A place with an object finds its path again from the object, so that deferred steps do not
    // each hold a copy of a long path.
    Place here() const { return {object_, documentRoot_, object_ ? std::string() : objectPath_, field_}; }
    void enter(const Place& p);

    std::string file_;
    Scene* scene_;
    const SceneLibrary* library_;
    GameObject* object_ = nullptr;
    GameObject* documentRoot_ = nullptr;
    std::string objectPath_;
    std::string field_;
    std::vector<LoadError> errors_;
    std::vector<std::pair<Place, std::function<void(LoadContext&)>>> deferred_;
    std::vector<GameObject*> built_;
    std::size_t expanded_ = 0;
    std::size_t builtCount_ = 0;
    std::size_t objectLimit_;
    bool overBudget_ = false;
};

} // namespace gloam
