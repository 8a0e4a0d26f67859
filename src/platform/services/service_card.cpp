/*
 * Builds modal cards from UI objects in the engine's persistent scene and runs them until they
 * close. open() creates the card, build() makes its parts once, and layout() places them, again
 * whenever update() sees another view size. Open cards share one list in opening order, and only
 * the top one answers the back and confirm keys. Clicks and keys both end in press() or dismiss(),
 * which close the card before any action runs. onDestroy() takes the card off the list.
 */
#include "platform/services/service_card.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_box_collider.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace gloam {
namespace {

// Above every widget of the game's own screens.
constexpr int kCardDepth = 1000;
constexpr float kPanelWidth = 620;
constexpr float kPanelHeight = 320;
constexpr float kButtonWidth = 220;
constexpr float kButtonHeight = 76;
constexpr float kRowHeight = 46;
constexpr float kRowMark = 30;
constexpr float kColumnWidth = 560;
/// The narrowest column whose longest lines fit at full size.
constexpr float kColumnReadable = 400;
constexpr Color kInk{0.92f, 0.88f, 0.8f, 1};
constexpr Color kDimInk{0.62f, 0.59f, 0.54f, 1};

// Pointers that own nothing, oldest card first. A closed card can stay listed until onDestroy()
// removes it, so readers must check closed_.
std::vector<ServiceCard*>& openCards()
{
    static std::vector<ServiceCard*> cards;
    return cards;
}

// Parts are created under the card's object, so close() needs to deal with that one object only.
GameObject& part(GameObject& card, const std::string& name)
{
    return card.scene().createObject(name, &card);
}

UILabel& label(GameObject& object, const std::string& text, float size, int depth, Color color)
{
    UILabel& l = object.addComponent<UILabel>();
    l.setText(text);
    l.setFontSize(size);
    l.setDepth(depth);
    l.setColor(color);
    return l;
}

} // namespace

ServiceCard& ServiceCard::open(Engine& engine, CardSpec spec)
{
    GameObject& object = engine.persistentScene().createObject(spec.name);
    ServiceCard& card = object.addComponent<ServiceCard>();
    // The spec must be in place before build(), which reads it to decide which parts to make.
    card.spec_ = std::move(spec);
    card.build();
    openCards().push_back(&card);
    return card;
}

ServiceCard* ServiceCard::top()
{
    auto& cards = openCards();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
        if (!(*it)->closed_)
            return *it;
    return nullptr;
}

namespace {

/// A button on `object` whose click runs the card's press of `index`.
void addCardButton(GameObject& object, ServiceCard& card, std::size_t index)
{
    CardButton& target = object.addComponent<CardButton>();
    target.card = &card;
    target.index = index;
    ActionEntry entry;
    entry.target = &object;
    entry.component = &target;
    // Captures nothing: the card and the index are read from the CardButton at the click, and the
    // cast relies on entry.component being that CardButton.
    entry.invoke = [](Component& c) { static_cast<CardButton&>(c).click(); };
    entry.typeName = "CardButton";
    entry.operation = "click";
    object.addComponent<UIButton>().onClick().add(std::move(entry));
    // After the button: the collider finds what it reaches when it wakes.
    object.addComponent<UIBoxCollider>();
}

} // namespace

