/*
 * Binds the keys of UI scene data to component members and refuses values the components are not
 * meant to hold. Each schema pairs a key with a plain member pointer or with a reader function.
 * The helpers at the top build readers that parse into a local, check it and only then store it,
 * so a refused value leaves the member as it was. A failed check goes through the LoadContext,
 * whose result the reader returns as its own. Components such as UIButton befriend
 * registerUiComponents, which lets it name their private members and pass them to the helpers as
 * member pointers.
 */
#include "platform/data/schema.h"
#include "platform/register.h"
#include "platform/ui/ui.h"

#include <string>

namespace gloam {
namespace {

// Builds a reader with an inclusive lower bound: with a minimum of 1, a 1 is stored and a 0 is an
// error. M is deduced from the member and from the minimum alike, so the literal must have the
// member's exact type, as 0.0f has for a float. The text in what is held as a bare pointer and
// must outlive the returned function, which string literals do.
template <class T, class M>
auto atLeast(M T::*member, M minimum, const char* what)
{
    return std::function<bool(T&, const Json&, LoadContext&)>([member, minimum, what](T& t, const Json& j, LoadContext& ctx) {
        M value{};
        if (!FieldTraits<M>::read(j, value, ctx))
            return false;
        if (value < minimum)
            return ctx.error(std::string(what) + ", got " + describeJson(j));
        t.*member = value;
        return true;
    });
}

// Builds a reader for a size in which a negative x or y refuses the whole value, so one good axis
// is not stored alone. Zero passes on purpose: a UIBoxCollider with no size of its own takes its
// widget's rectangle. For that collider's Vec3 size only x and y are checked.
template <class T, class V>
auto nonNegativeSize(V T::*member)
{
    return std::function<bool(T&, const Json&, LoadContext&)>([member](T& t, const Json& j, LoadContext& ctx) {
        V value{};
        if (!FieldTraits<V>::read(j, value, ctx))
            return false;
        if (value.x < 0 || value.y < 0)
            return ctx.error("a size cannot be negative, got " + describeJson(j));
        t.*member = value;
        return true;
    });
}

// A widget's width (axis 0) or height (axis 1).
std::function<bool(UIWidget&, const Json&, LoadContext&)> extent(int axis)
{
    // The axis is captured by value because the returned function outlives this call.
    return [axis](UIWidget& w, const Json& j, LoadContext& ctx) {
        float v = 0;
        if (!FieldTraits<float>::read(j, v, ctx))
            return false;
        if (v < 0)
            return ctx.error("a widget's width and height cannot be negative, got " + describeJson(j));
        // Width and height are separate keys but one size in the widget, so the other axis is read
        // back and kept: on a 100 by 50 widget, a width of 80 gives 80 by 50. This also lets the
        // two keys come in either order.
        Vec2 size = w.size();
        (axis == 0 ? size.x : size.y) = v;
        w.setSize(size);
        return true;
    };
}

std::function<bool(UIEventTrigger&, const Json&, LoadContext&)> triggerList(UITriggerEvent event)
{
    // The captured event picks which of the trigger's lists is filled, so one reader serves all
    // four keys.
    return [event](UIEventTrigger& t, const Json& j, LoadContext& ctx) { return readActionList(j, t.list(event), ctx); };
}

// Maps the word to the enum by exact match, so "Left" with a capital is an error. The label is not
// touched on a failure.
bool readAlignment(UILabel& label, const Json& j, LoadContext& ctx)
{
    std::string name;
    if (!FieldTraits<std::string>::read(j, name, ctx))
        return false;
    if (name == "left")
        label.setAlignment(TextAlign::Left);
    else if (name == "center")
        label.setAlignment(TextAlign::Center);
    else if (name == "right")
        label.setAlignment(TextAlign::Right);
    else
        return ctx.error("expected \"left\", \"center\" or \"right\", got " + describeJson(j));
    return true;
}

} // namespace

void registerUiComponents(ComponentRegistry& registry)
{
    registry.add(Schema<UIRoot>("UIRoot").field("activeHeight", atLeast(&UIRoot::activeHeight_, 1, "an active height must be at least 1")));

    registry.add(Schema<UIWidget>("UIWidget")
                     .field("color", &UIWidget::color_)
                     .field("depth", &UIWidget::depth_)
                     .field("width", extent(0))
                     .field("height", extent(1)));
    // The inherited schema brings in color, depth, width and height, so a widget type lists only
    // what it adds.
    registry.add(Schema<UISprite>("UISprite").inherit<UIWidget>().field("spriteName", &UISprite::spriteName_));
    // readAlignment is a plain function, so it is wrapped in the same kind of std::function that
    // the helpers return. A font size of 0 is accepted, since the bound is inclusive.
    registry.add(Schema<UILabel>("UILabel")
                     .inherit<UIWidget>()
                     .field("text", &UILabel::text_)
                     .field("fontSize", atLeast(&UILabel::fontSize_, 0.0f, "a font size cannot be negative"))
                     .field("alignment", std::function<bool(UILabel&, const Json&, LoadContext&)>(readAlignment)));
    registry.add(Schema<UISlider>("UISlider")
                     .inherit<UIWidget>()
                     .field("value", std::function<bool(UISlider&, const Json&, LoadContext&)>(
                                         [](UISlider& s, const Json& j, LoadContext& ctx) {
                                             float v = 0;
                                             if (!FieldTraits<float>::read(j, v, ctx))
                                                 return false;
                                             // Both ends are valid: 0 and 1 load, while 1.01 or
                                             // -0.1 is an error.
                                             if (v < 0 || v > 1)
                                                 return ctx.error("a slider value lies in 0..1, got " + describeJson(j));
                                             s.value_ = v; // set quietly: onChange is for changes
                                             return true;
                                         }))
                     .field("onChange", &UISlider::onChange_)
                     .field("backgroundSprite", &UISlider::backgroundSprite_)
                     .field("foregroundSprite", &UISlider::foregroundSprite_)
                     .field("thumbSprite", &UISlider::thumbSprite_)
                     .field("thumbSize", nonNegativeSize(&UISlider::thumbSize_)));

    registry.add(Schema<UIPanel>("UIPanel")
                     .field("clipOffset", &UIPanel::clipOffset_)
                     .field("clipCenter", &UIPanel::clipCenter_)
                     .field("clipSize", nonNegativeSize(&UIPanel::clipSize_))
                     .field("alpha", &UIPanel::alpha_));
    registry.add(Schema<UIScrollView>("UIScrollView"));
    // A springTime of 0 is allowed because update then moves the row in one step and never divides
    // by it.
    registry.add(Schema<UICenterOnChild>("UICenterOnChild")
                     .field("springTime", atLeast(&UICenterOnChild::springTime_, 0.0f, "a spring time cannot be negative"))
                     .field("onCenter", &UICenterOnChild::onCenter_)
                     .op<&UICenterOnChild::recenter>("recenter"));

    // A duration of 0 is allowed too: tintTowards then sets the colour at once. The ops register
    // methods under a name, beside the fields.
    registry.add(Schema<UIButton>("UIButton")
                     .field("onClick", &UIButton::onClick_)
                     .field("tweenTarget", std::function<bool(UIButton&, const Json&, LoadContext&)>(
                                               [](UIButton& b, const Json& j, LoadContext& ctx) {
                                                   // An absent key and an explicit null both leave the
                                                   // pointer null, and this flag tells them apart:
                                                   // awake falls back to the button's own object only
                                                   // while it is false.
                                                   b.tweenTargetSet_ = true; // null in the file: no tint
                                                   return FieldTraits<GameObject*>::read(j, b.tweenTarget_, ctx);
                                               }))
                     .field("pressedColor", &UIButton::pressedColor_)
                     .field("duration", atLeast(&UIButton::duration_, 0.0f, "a tint duration cannot be negative"))
                     .field("tint", &UIButton::tintEnabled_)
                     .op<&UIButton::click>("click")
                     .op<&UIButton::clearTweenTarget>("clearTweenTarget"));
    registry.add(Schema<UIBoxCollider>("UIBoxCollider")
                     .field("center", &UIBoxCollider::center_)
                     .field("size", nonNegativeSize(&UIBoxCollider::size_)));
    registry.add(Schema<UIEventTrigger>("UIEventTrigger")
                     .field("onPress", triggerList(UITriggerEvent::Press))
                     .field("onRelease", triggerList(UITriggerEvent::Release))
                     .field("onDragOut", triggerList(UITriggerEvent::DragOut))
                     .field("onDragEnd", triggerList(UITriggerEvent::DragEnd)));
}

} // namespace gloam
