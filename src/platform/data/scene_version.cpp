/*
 * Fingerprints scene data by hashing file texts, so any changed byte, even whitespace, gives a new
 * version. For a scene, the templates named in its text are followed from file to file, and each
 * readable one is added once to the text that is hashed.
 */
#include "platform/data/scene_version.h"

#include "platform/data/scene_library.h"
#include "platform/services/crypto.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace gloam {
namespace {

bool readText(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Searches at every depth, so templates named in nested children or in override patches are found
// too.
void collectTemplates(const nlohmann::json& j, std::set<std::string>& names)
{
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "template" && value.is_string())
                names.insert(value.get<std::string>());
            else
                collectTemplates(value, names);
        }
    } else if (j.is_array()) {
        for (const auto& value : j)
            collectTemplates(value, names);
    }
}

// The first 6 bytes give 12 digits, high half first: a byte of 175 becomes "af".
std::string shortDigest(const std::string& all)
{
    crypto::Bytes digest = crypto::sha256(crypto::bytesOf(all));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < 6; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

} // namespace

std::string buildListVersion(const SceneLibrary& library)
{
    std::string text;
    if (!readText(library.scenePath("build"), text))
        return {};
    return shortDigest("build\n" + text);
}

std::string sceneVersion(const SceneLibrary& library, const std::string& sceneName)
{
    std::string text;
    if (!readText(library.scenePath(sceneName), text))
        return {};
    std::string all = "scene " + sceneName + "\n" + text;
    std::set<std::string> pending;
    // With exceptions off, invalid JSON yields a discarded value that names no templates, and the
    // raw text is still hashed.
    collectTemplates(nlohmann::json::parse(text, nullptr, false), pending);
    std::set<std::string> done;
    while (!pending.empty()) {
        // Taking the smallest name first makes the order repeatable, and the done set ends cycles
        // between templates.
        std::string name = *pending.begin();
        pending.erase(pending.begin());
        if (!done.insert(name).second)
            continue;
        std::string body;
        if (!readText(library.templatePath(name), body))
            continue; // a missing template is the loader's error to report
        all += "\ntemplate " + name + "\n" + body;
        std::set<std::string> more;
        collectTemplates(nlohmann::json::parse(body, nullptr, false), more);
        for (const std::string& m : more)
            if (!done.count(m))
                pending.insert(m);
    }
    return shortDigest(all);
}

} // namespace gloam
