/*
 * Turns the command line into one Options value and hands its parts to the function for the chosen
 * mode, whose return value becomes the exit status.
 */
#include "app/cli.h"

#include "app/check.h"
#include "app/headless.h"
#include "app/icon_tool.h"
#include "app/options.h"
#include "app/save_tools.h"
#include "app/windowed.h"

#include <iostream>

namespace gloam {

int runMain(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    // A refused command line gives 2, so a script can tell it from the 1 that runCheck, runIcon
    // and runHeadless return when the work itself fails.
    if (!parseOptions(args, options, error)) {
        std::cerr << "gloam: " << error << "\n\n" << usageText();
        return 2;
    }
    switch (options.mode) {
    case Options::Mode::Help: std::cout << usageText(); return 0;
    case Options::Mode::Check: return runCheck(options.checkFiles, std::cout, std::cerr);
    case Options::Mode::SaveShow: return runSaveShow(options.prefsDir, "", std::cout, std::cerr);
    case Options::Mode::SaveWrite: return runSaveWrite(options.saveFile, options.prefsDir, "", std::cout, std::cerr);
    case Options::Mode::Icon: return runIcon(options.iconSize, options.iconFile, options.iconMaskable, std::cerr);
    case Options::Mode::Headless: return runHeadless(options, std::cout, std::cerr);
    case Options::Mode::Window: return runWindowed(options, std::cerr);
    }
    return 2;
}

} // namespace gloam
