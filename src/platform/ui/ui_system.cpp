/*
 * Turns each frame's touches into presses on colliders and scroll views. preUpdate converts a
 * touch to UI units, looks up the finger's slot in presses_ and passes it to press, move or
 * release, which drive the buttons, sliders, triggers and views. The lists are filled by the
 * constructor and afterwards through add and remove. Removing a collider or view also clears it
 * from the held presses, which the handlers rely on when a callback switches something off in the
 * middle of a step.
 */
#include "platform/ui/ui_system.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_box_collider.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_trigger.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"

#include <algorithm>

namespace gloam {
namespace {

// An item already listed keeps its place, so adding it again does not change which of two equally
// deep colliders wins.
template <class T>
void addOnce(std::vector<T*>& list, T& item)
{
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <class T>
void pickUp(Engine& engine, std::vector<T*>& found, UISystem& ui)
{
    found.clear();
    engine.findComponents(found);
    for (T* t : found)
        if (t->isActiveAndEnabled())
            ui.add(*t);
}

} // namespace

UISystem::UISystem(Engine& engine) : engine_(&engine)
{
    colliders_.reserve(64);
    views_.reserve(8);
    roots_.reserve(2);
    std::vector<UIRoot*> roots;
    pickUp(engine, roots, *this);
    std::vector<UIBoxCollider*> colliders;
    pickUp(engine, colliders, *this);
    std::vector<UIScrollView*> views;
    pickUp(engine, views, *this);
}

int UISystem::activeHeight() const { return roots_.empty() ? UIRoot::kDefaultActiveHeight : roots_.front()->activeHeight(); }

Vec2 uiViewSize(Engine& engine)
{
    const UISystem* ui = engine.system<UISystem>();
    const float height = static_cast<float>(ui ? ui->activeHeight() : UIRoot::kDefaultActiveHeight);
    const Screen& screen = engine.screen();
    const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 16.0f / 9.0f;
    return {height * aspect, height};
}

Vec2 UISystem::screenToUi(Vec2 pixels) const
{
    const Screen& s = engine_->screen();
    // With 640 units over 1280 pixels a pixel is 0.5 units, so on a 1920 wide screen pixel (1920,
    // 1280) becomes (480, 320). A screen without height keeps the scale at 1 instead of dividing
    // by zero.
    float unitsPerPixel = s.height > 0 ? static_cast<float>(activeHeight()) / static_cast<float>(s.height) : 1;
    return (pixels - Vec2{s.width * 0.5f, s.height * 0.5f}) * unitsPerPixel;
}

Vec2 UISystem::uiToScreen(Vec2 ui) const
{
    const Screen& s = engine_->screen();
    float pixelsPerUnit = static_cast<float>(s.height) / static_cast<float>(activeHeight());
    return ui * pixelsPerUnit + Vec2{s.width * 0.5f, s.height * 0.5f};
}

UIBoxCollider* UISystem::colliderAt(Vec2 uiPoint) const
{
    UIBoxCollider* best = nullptr;
    // The list is in order of registration and >= lets a later collider replace an equal one: of
    // depths 3, 5 and 5 under the point, the last wins.
    for (UIBoxCollider* c : colliders_)
        if ((!best || c->depth() >= best->depth()) && c->contains(uiPoint))
            best = c;
    return best;
}

UIScrollView* UISystem::scrollViewAt(Vec2 uiPoint) const
{
    // Depth plays no part between views; the one registered last is asked first.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if ((*it)->regionContains(uiPoint))
            return *it;
    return nullptr;
}

void UISystem::add(UIRoot& root) { addOnce(roots_, root); }
void UISystem::remove(UIRoot& root) { std::erase(roots_, &root); }
void UISystem::add(UIBoxCollider& collider) { addOnce(colliders_, collider); }
void UISystem::add(UIScrollView& view) { addOnce(views_, view); }

void UISystem::remove(UIBoxCollider& collider)
{
    std::erase(colliders_, &collider);
    // A finger on a collider that goes away stays down, but tells it nothing more.
    for (Press& p : presses_)
        if (p.target == &collider)
            p.target = nullptr;
}

void UISystem::remove(UIScrollView& view)
{
    std::erase(views_, &view);
    for (Press& p : presses_)
        if (p.view == &view) {
            p.view = nullptr;
            p.scrolling = false;
        }
}

UISystem::Press* UISystem::pressOf(int finger)
{
    for (Press& p : presses_)
        if (p.active && p.finger == finger)
            return &p;
    return nullptr;
}

UISystem::Press* UISystem::freePress()
{
    for (Press& p : presses_)
        if (!p.active)
            return &p;
    return nullptr;
}

void UISystem::preUpdate()
{
    const Input& input = engine_->input();
    for (const Touch& touch : input.touches()) {
        Vec2 point = screenToUi(touch.position);
        Press* p = pressOf(touch.fingerId);
        switch (touch.phase) {
        case TouchPhase::Began:
            if (p)
                release(*p, false); // its lift was never seen
            // A press released just above has already freed its slot. With no slot left the
            // finger's later phases are ignored too, because pressOf finds nothing for it.
            if (Press* slot = freePress())
                press(*slot, touch.fingerId, point);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (p)
                move(*p, point);
            break;
        case TouchPhase::Ended:
            if (p) {
                // The last position counts before the lift, so a finger that ends outside the
                // collider gets its drag out and no click.
                move(*p, point);
                release(*p, true);
            }
            break;
        case TouchPhase::Canceled:
            if (p)
                release(*p, false);
            break;
        }
    }
    // A finger whose lift was never seen here (it fell between two frames) lets go without a click.
    for (Press& p : presses_) {
        if (!p.active)
            continue;
        bool present = std::any_of(input.touches().begin(), input.touches().end(),
                                   [&](const Touch& t) { return t.fingerId == p.finger; });
        if (!present)
            release(p, false);
    }
}

// Each step below re-reads p.target and p.view: a list run by the step before may have
// deactivated them, which clears them from the press.

void UISystem::press(Press& p, int finger, Vec2 point)
{
    p = Press{};
    p.target = colliderAt(point);
    // A collider that was hit names its own view, even none; the region search is only for empty
    // space. With neither, the slot stays inactive and the finger's later phases do nothing.
    p.view = p.target ? p.target->scrollView() : scrollViewAt(point);
    if (!p.target && !p.view)
        return;
    p.active = true;
    p.finger = finger;
    p.start = point;
    p.last = point;
    p.inside = p.target != nullptr;
    if (p.target)
        if (UIButton* b = p.target->button())
            b->setPressed(true);
    if (p.target)
        if (UIEventTrigger* t = p.target->trigger())
            t->fire(UITriggerEvent::Press);
    if (p.target)
        if (UISlider* s = p.target->slider())
            s->setValueFromPoint(point);
}

void UISystem::move(Press& p, Vec2 point)
{
    Vec2 delta = point - p.last;
    p.last = point;
    // Distance is measured from the start, so slow movement adds up, and it must exceed the
    // threshold: by default exactly 16 units is not yet a drag. The flag stays set, so beginDrag
    // comes at most once per press.
    if (!p.dragging && (point - p.start).length() > dragThreshold_) {
        p.dragging = true;
        bool sliderTakesIt = p.target && p.target->slider();
        if (p.view && !sliderTakesIt) {
            p.scrolling = true;
            p.view->beginDrag();
            if (p.target)
                if (UIButton* b = p.target->button())
                    b->setPressed(false);
            // From a start at x 0 and a last point at 12, a move to 20 scrolls by 20 rather than
            // 8.
            delta = point - p.start; // the content catches up with the finger
        }
    }
    if (p.scrolling && p.view)
        p.view->scroll(delta.x);
    if (!p.target)
        return;
    if (delta.x != 0 || delta.y != 0)
        if (UISlider* s = p.target->slider())
            s->setValueFromPoint(point);
    if (!p.target)
        return;
    bool inside = p.target->contains(point);
    // draggedOut lasts for the rest of the press: a finger that comes back makes inside true
    // again, but can neither click nor fire DragOut a second time.
    if (p.inside && !inside && !p.draggedOut) {
        p.draggedOut = true;
        if (UIButton* b = p.target->button())
            b->setPressed(false);
        if (p.target)
            if (UIEventTrigger* t = p.target->trigger())
                t->fire(UITriggerEvent::DragOut);
    }
    p.inside = inside;
}

void UISystem::release(Press& p, bool clickAllowed)
{
    // The slot is emptied before any callback runs; the rest works from the copy, which remove()
    // does not reach.
    Press ended = p;
    p = Press{};
    if (ended.scrolling && ended.view)
        ended.view->endDrag();
    UIBoxCollider* target = ended.target;
    if (!target)
        return;
    // The slot is free now; the collider stays in memory until the end of the frame, and a list
    // that deactivates its object silences what comes after (the receivers check that).
    if (UIButton* b = target->button())
        b->setPressed(false);
    if (ended.dragging)
        if (UIEventTrigger* t = target->trigger())
            t->fire(UITriggerEvent::DragEnd);
    if (UIEventTrigger* t = target->trigger())
        t->fire(UITriggerEvent::Release);
    // A drag without scrolling still clicks: 40 units across a wide button with no view give
    // DragEnd, Release and then the click.
    if (clickAllowed && ended.inside && !ended.draggedOut && !ended.scrolling)
        if (UIButton* b = target->button())
            b->click();
}

} // namespace gloam
