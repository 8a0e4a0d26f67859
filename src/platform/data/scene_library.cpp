/*
 * Turns scene JSON into live objects, and stamps out template instances both during a load and at
 * run time. buildText parses the text and hands each top object to buildObject, which first
 * replaces a template instance by its expanded tree, then creates the object, its components and
 * its children, depth first. Once the tree stands, checkPlacement tests world positions and
 * scales, and the LoadContext resolves what it has pending. Problems gather in that context
 * instead of stopping at the first, so a failed load may leave objects in the scene. Parsed
 * templates stay cached in the library and are shared by its const methods.
 */
#include "platform/data/scene_library.h"

#include "platform/core/log.h"
#include "platform/data/json_text.h"
#include "platform/data/schema.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

// An object key missing from this list is reported by buildObject as unknown, so a new key must be
// added here as well as read there.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};

bool isObjectKey(const std::string& key)
{
    for (const char* k : kObjectKeys)
        if (key == k)
            return true;
    return false;
}

// Looks at direct children only. When siblings share a name the first one wins, so an override
// path cannot reach the later ones.
Json* childByName(Json& node, const std::string& name)
{
    if (!node.contains("children") || !node["children"].is_array())
        return nullptr;
    for (Json& child : node["children"])
        if (child.is_object() && child.contains("name") && child["name"] == name)
            return &child;
    return nullptr;
}

// Merges a patch (object keys) into a node, taking its values: plain keys replace, components
// merge by type, children are appended.
void applyPatch(Json& node, Json& patch)
{
    for (auto& [key, value] : patch.items()) {
        if (key == "components" && value.is_array()) {
            Json& list = node["components"];
            // operator[] has just inserted null if the node had no such key, and this turns that
            // into an empty list.
            if (!list.is_array())
                list = Json::array();
            for (Json& c : value) {
                // The first component of the same type takes the patch field by field. A patch
                // {"type": "CBox", "mass": 2} over {"type": "CBox", "mass": 1, "enabled": false}
                // gives mass 2 and stays disabled. A type not found in the list is added as a new
                // component.
                Json* match = nullptr;
                if (c.is_object() && c.contains("type"))
                    for (Json& existing : list)
                        if (existing.is_object() && existing.value("type", Json()) == c["type"]) {
                            match = &existing;
                            break;
                        }
                if (match)
                    for (auto& [field, v] : c.items())
                        (*match)[field] = std::move(v);
                else
                    list.push_back(std::move(c));
            }
        } else if (key == "children" && value.is_array()) {
            Json& list = node["children"];
            if (!list.is_array())
                list = Json::array();
            for (Json& c : value)
                list.push_back(std::move(c));
        } else if (key != "overrides" && key != "template") {
            // The whole value is replaced, so a patched position must give all three axes. A
            // "components" or "children" value that is not a list also lands here, and buildObject
            // then reports it.
            node[key] = std::move(value);
        }
    }
}

} // namespace

SceneLibrary::SceneLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::string SceneLibrary::scenePath(const std::string& sceneName) const
{
    return assetsDir_ + "/scenes/" + sceneName + ".json";
}

std::string SceneLibrary::templatePath(const std::string& templateName) const
{
    return assetsDir_ + "/templates/" + templateName + ".json";
}

