#pragma once
// A headless engine with the UI, the outside services on their local implementations in a temp
// folder, settings with plain achievement ids, and a progress keeper made on request.
#include "game/progress/game_settings.h"
#include "game/progress/progress_keeper.h"
#include "game/progress/store_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/service_card.h"
#include "platform/services/services.h"
#include "platform/services/temp_folder.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gloam::test {

/// Settings for one test; the previous ones come back after.
class SettingsGuard {
public:
    explicit SettingsGuard(const GameSettings& settings) : previous_(gameSettings()) { applyGameSettings(settings); }
    ~SettingsGuard() { applyGameSettings(previous_); }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    GameSettings previous_;
};

inline GameSettings keeperSettings()
{
    GameSettings s;
    s.save.password = TEST_PASSWORD;
    s.save.salt = TEST_SALT;
    for (std::size_t i = 0; i < s.services.achievements.size(); ++i)
        s.services.achievements[i] = {"a" + std::to_string(i), "Name " + std::to_string(i), "How " + std::to_string(i)};
    s.services.leaderboardId = "board";
    s.adverts.interstitialUnitId = "unit";
    s.adverts.storeSearchLink = "https://store.test/search";
    for (std::size_t i = 0; i < s.promotion.size(); ++i)
        s.promotion[i] = {"promo-" + std::to_string(i + 1), "https://store.test/app/" + std::to_string(i + 1)};
    return s;
}

class KeeperTest : public ::testing::Test {
protected:
    explicit KeeperTest(ServicesConfig config = {}, GameSettings settings = keeperSettings()) : settings_(settings)
    {
        Engine& e = t.engine();
        e.addSystem(std::make_unique<UISystem>(e));
        config.prefsFolder = temp.path() / "prefs";
        // As the runner does: the services' screen lists the settings' achievements.
        if (config.achievements.empty())
            config.achievements.assign(settings.services.achievements.begin(), settings.services.achievements.end());
        services = static_cast<Services*>(&e.addSystem(std::make_unique<Services>(e, std::move(config))));
    }

    MultiPlayMenuManager& makeKeeper()
    {
        GameObject& object = t.engine().persistentScene().createObject("MultiPlayMenuManager");
        return object.addComponent<MultiPlayMenuManager>();
    }
    /// Frames of 0.25 s, long enough for the cloud's 15 s limit in few frames.
    void seconds(float s)
    {
        for (float done = 0; done < s - 1e-4f; done += 0.25f)
            t.frames(1, 0.25);
    }
    void storeRecord(const CSaveGame::SaveData& data)
    {
        CSaveGame record(data);
        ASSERT_TRUE(record.StoreToDisk(services->prefs()));
    }
    CSaveGame storedRecord() { return CSaveGame::FromString(services->prefs().get("gamestate")); }

    StoreSettings store;
    SettingsGuard settings_;
    TempFolder temp;
    TestEngine t;
    Services* services = nullptr;
};

} // namespace gloam::test
