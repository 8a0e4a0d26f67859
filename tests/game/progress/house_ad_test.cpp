// The promotion banner: it hides at creation, rotates on real time without showing an entry twice
// in a row, and opens only the https links of the settings.
#include "game/progress/house_ad.h"
#include "game/progress/keeper_fixture.h"
#include "platform/services/links.h"
#include "platform/ui/ui_sprite.h"

namespace gloam::test {
namespace {

class Banner : public KeeperTest {
protected:
    CHouseAD& loadBanner()
    {
        // The banner finds its sprite through the relative path ./Picture, so the child must keep
        // that name.
        t.load(R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
            {"name": "Banner", "components": [{"type": "CHouseAD", "spr_AD": "./Picture"}],
             "children": [{"name": "Picture", "components": [{"type": "UISprite", "spriteName": "promo-1"}]}]}]}]})");
        GameObject* banner = Etc::getChildGameObject(t.engine().find("UI Root"), "Banner");
        return *banner->getComponent<CHouseAD>();
    }
    std::string shown() { return Etc::getChildGameObject(t.engine().find("UI Root"), "Picture")->getComponent<UISprite>()->spriteName(); }
};

TEST_F(Banner, HidesItselfThenNeverShowsAnEntryTwiceInARowEvenWhilePaused)
{
    CHouseAD& banner = loadBanner();
    EXPECT_FALSE(banner.gameObject().activeSelf());
    banner.gameObject().setActive(true);
    // With game time stopped, only real time can still move the rotation on.
    t.engine().time().setTimeScale(0);
    std::vector<int> shownEntries;
    std::string previous;
    // 600 frames of 0.2 s make 120 s.
    for (int i = 0; i < 120 * 5; ++i) { // two minutes of real time
        t.frames(1, 0.2);
        // The name starts out empty, so the first picture is recorded too.
        if (shown() != previous) {
            previous = shown();
            shownEntries.push_back(banner.iADIdx);
        }
    }
    // Guards the loop below against passing on an empty or very short list; 20 entries in 120 s
    // means one about every 6 s.
    ASSERT_GE(shownEntries.size(), 20u);
    for (std::size_t i = 1; i < shownEntries.size(); ++i)
        EXPECT_NE(shownEntries[i], shownEntries[i - 1]);
    // The index counts from 0 and the sprite names from 1, so index 2 shows promo-3.
    EXPECT_EQ(shown(), "promo-" + std::to_string(banner.iADIdx + 1));
}

TEST_F(Banner, TapOpensTheStorePageOfTheEntryShown)
{
    CHouseAD& banner = loadBanner();
    // Set by hand so that the test need not wait for the rotation; index 2 is the third entry,
    // whose link ends in 3.
    banner.iADIdx = 2;
    banner.onClickAD();
    EXPECT_EQ(services->openedLinks(), std::vector<std::string>{"https://store.test/app/3"});
}

TEST(Links, OnlyHttpsLinksWithAHostAndNothingElse)
{
    for (const char* good : {"https://store.example.org/app/1", "https://a.b/search?q=x&y=1"})
        EXPECT_TRUE(isHttpsLink(good)) << good;
    // The scheme must be in lowercase and at the very start, a host must follow it, and blanks,
    // quotes or line breaks spoil the link wherever they stand.
    for (const char* bad : {"http://store.example.org", "https://", "file:///etc/passwd", "https:///x",
             "https://a b", "https://a\"; rm", "javascript:alert(1)", "HTTPS://x", " https://x", "https://x\n"})
        EXPECT_FALSE(isHttpsLink(bad)) << bad;
}

} // namespace
} // namespace gloam::test