// On failure names may be partly filled: a bad scenes[2] leaves the first two entries in it. A
// wrong outer shape leaves names untouched.
bool SceneLibrary::readBuildList(std::vector<std::string>& names, std::string& error) const
{
    std::string path = assetsDir_ + "/scenes/build.json";
    std::string text;
    Json j;
    if (!readTextFile(path, text, error) || !parseJsonText(text, j, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error = path + ": expected {\"scenes\": [name, ...]}";
        return false;
    }
    names.clear();
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        const Json& n = j["scenes"][i];
        if (!n.is_string() || n.get<std::string>().empty()) {
            error = path + ": scenes[" + std::to_string(i) + "]: expected a scene name, got " + describeJson(n);
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    return true;
}

// The scene's own name selects the file. False means at least one problem was logged, not that the
// scene is still empty.
bool SceneLibrary::build(Scene& scene)
{
    std::vector<LoadError> errors = buildFile(scenePath(scene.name()), scene);
    for (const LoadError& e : errors)
        log::error(e.text());
    return errors.empty();
}

std::vector<LoadError> SceneLibrary::buildFile(const std::string& file, Scene& scene) const
{
    std::string text, error;
    if (!readTextFile(file, text, error))
        return {{file, "", "", error}};
    return buildText(text, file, scene);
}

std::vector<LoadError> SceneLibrary::buildText(const std::string& text, const std::string& file, Scene& scene) const
{
    LoadContext ctx(file, &scene, this);
    Json j;
    std::string parseError;
    if (!parseJsonText(text, j, parseError)) {
        ctx.error(parseError);
        return ctx.errors();
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        ctx.error("expected {\"objects\": [...]}");
        return ctx.errors();
    }
    // An unknown key makes the load fail but does not end it, so the objects' own problems show up
    // in the same run.
    for (const auto& [key, value] : j.items())
        if (key != "objects")
            ctx.error("unknown key \"" + key + "\"");
    // The previous flag is restored at the end rather than set to false, so a build started inside
    // another load does not end the outer one's loading state.
    bool wasLoading = scene.loading();
    scene.setLoading(true);
    for (Json& object : j["objects"]) {
        if (ctx.overBudget())
            break;
        buildObject(object, scene, nullptr, nullptr, ctx, "", 1);
    }
    ctx.setObject(nullptr, "");
    // Both steps need the complete tree: a world position depends on all parents, and resolving
    // waits until every object has been built.
    checkPlacement(ctx);
    ctx.resolve();
    scene.setLoading(wasLoading);
    return ctx.errors();
}

// The returned pointer goes into the cache and stays valid while the library lives, since map
// entries do not move and none is erased. Callers must copy the tree before changing it.
const Json* SceneLibrary::loadTemplate(const std::string& name, std::string& error) const
{
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        std::string path = templatePath(name);
        std::string text;
        std::optional<Json> loaded;
        Json j;
        std::string parseError;
        std::error_code ec;
        // The name is tested before any path built from it is opened: "door.red" passes, while
        // "fx/door" and "a..b" are refused.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            error = "template name \"" + name + "\" is not a plain name";
        else if (!std::filesystem::exists(path, ec))
            error = "unknown template \"" + name + "\" (no " + path + ")";
        else if (!readTextFile(path, text, parseError) || !parseJsonText(text, j, parseError))
            error = path + ": " + parseError;
        else if (!j.is_object())
            error = path + ": a template is one object";
        else
            loaded = std::move(j);
        // Failures are not cached, so a template file that is added or corrected later is found on
        // the next request.
        if (!loaded)
            return nullptr;
        it = templates_.emplace(name, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// The template is really loaded and parsed, so a malformed file counts as absent. Success also
// fills the cache for a later instantiate.
bool SceneLibrary::hasTemplate(const std::string& name) const
{
    std::string error;
    return loadTemplate(name, error) != nullptr;
}

// Replaces an instance node in place by a patched copy of its template. The caller must have seen
// the "template" key. Nested instances apply their own overrides during their expansion, so those
// of the outer instance come last and win. A template that includes itself passes at depths 0 to
// 16 and is refused at 17.
bool SceneLibrary::expandTemplate(Json& object, LoadContext& ctx, int depth) const
{
    if (depth > kMaxTemplateNesting)
        return ctx.error("templates nest more than " + std::to_string(kMaxTemplateNesting) +
                         " deep (a template that includes itself?)");
    if (!object["template"].is_string())
        return ctx.error("\"template\" must be a template name");
    std::string error;
    const Json* tpl = loadTemplate(object["template"].get<std::string>(), error);
    if (!tpl)
        return ctx.error(error);
    // A copy is needed because patches change the tree and buildObject moves values out of it,
    // while the cached one serves later instances.
    Json expanded = *tpl;
    // Nested instances first, so that overrides can reach into them. Each node is counted as it
    // is copied, so templates that multiply one another stop at the object limit, not at the
    // end of the memory.
    std::vector<Json*> stack{&expanded};
    while (!stack.empty()) {
        Json* node = stack.back();
        stack.pop_back();
        if (node->is_object() && node->contains("template")) {
            if (!expandTemplate(*node, ctx, depth + 1))
                return false;
            continue; // its own children were walked by its expansion
        }
        if (!ctx.countExpanded())
            return false;
        if (node->is_object() && node->contains("children") && (*node)["children"].is_array())
            for (Json& child : (*node)["children"])
                if (child.is_object())
                    stack.push_back(&child);
    }
    Json overrides = object.contains("overrides") ? std::move(object["overrides"]) : Json();
    // The instance's own keys go in before the overrides, so an override for "" beats them and
    // paths can also reach children added here. Added children that are instances themselves stay
    // unexpanded until buildObject reaches them.
    applyPatch(expanded, object);
    if (!overrides.is_null()) {
        if (!overrides.is_object())
            return ctx.error("\"overrides\" must map object paths to patches");
        // Patches apply in file order, and each path is matched against the names as they are by
        // then. If one patch renames "Arm" to "Limb", the paths after it must say "Limb".
        for (auto& [path, patch] : overrides.items()) {
            Json* node = &expanded;
            std::stringstream segments(path);
            std::string segment;
            // Empty segments are skipped: "" stays at the root, and "/Body//Arm" leads to the same
            // object as "Body/Arm".
            while (node && std::getline(segments, segment, '/'))
                if (!segment.empty())
                    node = childByName(*node, segment);
            if (!node)
                return ctx.error("override \"" + path + "\" names no object of the template");
            if (!patch.is_object())
                return ctx.error("override \"" + path + "\" must be an object patch");
            applyPatch(*node, patch);
        }
    }
    object = std::move(expanded);
    object.erase("template");
    return true;
}

// The loader works on its own copy of the file's tree and takes values out of it as it builds,
// so nothing is copied per level of children.
GameObject* SceneLibrary::buildObject(Json& j, Scene& scene, GameObject* parent, GameObject* documentRoot,
                                      LoadContext& ctx, const std::string& parentPath, int depth) const
{
    // The name is guessed before anything is validated, so that even a malformed object is
    // reported at a path, such as "/Stage/?".
    std::string guessName =
        j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string("?");
    ctx.setObject(nullptr, parentPath + "/" + guessName);
    ctx.setDocumentRoot(documentRoot);
    if (!j.is_object()) {
        ctx.error("expected an object, got " + describeJson(j));
        return nullptr;
    }
    // Top objects have depth 1, so depth 64 is still built and 65 is refused together with
    // everything below it.
    if (depth > kMaxChildDepth) {
        ctx.error("children nest more than " + std::to_string(kMaxChildDepth) + " levels deep");
        return nullptr;
    }
    // Remembered now because the expansion removes the key.
    bool instance = j.contains("template");
    if (instance && !expandTemplate(j, ctx, 0))
        return nullptr;
    for (const auto& [key, value] : j.items())
        if (!isObjectKey(key))
            ctx.error("unknown key \"" + key + "\"");
    // Checked only after expansion, since an instance may take its name from the template.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        ctx.error("every object needs a \"name\"");
        return nullptr;
    }
    if (!ctx.countBuilt())
        return nullptr;
    std::string name = j["name"].get<std::string>();
    std::string path = parentPath + "/" + name;
    GameObject& object = scene.createObject(name, parent);
    // Only a node that still has its "template" key when reached becomes a document root.
    // Instances nested inside a template were expanded along with it, so their objects keep the
    // outer instance as root.
    if (instance)
        documentRoot = &object;
    ctx.setObject(&object, path);
    ctx.setDocumentRoot(documentRoot);
    ctx.noteBuilt(object);

    // True only if the key is present and its value was accepted, so the setters below never run
    // on a default or a rejected value. The field name is set just for the read, so errors
    // recorded there name the key.
    auto readKey = [&](const char* key, auto& value, auto... range) {
        if (!j.contains(key))
            return false;
        ctx.setField(key);
        bool ok = FieldTraits<std::decay_t<decltype(value)>>::read(j[key], value, ctx, range...);
        ctx.setField("");
        return ok;
    };
    std::string tag;
    if (readKey("tag", tag))
        object.setTag(tag);
    int layer = 0;
    if (readKey("layer", layer)) {
        if (layer < 0 || layer > 31) {
            // readKey has already cleared the field name, so it is set again for this message.
            ctx.setField("layer");
            ctx.error("a layer lies in 0..31, got " + std::to_string(layer));
            ctx.setField("");
        } else {
            object.setLayer(layer);
        }
    }
    Vec3 v;
    if (readKey("position", v))
        object.transform().setLocalPosition(v);
    if (readKey("rotation", v))
        object.transform().setLocalEulerAngles(v);
    if (readKey("scale", v, kScaleRange))
        object.transform().setLocalScale(v);
    bool active = true;
    if (readKey("active", active))
        object.setActive(active);

    if (j.contains("components")) {
        if (!j["components"].is_array()) {
            ctx.setField("components");
            ctx.error("expected a list of components");
        } else {
            for (const Json& c : j["components"]) {
                ctx.setObject(&object, path);
                buildComponent(c, object, ctx);
            }
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            ctx.setField("children");
            ctx.error("expected a list of objects");
        } else {
            // The object and its components exist before its children are built, so parents come
            // before children in creation order.
            for (Json& child : j["children"]) {
                if (ctx.overBudget())
                    break;
                buildObject(child, scene, &object, documentRoot, ctx, path, depth + 1);
            }
        }
    }
    return &object;
}

// Local values are each in range, but a chain of them may still place an object, or scale it,
// beyond what the physics can take; the whole chain is checked once the tree stands.
void SceneLibrary::checkPlacement(LoadContext& ctx) const
{
    // With no rotation or scaling, a child at x = 20000 under a parent at x = 90000 passes both
    // local checks but stands at 110000, and is reported here.
    for (GameObject* o : ctx.built()) {
        Vec3 p = o->transform().position();
        Vec3 s = o->transform().lossyScale();
        auto text = [](Vec3 v) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "[%g, %g, %g]", v.x, v.y, v.z);
            return std::string(buf);
        };
        auto outside = [](Vec3 v, double limit) {
            // Written as a negated "inside" test so that NaN, for which every comparison is false,
            // counts as outside.
            return !(std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit);
        };
        if (outside(p, kDataLimit)) {
            ctx.setObject(o, o->path());
            ctx.setField("position");
            ctx.error("lies outside -100000..100000 in the world, at " + text(p));
        }
        // Comparing magnitudes with max alone is enough because the range is symmetric. Local
        // scales of 100 and 20 in one chain multiply to 2000, beyond the limit of 1000.
        if (outside(s, kScaleRange.max)) {
            ctx.setObject(o, o->path());
            ctx.setField("scale");
            ctx.error("the scale in the world, " + text(s) + ", lies outside " +
                      kScaleRange.text());
        }
    }
    ctx.setObject(nullptr, "");
}

void SceneLibrary::buildComponent(const Json& j, GameObject& object, LoadContext& ctx) const
{
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.setField("components");
        ctx.error("a component is {\"type\": NAME, fields...}");
        return;
    }
    std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::global().find(typeName);
    if (!type) {
        ctx.setField(typeName);
        ctx.error("unknown component type \"" + typeName + "\"");
        return;
    }
    // Schema supplies a create function only for default-constructible, non-abstract types, so a
    // name found in the registry may still not yield a component.
    std::unique_ptr<Component> created = ComponentRegistry::global().create(*type);
    if (!created) {
        ctx.setField(typeName);
        ctx.error("component type \"" + typeName + "\" cannot be placed in a scene");
        return;
    }
    // Attached before its fields are read, so the readers work on a component that already belongs
    // to its object. A bad field does not remove it again.
    Component& component = object.addComponent(std::move(created));
    for (const auto& [key, value] : j.items()) {
        if (key == "type")
            continue;
        ctx.setField(typeName + "." + key);
        // Handled ahead of the schema lookup, so a schema field of the same name would never be
        // reached.
        if (key == "enabled") {
            bool enabled = true;
            if (FieldTraits<bool>::read(value, enabled, ctx))
                component.setEnabled(enabled);
            continue;
        }
        const FieldDesc* field = type->findField(key);
        if (!field) {
            ctx.error("unknown field \"" + key + "\" of " + typeName);
            continue;
        }
        // The result is ignored on purpose of going on: one rejected field does not keep the
        // remaining ones from being read.
        field->read(component, value, ctx);
    }
    ctx.setField("");
}

