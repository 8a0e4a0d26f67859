// Scene text in, located load errors or a scene out, never a crash: the scene loader under fuzzing.
#include "app/registration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/data/scene_library.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = [] {
        gloam::registerComponentTypes();
        gloam::log::setSink([](gloam::log::Level, std::string_view) {});
        return true;
    }();
    (void)ready;
    static gloam::SceneLibrary library(gloam::assetsDir());
    gloam::Engine engine;
    std::string text(reinterpret_cast<const char*>(data), size);
    library.buildText(text, "fuzz.json", engine.activeScene());
    return 0;
}
