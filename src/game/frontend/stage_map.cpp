/*
 * Turns a stage's scene file into a small drawing. Waking finds the file through the scene
 * library, flattens its objects into a list of shapes in stage units, and works out one scale and
 * one middle point that fit them to the widget. Drawing then only maps and cuts those shapes and
 * reads no file again. A reading error discards the whole list, so no half-read stage is drawn.
 * The parent button's alpha is copied every frame, which keeps the picture in step with the menu's
 * fades.
 */
#include "game/frontend/stage_map.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/data_fields.h"
#include "platform/data/json_text.h"
#include "platform/data/scene_library.h"
#include "platform/data/schema.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace gloam {

namespace {

using Json = nlohmann::ordered_json;

// The stage picture reads a scene file's own objects, not its templates' (the stage template
// gives only the door's place), with the loader's field readers and limits, so a file the
// loader refuses cannot upset the menu either.
class StageReader {
public:
    // The list belongs to the caller and fills up while objects are read; after a failed read it
    // still holds the shapes found so far, which readStage() clears.
    StageReader(const std::string& file, std::vector<CStageMap::Shape>& out) : fields_(file), out_(out) { }

    bool read(std::string_view text)
    {
        Json doc;
        if (!fields_.parse(text, doc))
            return false;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            return fields_.error("", "", "expected {\"objects\": [...]}");
        for (const Json& o : doc["objects"])
            object(o, "", {}, {1, 1}, 1);
        // A bad object is skipped without ending the walk over its siblings, so the verdict comes
        // from the collected errors at the end.
        return fields_.ok();
    }
    std::string error() const { return fields_.text(); }

private:
    // Walks an object and its children, carrying the place and scale down because the file gives
    // both relative to the parent. Under a parent at x 10 with scale 2, a child at x 3 stands at
    // 10 + 3 * 2 = 16. Rotation takes no part.
    void object(const Json& o, const std::string& parentPath, Vec2 parentAt, Vec2 parentScale, int depth)
    {
        // The name is read before the object is checked, so that errors about it can carry its
        // path; "?" stands where there is no name.
        std::string name = "?";
        if (o.is_object())
            fields_.optional(o, parentPath + "/?", "name", name);
        const std::string path = parentPath + "/" + name;
        if (!fields_.object(o, path))
            return;
        if (depth > kMaxChildDepth) {
            fields_.error(path, "", "children nest more than " + std::to_string(kMaxChildDepth) + " levels deep");
            return;
        }
        Vec3 local {};
        Vec3 scale {1, 1, 1};
        std::string templ;
        if (!fields_.optional(o, path, "position", local) || !fields_.optional(o, path, "scale", scale, kScaleRange)
            || !fields_.optional(o, path, "template", templ))
            return;
        const Vec2 at {parentAt.x + local.x * parentScale.x, parentAt.y + local.y * parentScale.y};
        const Vec2 s {parentScale.x * scale.x, parentScale.y * scale.y};
        // Keys, pieces and doors get fixed sizes because their own extents lie in templates that
        // are not read here; only ground uses the accumulated scale. A piece is raised by 0.2,
        // half its height, so that it rests on the object's position.
        if (templ == "key") {
            add(path, {at, {0.35f, 0.35f}, CStageMap::Shape::Key});
        } else if (templ.starts_with("stage")) {
            door(o, path, at);
        } else if (!templ.empty()) {
            add(path, {{at.x, at.y + 0.2f}, {0.4f, 0.4f}, CStageMap::Shape::Piece});
        } else {
            ground(o, path, at, s);
        }
        if (const auto kids = o.find("children"); kids != o.end()) {
            if (!kids->is_array()) {
                fields_.error(path, "children", "expected a list of objects");
                return;
            }
            for (const Json& c : *kids)
                object(c, path, at, s, depth + 1);
        }
    }

