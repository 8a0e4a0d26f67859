#pragma once
#include "app/options.h"

#include <ostream>

namespace gloam {

/// Plays in a window with sound until it is closed; with --record, writes the replay.
int runWindowed(const Options& options, std::ostream& err);

} // namespace gloam
