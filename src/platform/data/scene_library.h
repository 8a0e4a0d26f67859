#pragma once
// Scene files and templates on disk, and the building of scenes and template instances from them.
//
// A scene file is {"objects": [object, ...]}. An object is
//   {"name": ..., "tag": ..., "layer": 0..31, "active": bool, "position": [x, y, z],
//    "rotation": [x, y, z] (degrees), "scale": [x, y, z], "components": [...], "children": [...]}
// or a template instance {"template": NAME, ...the same keys..., "overrides": {PATH: patch}},
// where PATH names an object inside the template ("" for its root) and a patch has the keys of an
// object; a patch's components merge into the template's component of the same type, or are
// added. A component is {"type": NAME, "enabled": bool, field: value, ...}.
//
// Limits, each refused with a located error: children nest at most kMaxChildDepth levels, a file
// expands to at most kMaxSceneObjects objects, every number lies in its field's range, and every
// object's place in the world within -100000..100000.
#include "platform/core/engine.h"
#include "platform/data/field_traits.h"
#include "platform/data/load_context.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gloam {

/// Levels of children a scene may nest, counting its top objects as the first.
inline constexpr int kMaxChildDepth = 64;
/// Templates that include templates, this many deep at most.
inline constexpr int kMaxTemplateNesting = 16;
/// The objects of a scene file once its templates are expanded.
inline constexpr std::size_t kMaxSceneObjects = 100000;
/// An object's scale, on each axis and in the world.
inline constexpr Range kScaleRange = Range::between(-1000, 1000);

/// A template named in a field; instanced at run time (effect pools and the like).
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

class SceneLibrary : public SceneSource, public EngineSystem {
public:
    explicit SceneLibrary(std::string assetsDir);

    const std::string& assetsDir() const { return assetsDir_; }
    std::string scenePath(const std::string& sceneName) const;
    std::string templatePath(const std::string& templateName) const;

    /// Reads assets/scenes/build.json: {"scenes": [name, ...]}.
    bool readBuildList(std::vector<std::string>& names, std::string& error) const;

    /// SceneSource: builds assets/scenes/<name>.json into the scene; problems are logged.
    bool build(Scene& scene) override;
    /// Builds a scene file into the scene; returns every problem found.
    std::vector<LoadError> buildFile(const std::string& file, Scene& scene) const;
    /// Builds JSON text (tests) as if read from `file`.
    std::vector<LoadError> buildText(const std::string& text, const std::string& file, Scene& scene) const;

    /// Whether a template of that name exists.
    bool hasTemplate(const std::string& name) const;
    /// Creates a template instance under parent and wakes it; nullptr (logged) on failure.
    GameObject* instantiate(const TemplateRef& ref, Scene& scene, GameObject* parent = nullptr) const;

    /// What a caller checks further in a scene file that loaded without problems.
    using SceneCheck = std::function<void(const std::string& file, const Scene& scene, std::vector<LoadError>& problems)>;
    /// Validates scene files without running them: every problem, one per entry.
    std::vector<LoadError> check(const std::vector<std::string>& files, const SceneCheck& more = {}) const;
    /// Every scene file of the build list.
    std::vector<std::string> shippedSceneFiles() const;

private:
    const nlohmann::ordered_json* loadTemplate(const std::string& name, std::string& error) const;
    bool expandTemplate(nlohmann::ordered_json& object, LoadContext& ctx, int depth) const;
    GameObject* buildObject(nlohmann::ordered_json& j, Scene& scene, GameObject* parent, GameObject* documentRoot,
                            LoadContext& ctx, const std::string& parentPath, int depth) const;
    void checkPlacement(LoadContext& ctx) const;
    void buildComponent(const nlohmann::ordered_json& j, GameObject& object, LoadContext& ctx) const;

    std::string assetsDir_;
    mutable std::map<std::string, std::optional<nlohmann::ordered_json>> templates_;
};

template <>
struct FieldTraits<TemplateRef> {
    static bool read(const nlohmann::ordered_json& j, TemplateRef& out, LoadContext& ctx);
};

} // namespace gloam
