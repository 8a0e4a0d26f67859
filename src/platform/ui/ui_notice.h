#pragma once
// A line of news for the player over whatever scene is in front ("Could not save ..."): a dark
// strip near the top of the view, inside its safe area, with one line of text. It lives in the engine's surviving
// scene, so a scene load does not take it away, and it takes no taps, so the game below plays
// on. It stays a few seconds of real time (a paused game still shows it) and fades out. One
// notice is up at a time: a new one takes the place of the last.
#include "platform/core/component.h"

#include <array>
#include <string>
#include <string_view>

namespace gloam {

class Engine;
class UILabel;
class UISprite;

class UINotice : public Component {
public:
    /// Seconds of real time a notice is up, its fade included.
    static constexpr float kShownSeconds = 5;
    static constexpr float kFadeSeconds = 0.5f;

    /// Shows the text, or shows it again from the start when that text is up already.
    static UINotice& show(Engine& engine, std::string_view text);
    /// The notice that is up, or null.
    static UINotice* current();

    const std::string& text() const { return text_; }
    /// Real seconds it has been up.
    float age() const { return age_; }

    void update() override;
    void onDestroy() override;

private:
    void build();
    void layout();
    void setText(std::string_view text);

    std::string text_;
    UISprite* strip_ = nullptr;
    UILabel* label_ = nullptr;
    float age_ = 0;
    float viewWidth_ = 0;
    float viewHeight_ = 0;
    /// The screen's safe bands it was laid out for.
    std::array<int, 4> safe_ {};
};

} // namespace gloam
