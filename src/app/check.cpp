/*
 * Turns a list of scene files, or the build list when none are given, into a problem report and an
 * exit status. Problems are gathered in one pass, then written to err, while the closing count
 * goes to out.
 */
#include "app/check.h"

#include "app/registration.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/data/scene_library.h"

namespace gloam {

int runCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    registerComponentTypes();
    SceneLibrary library(assetsDir());
    std::vector<std::string> targets = files;
    if (targets.empty()) {
        std::vector<std::string> names;
        std::string error;
        // An unreadable build list ends the run here with status 1, before any scene is checked or
        // counted.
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
        problems = library.check(targets);
    }
    for (const LoadError& e : problems)
        err << e.text() << '\n';
    // Printed with or without problems, for example "3 scene files checked, 1 problem" with status
    // 1.
    out << targets.size() << (targets.size() == 1 ? " scene file" : " scene files") << " checked, " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << '\n';
    return problems.empty() ? 0 : 1;
}

} // namespace gloam
