/*
 * Draws a small picture of a stage from that stage's own scene file. awake reads the JSON,
 * readObject flattens its object tree into rectangles in stage units, and awake then works out the
 * scale and middle that fit them to the widget. drawWidget maps each rectangle through these two
 * values, cuts it to the frame and draws it. A stage that cannot be found or read gets a lock over
 * the sky instead.
 */
#include "game/frontend/stage_map.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/scene_library.h"
#include "platform/data/schema.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace gloam {

namespace {

using Json = nlohmann::ordered_json;

// Anything but an array starting with two numbers gives the fallback; further elements are
// ignored, so [3, 4, 5] becomes 3, 4.
Vec2 vec2(const Json& j, Vec2 fallback)
{
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number())
        return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

// Returns the first match as a pointer into the document, valid as long as the document lives, or
// null.
const Json* component(const Json& object, std::string_view type)
{
    auto it = object.find("components");
    if (it == object.end() || !it->is_array())
        return nullptr;
    for (const Json& c : *it)
        if (c.is_object() && c.value("type", "") == type)
            return &c;
    return nullptr;
}

// Adds the object's shape before its children's, so children are drawn over it. Position and scale
// build up down the tree: under a parent at 10 with scale 2, a child at 3 lands at 16. The
// template is looked at before the collider, so a templated object does not become ground.
void readObject(const Json& o, Vec2 parentAt, Vec2 parentScale, std::vector<CStageMap::Shape>& out)
{
    if (!o.is_object())
        return;
    // A missing key yields a null value, which vec2 turns into the fallback.
    const Vec2 local = vec2(o.value("position", Json()), {});
    const Vec2 scale = vec2(o.value("scale", Json()), {1, 1});
    const Vec2 at{parentAt.x + local.x * parentScale.x, parentAt.y + local.y * parentScale.y};
    const Vec2 s{parentScale.x * scale.x, parentScale.y * scale.y};
    const std::string templ = o.value("template", "");
    if (templ == "key") {
        out.push_back({at, {0.35f, 0.35f}, CStageMap::Shape::Key});
    } else if (templ.rfind("stage", 0) == 0) {
        // The stage template places the door through its overrides.
        auto ov = o.find("overrides");
        if (ov != o.end() && ov->is_object() && ov->contains("door")) {
            // The shape is centred 0.45 above the door's position, half its height of 0.9, so it
            // stands on that point.
            const Vec2 door = vec2((*ov)["door"].value("position", Json()), {});
            out.push_back({{at.x + door.x, at.y + door.y + 0.45f}, {0.55f, 0.9f}, CStageMap::Shape::Door});
        }
    } else if (!templ.empty()) {
        out.push_back({{at.x, at.y + 0.2f}, {0.4f, 0.4f}, CStageMap::Shape::Piece});
    } else if (const Json* box = component(o, "BoxCollider2D"); box && !box->value("isTrigger", false)) {
        // A solid box without a template counts as ground, with its size and offset scaled: 2 wide
        // under a scale of 3 becomes 6.
        const Vec2 size = vec2(box->value("size", Json()), {1, 1});
        const Vec2 offset = vec2(box->value("offset", Json()), {});
        out.push_back({{at.x + offset.x * s.x, at.y + offset.y * s.y}, {size.x * s.x, size.y * s.y}, CStageMap::Shape::Ground});
    }
    auto kids = o.find("children");
    if (kids != o.end() && kids->is_array())
        for (const Json& c : *kids)
            readObject(c, at, s, out);
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

bool CStageMap::readStage(std::string_view text, std::vector<Shape>& out)
{
    // Cleared first, so a failed read leaves no shapes from before.
    out.clear();
    // With exceptions off, bad text gives a discarded value, tested next.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return false;
    for (const Json& o : doc["objects"])
        readObject(o, {}, {1, 1}, out);
    return true;
}

void CStageMap::awake()
{
    UIWidget::awake();
    if (GameObject* parent = gameObject().parent())
        button_ = parent->getComponent<UISprite>();
    const char chapter = strStage.empty() ? '1' : strStage[0];
    // "2-1" gives "sky-2"; an empty name or a first character outside 1 to 4 gives "sky-1".
    sky_ = std::string("sky-") + (chapter >= '1' && chapter <= '4' ? chapter : '1');
    found_ = false;
    const SceneLibrary* library = engine().system<SceneLibrary>();
    // A scene outside the build leaves found_ false, which shows the lock.
    if (!library || engine().buildIndexOf(strStage) < 0)
        return;
    std::ifstream in(library->scenePath(strStage));
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    if (!readStage(text.str(), shapes_)) {
        log::warning("stage picture: \"" + strStage + "\" could not be read");
        return;
    }
    // Set before the framing, so a readable stage with nothing to frame shows no lock.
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
    // With a 200 by 100 widget and bounds 40 wide and 60 high, the line above keeps the top 20
    // units, and both ratios come to 5.
    scale_ = std::min(width() / (hi.x - lo.x), height() / (hi.y - lo.y));
    middle_ = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
}

void CStageMap::update()
{
    // Copied each frame, so the picture fades along with its button.
    if (button_)
        setAlpha(button_->alpha());
}

void CStageMap::drawWidget(DrawContext& ctx, Color tint, const UIRect* clip)
{
    // Drawn first, behind the shapes.
    ui_detail::drawSprite(ctx, sky_, quadModel({}, size()), tint, clip);
    const Vec2 half = size() * 0.5f;
    for (const Shape& s : shapes_) {
        // Stage units become widget units around the centre: with a middle of 20 and a scale of 5,
        // a centre at 24 lands at 20.
        Vec2 c{(s.centre.x - middle_.x) * scale_, (s.centre.y - middle_.y) * scale_};
        Vec2 z{s.size.x * scale_, s.size.y * scale_};
        // Cut to the picture's frame.
        const float x0 = std::max(c.x - z.x / 2, -half.x), x1 = std::min(c.x + z.x / 2, half.x);
        const float y0 = std::max(c.y - z.y / 2, -half.y), y1 = std::min(c.y + z.y / 2, half.y);
        // Nothing is left inside the frame.
        if (x1 <= x0 || y1 <= y0)
            continue;
        // Centre and size are rebuilt from the cut edges: in a frame reaching from -100 to 100, a
        // shape from -120 to -60 becomes 40 wide around -80.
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
            // Drawn as a square 1.6 times the height left after cutting, so the icon is larger
            // than its rectangle and keeps its proportions.
            ui_detail::drawSprite(ctx, "key", quadModel(c, {z.y * 1.6f, z.y * 1.6f}), tint, clip);
            break;
        }
    }
    if (!found_)
        ui_detail::drawSprite(ctx, "lock", quadModel({}, {height() * 0.5f, height() * 0.5f}), tint, clip);
}

void registerCStageMap(ComponentRegistry& registry)
{
    // strStage comes from scene data and has to be set before awake, which reads the stage once.
    registry.add(Schema<CStageMap>("CStageMap").inherit<UIWidget>().field("strStage", &CStageMap::strStage));
}

} // namespace gloam
