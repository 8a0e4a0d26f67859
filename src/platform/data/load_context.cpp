/*
 * Keeps the loader's current place, collects its errors and puts off work that needs the finished
 * object tree. While a file is read, refer and later store steps together with the place they came
 * from; resolve then returns to each place and runs its step, so a late error still names the
 * right object and field. resolve must run after the objects are built, since findPath looks among
 * live objects.
 */
#include "platform/data/load_context.h"

#include "platform/core/scene.h"
#include "platform/data/field_traits.h"
#include "platform/data/scene_library.h"

namespace gloam {

std::string LoadError::text() const
{
    std::string t = file;
    t += ": ";
    t += objectPath.empty() ? "(file)" : objectPath;
    if (!field.empty()) {
        t += ": ";
        t += field;
    }
    t += ": ";
    t += message;
    return t;
}

LoadContext::LoadContext(std::string file, Scene* scene, const SceneLibrary* library)
    : file_(std::move(file)), scene_(scene), library_(library), objectLimit_(kMaxSceneObjects)
{
}

// The two counters run separately but share the limit and the flag: once either passes it, both
// counting methods fail without a second error.
bool LoadContext::count(std::size_t& counter)
{
    if (overBudget_)
        return false;
    if (++counter <= objectLimit_)
        return true;
    overBudget_ = true;
    return error("the file expands to more than " + std::to_string(objectLimit_) + " objects");
}

bool LoadContext::countExpanded() { return count(expanded_); }

bool LoadContext::countBuilt() { return count(builtCount_); }

// Clears the field too, so setField has to come after this call.
void LoadContext::setObject(GameObject* object, std::string path)
{
    object_ = object;
    objectPath_ = std::move(path);
    field_.clear();
}

bool LoadContext::error(std::string message)
{
    // With a limit of 1000, the 1001st call adds the closing note and later ones add nothing.
    if (errors_.size() > kMaxErrors)
        return false;
    if (errors_.size() == kMaxErrors) {
        errors_.push_back({file_, "", "", "more problems follow; only the first " + std::to_string(kMaxErrors) + " are listed"});
        return false;
    }
    // Deferred steps restore an empty path when they have an object, so it is asked for its path
    // here.
    std::string path = objectPath_.empty() && object_ ? object_->path() : objectPath_;
    errors_.push_back({file_, std::move(path), field_, std::move(message)});
    return false;
}

void LoadContext::enter(const Place& p)
{
    object_ = p.object;
    documentRoot_ = p.documentRoot;
    objectPath_ = p.objectPath; // empty when the object gives it
    field_ = p.field;
}

// For a string, true means only that the lookup is queued; an unknown path shows up later in
// errors(). `assign` is kept until resolve, so whatever it captures by reference must stay in
// place until then.
bool LoadContext::refer(const nlohmann::ordered_json& value, std::function<bool(GameObject*, LoadContext&)> assign)
{
    if (value.is_null()) {
        return assign(nullptr, *this);
    }
    if (!value.is_string())
        return error("expected an object path or null, got " + describeJson(value));
    std::string path = value.get<std::string>();
    if (path.empty())
        return error("an empty object path");
    later([path, assign = std::move(assign)](LoadContext& ctx) {
        GameObject* target = ctx.findPath(path, ctx.object(), ctx.documentRoot());
        if (!target) {
            ctx.error("reference \"" + path + "\" does not name an object");
            return;
        }
        assign(target, ctx);
    });
    return true;
}

void LoadContext::later(std::function<void(LoadContext&)> step) { deferred_.push_back({here(), std::move(step)}); }

void LoadContext::resolve()
{
    // Steps may add steps (an action list binds after its target resolved): index-based.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Copied and moved out before the call, because a step that adds steps may reallocate the
        // list.
        Place place = deferred_[i].first;
        auto step = std::move(deferred_[i].second);
        enter(place);
        step(*this);
    }
    deferred_.clear();
}

namespace {

// Among equal names the first live object wins.
GameObject* childNamed(const std::vector<GameObject*>& list, std::string_view name)
{
    for (GameObject* o : list)
        if (o->name() == name && !o->destroyed())
            return o;
    return nullptr;
}

} // namespace

GameObject* LoadContext::findPath(const std::string& path, GameObject* holder, GameObject* documentRoot) const
{
    // The scene root is no object: it is `at` null with atSceneRoot true. From a holder /A/B,
    // "../C" steps up to A and then finds /A/C.
    GameObject* at = nullptr;
    bool atSceneRoot = false;
    std::size_t pos = 0;
    if (path[0] == '/') {
        atSceneRoot = true;
        pos = 1;
    } else if (path == "." || path.starts_with("./") || path == ".." || path.starts_with("../")) {
        at = holder;
    } else if (path == "~" || path.starts_with("~/")) {
        at = documentRoot;
        atSceneRoot = documentRoot == nullptr;
        pos = path.size() > 1 ? 2 : 1;
    } else {
        at = documentRoot;
        atSceneRoot = documentRoot == nullptr;
    }
    if (!at && !atSceneRoot)
        return nullptr;
    while (pos < path.size()) {
        std::size_t end = path.find('/', pos);
        std::string_view segment(path.data() + pos, (end == std::string::npos ? path.size() : end) - pos);
        pos = end == std::string::npos ? path.size() : end + 1;
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            if (!at)
                return nullptr;
            at = at->parent();
            // Going up from a top-level object lands on the scene root; one more ".." fails.
            atSceneRoot = at == nullptr;
            continue;
        }
        const std::vector<GameObject*>& list = atSceneRoot ? scene_->roots() : at->children();
        at = childNamed(list, segment);
        atSceneRoot = false;
        if (!at)
            return nullptr;
    }
    // Null also when the path ends at the scene root itself, as "/" does.
    return at;
}

} // namespace gloam
