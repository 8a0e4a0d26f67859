#pragma once
// What the end-to-end tests share: the plans in tests/e2e/solutions, the summary line of a run and
// test names made from plan names.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gloam::test {

/// The summary of a run: the last line of its output that is one.
inline nlohmann::json summaryOf(const std::string& out)
{
    std::stringstream lines(out);
    std::string line;
    nlohmann::json summary;
    while (std::getline(lines, line))
        if (line.starts_with("{\"first_scene\""))
            summary = nlohmann::json::parse(line, nullptr, false);
    return summary.is_discarded() ? nlohmann::json() : summary;
}

inline std::filesystem::path solutionsDir() { return std::filesystem::path(GLOAM_E2E_DIR) / "solutions"; }

/// Every plan's file name in tests/e2e/solutions, sorted.
inline std::vector<std::string> solutionPlans()
{
    std::vector<std::string> names;
    if (std::filesystem::is_directory(solutionsDir()))
        for (const auto& entry : std::filesystem::directory_iterator(solutionsDir()))
            if (entry.path().filename().string().ends_with(".plan.json"))
                names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// "2-5.plan.json" → "2-5": the name scripts/solve knows the plan by.
inline std::string planName(const std::string& file) { return file.substr(0, file.size() - std::string(".plan.json").size()); }

inline nlohmann::json readPlan(const std::string& file)
{
    return nlohmann::json::parse(std::ifstream(solutionsDir() / file), nullptr, false);
}

/// A plan that clears its stage (not a death, a film or a menu).
inline bool clearsAStage(const nlohmann::json& plan)
{
    return plan.is_object() && plan.contains("expect") && plan["expect"].is_object() &&
           plan["expect"].value("stage_cleared", false) == true;
}

/// Letters and digits as they are, anything else as '_': a name a test may have.
inline std::string testName(std::string name)
{
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

} // namespace gloam::test