// Feeds buildObject a one-key instance object, so run-time instances follow the same path and
// checks as those in scene files. Any recorded error discards the whole instance.
GameObject* SceneLibrary::instantiate(const TemplateRef& ref, Scene& scene, GameObject* parent) const
{
    LoadContext ctx(templatePath(ref.name), &scene, this);
    Json instance = {{"template", ref.name}};
    bool wasLoading = scene.loading();
    // Taken before building, so that awakeFrom starts at the first component this instance adds.
    std::size_t first = scene.componentCount();
    scene.setLoading(true);
    // Existing ancestors count towards the nesting limit: under a parent that has no parent
    // itself, the instance starts at depth 2.
    int depth = 1;
    for (GameObject* p = parent; p; p = p->parent())
        ++depth;
    GameObject* root = buildObject(instance, scene, parent, nullptr, ctx, parent ? parent->path() : "", depth);
    checkPlacement(ctx);
    ctx.resolve();
    scene.setLoading(wasLoading);
    if (!ctx.ok()) {
        for (const LoadError& e : ctx.errors())
            log::error(e.text());
        if (root)
            scene.destroy(*root);
        return nullptr;
    }
    // Inside a running load the new components are not woken here, because the objects around them
    // may not be complete yet.
    if (!wasLoading)
        scene.awakeFrom(first);
    return root;
}

