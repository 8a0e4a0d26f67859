/*
 * Rotates a banner through the promotion entries of the applied settings and opens the link of the
 * entry shown. update picks the entry by real time and sets its sprite name; onClickAD reads the
 * same iADIdx, so a tap follows the display.
 */
#include "game/progress/house_ad.h"

#include "game/progress/game_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/schema.h"
#include "platform/services/links.h"
#include "platform/services/services.h"
#include "platform/ui/ui_sprite.h"

namespace gloam {

namespace {

constexpr int kEntries = 4;

// iADIdx is a public field, so a value outside 0 to 3 falls back to entry 0 before it indexes the
// array.
int entryIndex(std::int32_t i) { return i >= 0 && i < kEntries ? i : 0; }

} // namespace

void CHouseAD::awake()
{
    sprite_ = spr_AD ? spr_AD->getComponent<UISprite>() : nullptr;
    gameObject().setActive(false);
}

void CHouseAD::update()
{
    const float now = engine().time().realtimeSinceStartup();
    // The gap since the previous tick is added whole. fStartTime begins at 0, so a first tick at
    // 12 s adds 12 and switches at once.
    fTimer += now - fStartTime;
    fStartTime = now;
    if (fTimer > 5) {
        fTimer = 0;
        int next = engine().random().range(0, kEntries);
        // A switch always shows another entry.
        if (next == iADIdx)
            next = (next + 1) % kEntries;
        iADIdx = next;
    }
    if (sprite_)
        sprite_->setSpriteName(gameSettings().promotion[static_cast<std::size_t>(entryIndex(iADIdx))].sprite);
}

void CHouseAD::onClickAD()
{
    const std::string& link = gameSettings().promotion[static_cast<std::size_t>(entryIndex(iADIdx))].link;
    // Only links of the settings come here; the https test guards them once more.
    if (!isHttpsLink(link)) {
        log::warning("Promotion: no https link for entry " + std::to_string(iADIdx));
        return;
    }
    if (Services* s = engine().system<Services>())
        s->openLink(link);
}

void registerCHouseAD(ComponentRegistry& registry)
{
    registry.add(Schema<CHouseAD>("CHouseAD")
                     .field("spr_AD", &CHouseAD::spr_AD)
                     .op<&CHouseAD::onClickAD>("onClickAD"));
}

} // namespace gloam
