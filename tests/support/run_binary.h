#pragma once
// Runs the real gloam binary with arguments, as a player's support or CI would, or any shell
// command a test needs beside it.
#include "platform/services/temp_folder.h"

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace gloam::test {

struct RunResult {
    int status; // the exit status, or -1 when the command did not run or did not exit
    std::string out;
};

/// Runs a shell command; its standard output (redirect in the command for more or less).
inline RunResult runCommand(const std::string& command)
{
    RunResult r{-1, {}};
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), p)) > 0;)
        r.out.append(buffer.data(), n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

enum class Errors { Kept, Dropped };

/// Runs the binary; stdout, with stderr after it unless dropped. A run whose arguments name no
/// preferences folder gets an empty temporary one, so that no test reads or writes the save of
/// whoever runs the tests.
inline RunResult runBinary(const std::string& args, Errors errors = Errors::Kept)
{
    std::string command = std::string(GLOAM_BINARY) + " " + args;
    TempFolder prefs;
    if (args.find("--prefs-dir") == std::string::npos)
        command += " --prefs-dir " + (prefs / "prefs").string();
    return runCommand(command + (errors == Errors::Kept ? " 2>&1" : " 2>/dev/null"));
}

} // namespace gloam::test