void ServiceCard::build()
{
    GameObject& self = gameObject();
    // The backdrop takes every tap that misses the buttons.
    GameObject& dim = part(self, "Backdrop");
    UISprite& dimSprite = dim.addComponent<UISprite>();
    dimSprite.setSpriteName("dim");
    dimSprite.setDepth(kCardDepth);
    // Either branch gives the backdrop a collider; without tapCloses it has no button behind it,
    // so the tap is swallowed.
    if (spec_.tapCloses)
        addCardButton(dim, *this, CardButton::kWayOut);
    else
        dim.addComponent<UIBoxCollider>();
    parts_.push_back(&dim);
    // A list is read for a while: a second shade keeps the screen below from showing through.
    if (!spec_.rows.empty()) {
        GameObject& shade = part(self, "Shade");
        UISprite& shadeSprite = shade.addComponent<UISprite>();
        shadeSprite.setSpriteName("dim");
        shadeSprite.setDepth(kCardDepth);
        parts_.push_back(&shade);
    }

    GameObject& panel = part(self, "Panel");
    UISprite& panelSprite = panel.addComponent<UISprite>();
    panelSprite.setSpriteName("panel");
    // Depths rise from the backdrop at 1000 through panel, text and marks, and buttons to the
    // button labels at 1004, so each is drawn over what it sits on.
    panelSprite.setDepth(kCardDepth + 1);
    parts_.push_back(&panel);

    GameObject& title = part(self, "Title");
    label(title, spec_.title, 40, kCardDepth + 2, kInk);
    parts_.push_back(&title);
    GameObject& body = part(self, "Body");
    bodyLabel_ = &label(body, spec_.body, 26, kCardDepth + 2, kInk);
    parts_.push_back(&body);

    for (std::size_t i = 0; i < spec_.rows.size(); ++i) {
        const CardRow& row = spec_.rows[i];
        GameObject& mark = part(self, "Row" + std::to_string(i));
        UISprite& markSprite = mark.addComponent<UISprite>();
        markSprite.setSpriteName(row.lit ? "achievement-earned" : "achievement-locked");
        markSprite.setDepth(kCardDepth + 2);
        markSprite.setSize({kRowMark, kRowMark});
        // Both lines are children of the mark, so moving the mark moves the whole row. They stay
        // out of parts_, where layout() would take this "Title" for the card's heading.
        GameObject& name = part(mark, "Title");
        label(name, row.title, 22, kCardDepth + 2, row.lit ? kInk : kDimInk).setAlignment(TextAlign::Left);
        GameObject& detail = part(mark, "Detail");
        label(detail, row.detail, 15, kCardDepth + 2, kDimInk).setAlignment(TextAlign::Left);
        rows_.push_back({&mark, &name, &detail});
    }

    for (std::size_t i = 0; i < spec_.buttons.size(); ++i) {
        GameObject& button = part(self, "Button" + std::to_string(i));
        UISprite& sprite = button.addComponent<UISprite>();
        sprite.setSpriteName("button");
        sprite.setDepth(kCardDepth + 3);
        sprite.setSize({kButtonWidth, kButtonHeight});
        addCardButton(button, *this, i);
        GameObject& text = part(button, "Label");
        label(text, spec_.buttons[i].label, 28, kCardDepth + 4, Color::white());
        buttons_.push_back(&button);
    }
    layout();
}

// From the view's real size, again whenever the window changes.
void ServiceCard::layout()
{
    const Vec2 view = uiViewSize(engine());
    viewWidth_ = view.x;
    viewHeight_ = view.y;
    // A small panel keeps 20 units free on each side of a narrow view: 600 wide gives 560, and
    // from 660 on it stays 620.
    const Vec2 panelSize = spec_.fullScreen ? view : Vec2{std::min(kPanelWidth, view.x - 40), kPanelHeight};
    const float top = panelSize.y * 0.5f;
    const bool list = !rows_.empty();
    // Parts are told apart by the names build() gave them; one renamed there would no longer be
    // placed or sized.
    for (GameObject* object : parts_) {
        const std::string& n = object->name();
        if (n == "Backdrop" || n == "Shade") {
            object->getComponent<UISprite>()->setSize(view);
        } else if (n == "Panel") {
            object->getComponent<UISprite>()->setSize(panelSize);
        } else if (n == "Title") {
            object->transform().setLocalPosition({0, list ? top - 52 : spec_.fullScreen ? top * 0.35f : top - 60, 0});
        } else if (n == "Body") {
            object->transform().setLocalPosition({0, list ? top - 96 : spec_.fullScreen ? 0 : top - 140, 0});
        }
    }
    layoutRows(panelSize);
    // Buttons along the bottom of the panel; a lone button on a full-screen card is its close
    // button in the top right corner.
    const std::size_t count = buttons_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Positions count from the panel's centre. On a small panel, 320 high, top is 160: title
        // at 100, body at 20, buttons at -98.
        Vec3 at{0, -top + kButtonHeight * 0.5f + 24, 0};
        if (spec_.fullScreen && count == 1)
            at = {view.x * 0.5f - kButtonWidth * 0.5f - 24, view.y * 0.5f - kButtonHeight * 0.5f - 24, 0};
        else if (count == 2)
            at.x = (i == 0 ? 1.0f : -1.0f) * (kButtonWidth * 0.5f + 20);
        buttons_[i]->transform().setLocalPosition(at);
    }
}

