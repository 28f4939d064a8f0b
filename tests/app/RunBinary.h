#pragma once
// Runs the real game binary as a user would and collects what it prints.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace apptest {

struct RunResult {
    int status;
    std::string out;  // stdout and stderr together, unless the arguments redirect one
};

// `args` go through the shell as typed. With `timeoutSeconds` a run that has not
// ended by then is stopped and reads as status 124 (a run that should have ended).
inline RunResult run(const std::string& args, int timeoutSeconds = 0) {
    std::string prefix = timeoutSeconds > 0 ? "timeout -k 5 " + std::to_string(timeoutSeconds) + " " : "";
    std::string cmd = prefix + SCRAPRALLY_BINARY + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace apptest
