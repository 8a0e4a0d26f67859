#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace gloam {

/// Validates scene files (every shipped scene when none are given): one line per problem,
/// exit status 1 when there is any. A stage ("1-1" to "4-6") must also hold its stage
/// template's controller, its key and its exit door.
int runCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

} // namespace gloam
