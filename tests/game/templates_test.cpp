// Every shipped template builds: placed in a stage (the references of stage pieces point into
// it), or as the stage itself. An override naming an object that moved is caught here.
#include "platform/core/paths.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gloam::test {
namespace {

TEST(ShippedTemplates, EachBuildsWithoutErrors)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir() + "/templates")) {
        if (entry.path().extension() != ".json")
            continue;
        std::string name = entry.path().stem().string();
        bool stage = name.starts_with("stage");
        SCOPED_TRACE(name);
        TestEngine t;
        t.load(R"({"objects": [)" + std::string(stage ? "" : R"({"template": "stage"}, )") + R"({"template": ")" + name +
               R"("}]})");
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

} // namespace
} // namespace gloam::test