// An unreadable build list gives an empty result and its error text is dropped; readBuildList
// reports the reason.
std::vector<std::string> SceneLibrary::shippedSceneFiles() const
{
    std::vector<std::string> names;
    std::string error;
    if (!readBuildList(names, error))
        return {};
    std::vector<std::string> files;
    for (const std::string& n : names)
        files.push_back(scenePath(n));
    return files;
}

std::vector<LoadError> SceneLibrary::check(const std::vector<std::string>& files, const SceneCheck& more) const
{
    std::vector<LoadError> all;
    for (const std::string& file : files) {
        // A new engine for each file keeps one scene's objects out of the next check. It ends with
        // the iteration, so the callback must not hold on to the scene.
        Engine engine;
        Scene& scene = engine.activeScene();
        std::vector<LoadError> errors = buildFile(file, scene);
        if (errors.empty() && more)
            more(file, scene, errors);
        all.insert(all.end(), errors.begin(), errors.end());
    }
    return all;
}

// Null clears the reference. A name is tested at load time if the context has a library, so a
// missing template shows up before anything instantiates it.
bool FieldTraits<TemplateRef>::read(const Json& j, TemplateRef& out, LoadContext& ctx)
{
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_string())
        return ctx.error("expected a template name, got " + describeJson(j));
    out.name = j.get<std::string>();
    if (ctx.library() && !ctx.library()->hasTemplate(out.name))
        return ctx.error("unknown template \"" + out.name + "\"");
    return true;
}

} // namespace gloam
