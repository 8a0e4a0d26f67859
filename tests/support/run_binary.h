#pragma once
// Runs the real gloam binary with arguments, as a player's support or CI would; stdout and
// stderr together.
#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace gloam::test {

struct RunResult {
    int status;
    std::string out;
};

inline RunResult runBinary(const std::string& args)
{
    std::string command = std::string(GLOAM_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), p))
        r.out += buffer.data();
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace gloam::test
