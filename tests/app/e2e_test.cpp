// End-to-end runs: every case in tests/e2e plays a replay headless through the real binary and
// checks the summary line. A case is
//   {"scene": NAME, "frames": N, "replay": {replay...}, "expect": {"dotted.key": value or {"min": a, "max": b}}}
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::string runGloam(const std::string& args, int& status)
{
    std::string command = std::string(GLOAM_BINARY) + " " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), p))
        out += buffer.data();
    int s = pclose(p);
    status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

const Json* lookup(const Json& j, const std::string& dotted)
{
    const Json* at = &j;
    std::stringstream parts(dotted);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (at->is_object() && at->contains(part))
            at = &(*at)[part];
        else if (at->is_array() && !part.empty() && std::isdigit(static_cast<unsigned char>(part[0])) &&
                 std::stoul(part) < at->size())
            at = &(*at)[std::stoul(part)];
        else
            return nullptr;
    }
    return at;
}

class E2E : public ::testing::TestWithParam<std::string> {};

TEST_P(E2E, ReplayEndsWhereExpected)
{
    fs::path file = fs::path(GLOAM_E2E_DIR) / GetParam();
    std::ifstream in(file);
    Json c = Json::parse(in);
    fs::path replay = fs::temp_directory_path() / ("gloam-e2e-" + file.stem().string() + ".json");
    std::ofstream(replay) << c.value("replay", Json{{"events", Json::array()}}).dump();
    std::string args = "--headless --scene \"" + c["scene"].get<std::string>() + "\" --replay " + replay.string();
    if (c.contains("frames"))
        args += " --frames " + std::to_string(c["frames"].get<long>());
    if (c.contains("fps"))
        args += " --fps " + std::to_string(c["fps"].get<int>());
    int status = 0;
    std::string out = runGloam(args, status);
    fs::remove(replay);
    ASSERT_EQ(status, 0) << out;
    Json summary = Json::parse(out.substr(out.find('{')));
    for (const auto& [key, want] : c["expect"].items()) {
        const Json* got = lookup(summary, key);
        ASSERT_NE(got, nullptr) << key << " missing in " << summary.dump();
        if (want.is_object() && (want.contains("min") || want.contains("max"))) {
            ASSERT_TRUE(got->is_number()) << key;
            double v = got->get<double>();
            if (want.contains("min")) {
                EXPECT_GE(v, want["min"].get<double>()) << key << " in " << summary.dump();
            }
            if (want.contains("max")) {
                EXPECT_LE(v, want["max"].get<double>()) << key << " in " << summary.dump();
            }
        } else {
            EXPECT_EQ(*got, want) << key << " in " << summary.dump();
        }
    }
}

std::vector<std::string> cases()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(GLOAM_E2E_DIR))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Replays, E2E, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string n = fs::path(info.param).stem().string();
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

} // namespace
