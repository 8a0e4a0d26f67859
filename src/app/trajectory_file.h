#pragma once
// Writing a recorded trajectory out (scripts/solve beside each stage solution, and headless runs
// asked for one), stamped with the stage's version.
#include <ostream>
#include <string>

namespace gloam {

class TrajectoryRecorder;

/// 0, or 1 after saying on err why the file could not be written.
int writeTrajectory(const TrajectoryRecorder& recorder, const std::string& version, const std::string& madeBy,
                    const std::string& path, std::ostream& err);

} // namespace gloam
