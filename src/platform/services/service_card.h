#pragma once
// The cards the local services show over the game: a sign-in card, the interstitial advert and
// the rewarded video. A card is a UI object of its own that survives scene loads, drawn above
// everything and taking every tap on it, so nothing below is pressed while it is up. Its buttons
// work by touch; Return presses the first button and the back key the card's way out, and the
// card keeps that back key from reaching the game. A button press runs its action once and
// closes the card.
#include "platform/core/component.h"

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
    bool closed() const { return closed_; }
    /// Called every frame tick with the real seconds passed (countdowns).
    std::function<void(ServiceCard&, float)> onTick;

    void update() override;
    void onDestroy() override;

private:
    void build();
    void layout();

    CardSpec spec_;
    UILabel* bodyLabel_ = nullptr;
    std::vector<GameObject*> parts_;
    float viewWidth_ = 0;
    float viewHeight_ = 0;
    bool closed_ = false;
};

/// One button of a card; its click runs the card's press.
class CardButton : public Component {
public:
    ServiceCard* card = nullptr;
    std::size_t index = 0;
    void click()
    {
        if (card)
            card->press(index);
    }
};

} // namespace gloam
