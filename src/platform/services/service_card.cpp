#include "platform/services/service_card.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_box_collider.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_root.h"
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

std::vector<ServiceCard*>& openCards()
{
    static std::vector<ServiceCard*> cards;
    return cards;
}

Vec2 viewSize(Engine& engine)
{
    const UISystem* ui = engine.system<UISystem>();
    const float height = static_cast<float>(ui ? ui->activeHeight() : UIRoot::kDefaultActiveHeight);
    const Screen& screen = engine.screen();
    const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 16.0f / 9.0f;
    return {height * aspect, height};
}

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

void ServiceCard::build()
{
    GameObject& self = gameObject();
    // The backdrop takes every tap that misses the buttons.
    GameObject& dim = part(self, "Backdrop");
    UISprite& dimSprite = dim.addComponent<UISprite>();
    dimSprite.setSpriteName("dim");
    dimSprite.setDepth(kCardDepth);
    dim.addComponent<UIBoxCollider>();
    parts_.push_back(&dim);

    GameObject& panel = part(self, "Panel");
    UISprite& panelSprite = panel.addComponent<UISprite>();
    panelSprite.setSpriteName("panel");
    panelSprite.setDepth(kCardDepth + 1);
    parts_.push_back(&panel);

    const Color ink{0.92f, 0.88f, 0.8f, 1};
    GameObject& title = part(self, "Title");
    label(title, spec_.title, 40, kCardDepth + 2, ink);
    parts_.push_back(&title);
    GameObject& body = part(self, "Body");
    bodyLabel_ = &label(body, spec_.body, 26, kCardDepth + 2, ink);
    parts_.push_back(&body);

    for (std::size_t i = 0; i < spec_.buttons.size(); ++i) {
        GameObject& button = part(self, "Button" + std::to_string(i));
        UISprite& sprite = button.addComponent<UISprite>();
        sprite.setSpriteName("button");
        sprite.setDepth(kCardDepth + 3);
        sprite.setSize({kButtonWidth, kButtonHeight});
        CardButton& target = button.addComponent<CardButton>();
        target.card = this;
        target.index = i;
        ActionEntry entry;
        entry.target = &button;
        entry.component = &target;
        entry.invoke = [](Component& c) { static_cast<CardButton&>(c).click(); };
        entry.typeName = "CardButton";
        entry.operation = "click";
        button.addComponent<UIButton>().onClick().add(std::move(entry));
        // After the button: the collider finds what it reaches when it wakes.
        button.addComponent<UIBoxCollider>();
        GameObject& text = part(button, "Label");
        label(text, spec_.buttons[i].label, 28, kCardDepth + 4, Color::white());
        parts_.push_back(&button);
    }
    layout();
}

// From the view's real size, again whenever the window changes.
void ServiceCard::layout()
{
    const Vec2 view = viewSize(engine());
    viewWidth_ = view.x;
    viewHeight_ = view.y;
    const Vec2 panelSize = spec_.fullScreen ? view : Vec2{std::min(kPanelWidth, view.x - 40), kPanelHeight};
    const float top = panelSize.y * 0.5f;
    for (GameObject* object : parts_) {
        const std::string& n = object->name();
        if (n == "Backdrop") {
            object->getComponent<UISprite>()->setSize(view);
        } else if (n == "Panel") {
            object->getComponent<UISprite>()->setSize(panelSize);
        } else if (n == "Title") {
            object->transform().setLocalPosition({0, spec_.fullScreen ? top * 0.35f : top - 60, 0});
        } else if (n == "Body") {
            object->transform().setLocalPosition({0, spec_.fullScreen ? 0 : top - 140, 0});
        }
    }
    // Buttons along the bottom of the panel; a lone button on a full-screen card is its close
    // button in the top right corner.
    const std::size_t count = spec_.buttons.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* button = parts_[parts_.size() - count + i];
        Vec3 at{0, -top + kButtonHeight * 0.5f + 24, 0};
        if (spec_.fullScreen && count == 1)
            at = {view.x * 0.5f - kButtonWidth * 0.5f - 24, view.y * 0.5f - kButtonHeight * 0.5f - 24, 0};
        else if (count == 2)
            at.x = (i == 0 ? 1.0f : -1.0f) * (kButtonWidth * 0.5f + 20);
        button->transform().setLocalPosition(at);
    }
}

void ServiceCard::setBody(const std::string& text)
{
    spec_.body = text;
    if (bodyLabel_)
        bodyLabel_->setText(text);
}

const std::string& ServiceCard::body() const { return spec_.body; }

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

void ServiceCard::close()
{
    if (closed_)
        return;
    closed_ = true;
    gameObject().setActive(false);
    scene().destroy(gameObject());
}

void ServiceCard::update()
{
    if (closed_)
        return;
    const Vec2 view = viewSize(engine());
    if (view.x != viewWidth_ || view.y != viewHeight_)
        layout();
    if (top() == this && !spec_.buttons.empty()) {
        Input& input = engine().input();
        if (input.backKeyDown()) {
            input.consumeBackKeyDown();
            press(spec_.backButton);
            return;
        }
        if (input.menuConfirmDown()) {
            input.consumeMenuConfirmDown();
            press(0);
            return;
        }
    }
    if (onTick)
        onTick(*this, engine().time().unscaledDeltaTime());
}

void ServiceCard::onDestroy()
{
    auto& cards = openCards();
    cards.erase(std::remove(cards.begin(), cards.end(), this), cards.end());
}

} // namespace gloam
