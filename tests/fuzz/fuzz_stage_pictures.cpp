// The stage select's reading of stage files on arbitrary scene text: a picture's shapes or a
// located error, never a crash; every shape it keeps lies within the world's limits.
#include "game/frontend/stage_map.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<gloam::CStageMap::Shape> shapes;
    std::string error;
    if (!gloam::CStageMap::readStage(text, "fuzz.json", shapes, error)) {
        if (error.empty() || !shapes.empty())
            std::abort();
        return 0;
    }
    for (const gloam::CStageMap::Shape& s : shapes)
        for (float v : {s.centre.x, s.centre.y, s.size.x, s.size.y})
            if (!(std::fabs(v) <= 1e5f))
                std::abort();
    return 0;
}
