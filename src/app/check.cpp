#include "app/check.h"

#include "app/registration.h"
#include "game/objects/door.h"
#include "game/objects/key.h"
#include "game/stage/stage_controller.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/data/scene_library.h"

#include <filesystem>

namespace gloam {
namespace {

// The stage scenes are named by chapter and stage, "1-1" to "4-6".
bool isStageFile(const std::string& file)
{
    const std::string name = std::filesystem::path(file).stem().string();
    return name.size() == 3 && name[0] >= '1' && name[0] <= '4' && name[1] == '-' && name[2] >= '1' && name[2] <= '6';
}

// A stage loads without these, and cannot be won: it starts from its chapter's stage template
// (the controller, camera, player and panels), and hides a key for its exit door.
void checkStage(const std::string& file, const Scene& scene, std::vector<LoadError>& problems)
{
    if (!isStageFile(file))
        return;
    const std::string chapter = std::filesystem::path(file).stem().string().substr(0, 1);
    auto missing = [&](std::string what) { problems.push_back({file, "", "", std::move(what)}); };
    if (!scene.findComponent<CGame>(true))
        missing("a stage needs its stage template: no stage controller (CGame); start the file from "
                "{\"template\": \"stage-" + chapter + "\"}");
    if (!scene.findComponent<CKey>(true))
        missing("a stage needs its key: no CKey; place one with {\"template\": \"key\"}");
    if (!scene.findComponent<CDoor>(true))
        missing("a stage needs its exit door: no CDoor; give the stage template's \"door\" an "
                "{\"template\": \"exit-door\"} child");
}

} // namespace

int runCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    registerComponentTypes();
    SceneLibrary library(assetsDir());
    std::vector<std::string> targets = files;
    if (targets.empty()) {
        std::vector<std::string> names;
        std::string error;
        if (!library.readBuildList(names, error)) {
            err << error << '\n';
            return 1;
        }
        for (const std::string& n : names)
            targets.push_back(library.scenePath(n));
    }
    // Components may log while they are created; keep the report to the located problems.
    std::vector<LoadError> problems;
    {
        log::Capture quiet;
        problems = library.check(targets, checkStage);
    }
    for (const LoadError& e : problems)
        err << e.text() << '\n';
    out << targets.size() << (targets.size() == 1 ? " scene file" : " scene files") << " checked, " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << '\n';
    return problems.empty() ? 0 : 1;
}

} // namespace gloam
