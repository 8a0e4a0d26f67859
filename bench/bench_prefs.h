#pragma once
// A preferences folder of the benchmark program's own, removed at its end, so that no benchmark
// reads or writes the save of whoever runs it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace gloam::bench {

inline const std::string& prefsDir()
{
    struct Folder {
        std::string path;
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "gloam-bench-XXXXXX").string();
            if (mkdtemp(pattern.data()))
                path = pattern + "/prefs";
        }
        ~Folder()
        {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

} // namespace gloam::bench
