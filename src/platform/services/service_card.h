#pragma once
// The cards the local services show over the game: a sign-in card, the achievements screen, the
// interstitial advert and the rewarded video. A card is a UI object of its own that survives
// scene loads, drawn above everything and taking every tap on it, so nothing below is pressed
// while it is up. Its buttons work by touch; Return presses the first button and the back key the
// card's way out, and the card keeps that back key from reaching the game. A button press runs
// its action once and closes the card. A card without buttons that a tap closes (the
// achievements) closes on any tap, on Return and on the back key.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <functional>
#include <string>
#include <vector>

namespace gloam {

class Engine;
class UILabel;

struct CardButtonSpec {
    std::string label;
    std::function<void()> action;
};

/// A line of a list card: a mark, a name and a smaller line under it.
struct CardRow {
    std::string title;
    std::string detail;
    /// Drawn lit (an earned achievement) or dim.
    bool lit = false;
};

struct CardSpec {
    /// Object name, so replays and tests can find the card.
    std::string name;
    /// The interstitial fills the view; the other cards are small panels in its middle.
    bool fullScreen = false;
    std::string title;
    std::string body;
    /// One or two; the first is pressed by Return.
    std::vector<CardButtonSpec> buttons;
    /// The button the back key presses.
    std::size_t backButton = 0;
    /// Listed in two columns under the title and body, top to bottom, left column first.
    std::vector<CardRow> rows;
    /// A tap anywhere on the card closes it (a card without buttons).
    bool tapCloses = false;
};

class ServiceCard : public Component {
public:
    /// Opens a card in the engine's surviving scene.
    static ServiceCard& open(Engine& engine, CardSpec spec);
    /// The card opened last that is still up, or null.
    static ServiceCard* top();

    const CardSpec& spec() const { return spec_; }
    void setBody(const std::string& text);
    const std::string& body() const;
    /// Runs the button's action and closes the card; later presses do nothing.
    void press(std::size_t button);
    /// Closes without running anything.
    void close();
    /// The way out: the back button's press, or the close of a card without buttons.
    void dismiss();
    bool closed() const { return closed_; }
    /// Called every frame tick with the real seconds passed (countdowns).
    std::function<void(ServiceCard&, float)> onTick;

    void update() override;
    void onDestroy() override;

private:
    void build();
    void layout();
    void layoutRows(Vec2 panelSize);

    CardSpec spec_;
    UILabel* bodyLabel_ = nullptr;
    std::vector<GameObject*> parts_;
    std::vector<GameObject*> buttons_;
    /// Per row: its mark, its name and its detail line.
    struct RowParts {
        GameObject* mark;
        GameObject* title;
        GameObject* detail;
    };
    std::vector<RowParts> rows_;
    float viewWidth_ = 0;
    float viewHeight_ = 0;
    bool closed_ = false;
};

/// One button of a card; its click runs the card's press. The backdrop of a card that a tap
/// closes carries one too, as the way out.
class CardButton : public Component {
public:
    static constexpr std::size_t kWayOut = static_cast<std::size_t>(-1);
    ServiceCard* card = nullptr;
    std::size_t index = 0;
    void click()
    {
        if (!card)
            return;
        if (index == kWayOut)
            card->dismiss();
        else
            card->press(index);
    }
};

} // namespace gloam
