#include "platform/ui/ui_notice.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace gloam {
namespace {

// Above the game's own screens, below the services' cards (which take the taps).
constexpr int kNoticeDepth = 900;
constexpr float kStripHeight = 64;
constexpr float kTextSize = 28;
// Below the corner buttons of the screens (pause, back), so that it covers none of them.
constexpr float kBelowTheTop = 130;
// Text height to width, roughly, for sizing the strip to its line.
constexpr float kCharacterWidth = 0.55f;

UINotice* g_current = nullptr;

} // namespace

UINotice& UINotice::show(Engine& engine, std::string_view text)
{
    if (g_current) {
        g_current->setText(text);
        g_current->age_ = 0;
        return *g_current;
    }
    GameObject& object = engine.persistentScene().createObject("Notice");
    UINotice& notice = object.addComponent<UINotice>();
    notice.build();
    notice.setText(text);
    g_current = &notice;
    return notice;
}

UINotice* UINotice::current() { return g_current; }

void UINotice::build()
{
    GameObject& strip = scene().createObject("Strip", &gameObject());
    strip_ = &strip.addComponent<UISprite>();
    strip_->setSpriteName("panel");
    strip_->setDepth(kNoticeDepth);
    GameObject& text = scene().createObject("Text", &gameObject());
    label_ = &text.addComponent<UILabel>();
    label_->setDepth(kNoticeDepth + 1);
    label_->setColor({0.92f, 0.88f, 0.8f, 1});
}

void UINotice::setText(std::string_view text)
{
    text_ = text;
    label_->setText(text);
    layout();
}

// From the view's real size, again whenever the window changes.
void UINotice::layout()
{
    const Vec2 view = uiViewSize(engine());
    viewWidth_ = view.x;
    viewHeight_ = view.y;
    // The text's own length in characters; UTF-8 continuation bytes do not count.
    const auto characters = static_cast<float>(
        std::count_if(text_.begin(), text_.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
    // Inside the screen's safe area (a notch, rounded corners), in UI units.
    const Screen& screen = engine().screen();
    safe_ = {screen.safeLeft, screen.safeTop, screen.safeRight, screen.safeBottom};
    const float unit = screen.height > 0 ? view.y / static_cast<float>(screen.height) : 1.0f;
    const float left = static_cast<float>(screen.safeLeft) * unit;
    const float right = static_cast<float>(screen.safeRight) * unit;
    const float top = static_cast<float>(screen.safeTop) * unit;
    // A line too long for the view is set smaller, not cut.
    const float room = view.x - 80 - left - right;
    const float textSize = std::min(kTextSize, (room - 60) / std::max(characters * kCharacterWidth, 1.0f));
    label_->setFontSize(textSize);
    strip_->setSize({std::min(room, characters * textSize * kCharacterWidth + 80), kStripHeight});
    gameObject().transform().setLocalPosition({(left - right) * 0.5f, view.y * 0.5f - kBelowTheTop - top, 0});
}

void UINotice::update()
{
    age_ += engine().time().unscaledDeltaTime();
    if (age_ >= kShownSeconds) {
        if (g_current == this)
            g_current = nullptr;
        gameObject().setActive(false);
        scene().destroy(gameObject());
        return;
    }
    const Vec2 view = uiViewSize(engine());
    const Screen& screen = engine().screen();
    const std::array<int, 4> safe {screen.safeLeft, screen.safeTop, screen.safeRight, screen.safeBottom};
    if (view.x != viewWidth_ || view.y != viewHeight_ || safe != safe_)
        layout();
    const float alpha = std::clamp((kShownSeconds - age_) / kFadeSeconds, 0.0f, 1.0f);
    strip_->setAlpha(0.9f * alpha);
    label_->setAlpha(alpha);
}

void UINotice::onDestroy()
{
    if (g_current == this)
        g_current = nullptr;
}

} // namespace gloam
