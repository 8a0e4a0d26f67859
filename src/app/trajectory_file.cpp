/*
 * Finishes a recorded trajectory, stamps it with version and maker, and writes it as JSON over any
 * earlier file at the path, reporting success as well as failure on err.
 */
#include "app/trajectory_file.h"

#include "game/stage/trajectory_recorder.h"

#include <fstream>

namespace gloam {

int writeTrajectory(const TrajectoryRecorder& recorder, const std::string& version, const std::string& madeBy,
                    const std::string& path, std::ostream& err)
{
    if (!recorder.recorded()) {
        err << "gloam: " << path << ": no trajectory to write: the run saw no stage with a player\n";
        return 1;
    }
    Trajectory t = recorder.finish();
    t.version = version;
    t.madeBy = madeBy;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << t.toJson();
    // A failed open leaves the stream in a failed state too, so it is caught here.
    if (!out) {
        err << "gloam: " << path << ": cannot be written\n";
        return 1;
    }
    err << "gloam: trajectory written to " << path << " (" << t.samples.size() << " samples, " << t.moments.size()
        << " moments)\n";
    return 0;
}

} // namespace gloam
