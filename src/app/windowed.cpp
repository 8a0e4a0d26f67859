#include "app/windowed.h"

namespace gloam {

int runWindowed(const Options& /*options*/, std::ostream& err)
{
    err << "gloam: the window is not built yet\n";
    return 1;
}

} // namespace gloam
