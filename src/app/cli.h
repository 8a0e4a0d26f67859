#pragma once

namespace gloam {

/// The gloam binary: parses the command line and runs the chosen mode; returns the exit status.
int runMain(int argc, char** argv);

} // namespace gloam