    // The stage template places the door through its overrides.
    void door(const Json& o, const std::string& path, Vec2 at)
    {
        const auto overrides = o.find("overrides");
        if (overrides == o.end() || !fields_.object(*overrides, path, "overrides"))
            return;
        const auto patch = overrides->find("door");
        Vec3 door {};
        if (patch == overrides->end() || !fields_.object(*patch, path + "/door", "overrides")
            || !fields_.optional(*patch, path + "/door", "position", door))
            return;
        // The override gives the door's foot: raising the centre by 0.45, half of the 0.9 height,
        // stands the door on it.
        add(path, {{at.x + door.x, at.y + door.y + 0.45f}, {0.55f, 0.9f}, CStageMap::Shape::Door});
    }

    // Solid boxes are taken from the colliders, one shape for each, and triggers are left out.
    // With scale 4, a box of width 2 and offset 1 becomes 8 wide and is centred 4 to the right of
    // the object.
    void ground(const Json& o, const std::string& path, Vec2 at, Vec2 s)
    {
        const auto components = o.find("components");
        if (components == o.end())
            return;
        if (!components->is_array()) {
            fields_.error(path, "components", "expected a list of components");
            return;
        }
        for (const Json& c : *components) {
            std::string type;
            if (!fields_.object(c, path, "components") || !fields_.required(c, path, "type", type))
                continue;
            if (type != "BoxCollider2D")
                continue;
            bool trigger = false;
            Vec2 size {1, 1};
            Vec2 offset {};
            const std::string field = type + ".";
            if (!read(c, path, "isTrigger", field, trigger) || !read(c, path, "size", field, size)
                || !read(c, path, "offset", field, offset))
                continue;
            if (size.x < 0 || size.y < 0) {
                fields_.error(path, field + "size", "a box size must not be negative, got " + describeJson(c["size"]));
                continue;
            }
            if (!trigger)
                add(path, {{at.x + offset.x * s.x, at.y + offset.y * s.y}, {size.x * s.x, size.y * s.y}, CStageMap::Shape::Ground});
        }
    }

    // A missing key keeps the caller's default and counts as success; only a value that is present
    // but unreadable gives false.
    template <class T>
    bool read(const Json& component, const std::string& path, const char* key, const std::string& field, T& out)
    {
        const auto found = component.find(key);
        return found == component.end() || fields_.read(*found, path, field + key, out);
    }

    // A chain of places and scales within their ranges may still reach past what a picture can
    // be drawn from, as the loader finds for the world.
    void add(const std::string& path, const CStageMap::Shape& shape)
    {
        const auto inside = [](Vec2 v) { return std::fabs(v.x) <= kDataLimit && std::fabs(v.y) <= kDataLimit; };
        if (!inside(shape.centre) || !inside(shape.size)) {
            fields_.error(path, "position", "lies outside -100000..100000 in the world");
            return;
        }
        out_.push_back(shape);
    }