// Two columns under the heading, as tall as the panel allows and as wide as the view allows.
void ServiceCard::layoutRows(Vec2 panelSize)
{
    // Also keeps perColumn, a divisor below, from being zero.
    if (rows_.empty())
        return;
    // Rounded up, so an odd row goes to the left column: 7 rows make 4 and 3.
    const std::size_t perColumn = (rows_.size() + 1) / 2;
    const float top = panelSize.y * 0.5f - 130;
    const float bottom = -panelSize.y * 0.5f + 24;
    // A panel 720 high leaves 566 for rows: 12 per column keep the full 46, 20 per column shrink
    // to 28.3.
    const float rowHeight = std::min(kRowHeight, (top - bottom) / static_cast<float>(perColumn));
    const float columnWidth = std::min(kColumnWidth, (panelSize.x - 80) * 0.5f);
    // Narrow views (a window made tall) get smaller lines rather than lines that run over.
    const float fit = std::clamp(columnWidth / kColumnReadable, 0.6f, 1.0f);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const std::size_t column = i / perColumn, line = i % perColumn;
        const float left = column == 0 ? -columnWidth - 10 : 10;
        const float y = top - rowHeight * (static_cast<float>(line) + 0.5f);
        rows_[i].mark->transform().setLocalPosition({left + kRowMark * 0.5f, y, 0});
        // Relative to the mark's centre: half the mark plus 14, so the text starts clear of its
        // right edge.
        rows_[i].title->transform().setLocalPosition({kRowMark * 0.5f + 14, 9 * fit, 0});
        rows_[i].title->getComponent<UILabel>()->setFontSize(22 * fit);
        rows_[i].detail->transform().setLocalPosition({kRowMark * 0.5f + 14, -12 * fit, 0});
        rows_[i].detail->getComponent<UILabel>()->setFontSize(15 * fit);
    }
}

void ServiceCard::setBody(const std::string& text)
{
    spec_.body = text;
    if (bodyLabel_)
        bodyLabel_->setText(text);
}

const std::string& ServiceCard::body() const { return spec_.body; }

// An index past the buttons is ignored and leaves the card open. The action is copied out first,
// so running it does not depend on the closed card's spec.
void ServiceCard::press(std::size_t button)
{
    if (closed_ || button >= spec_.buttons.size())
        return;
    // Closed first: the action may open the next card.
    std::function<void()> action = spec_.buttons[button].action;
    close();
    if (action)
        action();
}

void ServiceCard::dismiss()
{
    // backButton must be a valid index when there are buttons, since press() ignores any other and
    // the card would stay up.
    if (spec_.buttons.empty())
        close();
    else
        press(spec_.backButton);
}

void ServiceCard::close()
{
    if (closed_)
        return;
    // Set before the object is torn down, so top() passes over this card at once and a second
    // close() does nothing.
    closed_ = true;
    gameObject().setActive(false);
    scene().destroy(gameObject());
}

void ServiceCard::update()
{
    if (closed_)
        return;
    const Vec2 view = uiViewSize(engine());
    if (view.x != viewWidth_ || view.y != viewHeight_)
        layout();
    // A card with neither buttons nor tapCloses leaves both keys alone.
    if (top() == this && (!spec_.buttons.empty() || spec_.tapCloses)) {
        Input& input = engine().input();
        if (input.backKeyDown()) {
            // Consumed before dismiss(), whose action may run other code that looks at the same
            // key.
            input.consumeBackKeyDown();
            dismiss();
            return;
        }
        if (input.menuConfirmDown()) {
            input.consumeMenuConfirmDown();
            if (spec_.buttons.empty())
                dismiss();
            else
                press(0);
            // Returning here, as after the back key, keeps onTick from running on a card that was
            // just closed.
            return;
        }
    }
    if (onTick)
        onTick(*this, engine().time().unscaledDeltaTime());
}

// Runs for cards destroyed without close() too, so top() never meets a pointer to a card that is
// gone.
void ServiceCard::onDestroy()
{
    auto& cards = openCards();
    cards.erase(std::remove(cards.begin(), cards.end(), this), cards.end());
}

} // namespace gloam
