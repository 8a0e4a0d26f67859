/*
 * Turns the state of a running stage into JSON entries in the caller's summary. describeStage gets
 * the CGame from the engine and the player from the CGame, then writes what they report, with
 * coordinates and state numbers passing through two small helpers. A scene with no CGame leaves
 * the summary as it was.
 */
#include "game/stage/stage_summary.h"

#include "game/player/character_controller_2d.h"
#include "game/player/player.h"
#include "game/stage/hint_ghost.h"
#include "game/stage/stage_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace gloam {

namespace {

// The state number is the index, so the order of the names matters: 0 gives Idle, 5 gives Run, 11
// gives PushBoxIdle.
std::string_view stateName(int state)
{
    static constexpr std::string_view kNames[] = {"Idle",       "Walk",       "Jump",    "UphillWalk",
                                                  "Fall",       "Run",        "PushButton", "PushLever",
                                                  "PullBox",    "PushBox",    "PullBoxIdle", "PushBoxIdle"};
    if (state < 0 || state >= static_cast<int>(std::size(kNames)))
        return "Unknown";
    return kNames[state];
}

/// Millimetres are plenty for a summary; +0.0 turns -0 into 0.
double rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0 + 0.0; }

} // namespace

void describeStage(Engine& engine, nlohmann::ordered_json& summary)
{
    CGame* game = engine.findComponent<CGame>();
    if (!game)
        return;
    // Without a player the entries of this block are left out, but the four flags after it are
    // still written.
    if (CPlayer* player = game->stagePlayer()) {
        Vec3 p = player->transform().position();
        auto* controller = player->gameObject().getComponent<CharacterController2D>();
        summary["player"] = {
            {"x", rounded(p.x)},
            {"y", rounded(p.y)},
            {"state", stateName(player->state())},
            {"grounded", controller && controller->isGrounded()},
            {"deaths", player->iDeathCount},
            {"key", player->hasKey},
            {"dead", player->isDie()},
        };
        // Lives left in this attempt, and the checkpoint a death now respawns at.
        summary["lives_left"] = std::max(CGame::MAX_LIFE - player->iDeathCount, 0);
        summary["checkpoint"] = player->CheckPoint();
        // An empty string means nothing is held, so the key is present whenever there is a player.
        summary["holding"] = player->heldObject() ? player->heldObject()->name() : std::string();
        summary["at_switch"] = player->touchedSwitch() ? player->touchedSwitch()->name() : std::string();
    }
    summary["retry_shown"] = game->retryWanted();
    summary["paused"] = game->pauseShown();
    // A stage without a ghost reports false.
    summary["hint_shown"] = game->hintGhost() && game->hintGhost()->isShowing();
    summary["stage_cleared"] = game->isStageCleared();
}

} // namespace gloam