    DataFields fields_;
    std::vector<CStageMap::Shape>& out_;
};

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

// The list is cleared at the start so that a reused one does not gather two stages, and again
// after an error so that no partial picture is left.
bool CStageMap::readStage(std::string_view text, const std::string& file, std::vector<Shape>& out, std::string& error)
{
    out.clear();
    StageReader reader(file, out);
    if (reader.read(text))
        return true;
    out.clear();
    error = reader.error();
    return false;
}

void CStageMap::awake()
{
    UIWidget::awake();
    if (GameObject* parent = gameObject().parent())
        button_ = parent->getComponent<UISprite>();
    // "3-4" gives "sky-3"; an empty name, or one that does not begin with 1 to 4, gets the first
    // chapter's sky.
    const char chapter = strStage.empty() ? '1' : strStage[0];
    sky_ = std::string("sky-") + (chapter >= '1' && chapter <= '4' ? chapter : '1');
    found_ = false;
    const SceneLibrary* library = engine().system<SceneLibrary>();
    // An unknown stage is an ordinary case and logs nothing, unlike the read failures below. Each
    // early return from here leaves found_ false, which makes drawWidget() add the lock.
    if (!library || engine().buildIndexOf(strStage) < 0)
        return;
    const std::string file = library->scenePath(strStage);
    std::string text, error;
    if (!readTextFile(file, text, error)) {
        log::warning("stage picture: " + file + ": " + error);
        return;
    }
    if (!readStage(text, file, shapes_, error)) {
        log::warning("stage picture of \"" + strStage + "\": " + error);
        return;
    }
    // Set before the framing, so a readable stage with nothing to frame shows plain sky without a
    // lock.
    found_ = true;
    // Frame the ground, walls and door; a stage is far wider than high, so it is fitted across.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Shape& s : shapes_) {
        lo.x = std::min(lo.x, s.centre.x - s.size.x / 2);
        lo.y = std::min(lo.y, s.centre.y - s.size.y / 2);
        hi.x = std::max(hi.x, s.centre.x + s.size.x / 2);
        hi.y = std::max(hi.y, s.centre.y + s.size.y / 2);
    }
    if (shapes_.empty() || hi.x <= lo.x || hi.y <= lo.y)
        return;
    // Most of a stage's ground reaches far below its floor: the picture shows the upper part.
    lo.y = std::max(lo.y, hi.y - (hi.x - lo.x) * height() / std::max(width(), 1.0f));
    // The smaller ratio keeps the proportions. For a 200 by 100 widget and a stage 50 wide and 40
    // high, lo.y has just been raised to leave 25 units, and both ratios are 4. A stage only 10
    // high also gets 4 and leaves sky above and below.
    scale_ = std::min(width() / (hi.x - lo.x), height() / (hi.y - lo.y));
    middle_ = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
}

void CStageMap::update()
{
    if (button_)
        setAlpha(button_->alpha());
}

void CStageMap::drawWidget(DrawContext& ctx, Color tint, const UIRect* clip)
{
    ui_detail::drawSprite(ctx, sky_, quadModel({}, size()), tint, clip);
    const Vec2 half = size() * 0.5f;
    for (const Shape& s : shapes_) {
        // With scale 4 and a middle x of 25, a shape at x 30 lands 20 units right of the widget's
        // centre.
        Vec2 c{(s.centre.x - middle_.x) * scale_, (s.centre.y - middle_.y) * scale_};
        Vec2 z{s.size.x * scale_, s.size.y * scale_};
        // Cut to the picture's frame.
        const float x0 = std::max(c.x - z.x / 2, -half.x), x1 = std::min(c.x + z.x / 2, half.x);
        const float y0 = std::max(c.y - z.y / 2, -half.y), y1 = std::min(c.y + z.y / 2, half.y);
        // A shape wholly outside the frame ends up with an empty or reversed span.
        if (x1 <= x0 || y1 <= y0)
            continue;
        c = {(x0 + x1) / 2, (y0 + y1) / 2};
        z = {x1 - x0, y1 - y0};
        switch (s.kind) {
        case Shape::Ground:
            ui_detail::drawSprite(ctx, "white", quadModel(c, z), times(tint, {0.075f, 0.066f, 0.058f, 1}), clip);
            break;
        case Shape::Piece:
            ui_detail::drawSprite(ctx, "white", quadModel(c, z), times(tint, {0.2f, 0.18f, 0.16f, 1}), clip);
            break;
        case Shape::Door:
            ui_detail::drawSprite(ctx, "white", quadModel(c, z), times(tint, {1.0f, 0.92f, 0.74f, 0.9f}), clip);
            break;
        case Shape::Key:
            // Square, from the height alone: an uncut key of 0.35 stage units is drawn 0.56 units
            // across.
            ui_detail::drawSprite(ctx, "key", quadModel(c, {z.y * 1.6f, z.y * 1.6f}), tint, clip);
            break;
        }
    }
    if (!found_)
        ui_detail::drawSprite(ctx, "lock", quadModel({}, {height() * 0.5f, height() * 0.5f}), tint, clip);
}

void registerCStageMap(ComponentRegistry& registry)
{
    registry.add(Schema<CStageMap>("CStageMap").inherit<UIWidget>().field("strStage", &CStageMap::strStage));
}

} // namespace gloam
