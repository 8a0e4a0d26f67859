#pragma once
#include "app/options.h"

#include <ostream>

namespace gloam {

/// Runs a scene without window or sound and prints one JSON summary line on out.
int runHeadless(const Options& options, std::ostream& out, std::ostream& err);

} // namespace gloam
