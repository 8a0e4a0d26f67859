/*
 * Raises the roll by elapsed real time, then leaves for the title when the time is up or the
 * player skips. start() notes the height the roll begins at, update() places it from there each
 * frame, and returnToTitle() sets leaving_, after which update() does nothing more.
 */
#include "game/frontend/credits.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/schema.h"

#include <algorithm>

namespace gloam {

void CCredits::start()
{
    engine().time().setTimeScale(1);
    if (Roll)
        startY_ = Roll->transform().localPosition().y;
}

void CCredits::update()
{
    if (leaving_)
        return;
    Engine& e = engine();
    const Input& input = e.input();
    bool tapped = false;
    for (const Touch& t : input.touches())
        tapped = tapped || t.phase == TouchPhase::Began;
    // Real time, so a time scale left behind by the scene before cannot stall the roll.
    fTime_ += e.time().unscaledDeltaTime();
    if (Roll) {
        Vec3 p = Roll->transform().localPosition();
        // Worked out from the start height, so no error adds up over the frames: with the
        // defaults, 7 of 14 seconds puts the roll 550 units above startY_. The floor of 0.01
        // avoids a division by zero, and the cap of 1 stops the rise at fDistance.
        p.y = startY_ + fDistance * std::min(fTime_ / std::max(fDuration, 0.01f), 1.0f);
        Roll->transform().setLocalPosition(p);
    }
    if (tapped || input.backKeyDown() || input.menuConfirmDown() || fTime_ >= fDuration)
        returnToTitle();
}

void CCredits::returnToTitle()
{
    leaving_ = true;
    Engine& e = engine();
    e.time().setTimeScale(0.8f);
    if (e.buildIndexOf("Main") >= 0) {
        e.loadScene("Main");
        return;
    }
    log::info("No title scene \"Main\" in the build list: the credits return to the first scene");
    e.loadScene(0);
}

void registerCCredits(ComponentRegistry& registry)
{
    registry.add(Schema<CCredits>("CCredits")
                     .field("Roll", &CCredits::Roll)
                     .field("fDuration", &CCredits::fDuration)
                     .field("fDistance", &CCredits::fDistance)
                     .op<&CCredits::returnToTitle>("returnToTitle"));
}

} // namespace gloam
