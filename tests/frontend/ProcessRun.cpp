#include "ProcessRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qm::test {

ProcessResult RunCommand(const std::string& command) {
    ProcessResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.exited = WIFEXITED(status);
    r.code = r.exited ? WEXITSTATUS(status) : -1;
    return r;
}

std::string TestBinaryPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string QuillmereBinary() {
    if (const char* forced = std::getenv("QUILLMERE_BIN"); forced && *forced) return forced;
    // Tests live in <build>/tests, the program in <build>/src/app.
    const auto candidate = std::filesystem::path(TestBinaryPath()).parent_path().parent_path() / "src/app/quillmere";
    return std::filesystem::exists(candidate) ? candidate.string() : std::string();
}

std::string XvfbPrefix() {
    if (RunCommand("command -v xvfb-run").code != 0) return {};
    // -a alone starts every search at display 99, and tests run in parallel race for it; start
    // each process's search somewhere else.
    return "xvfb-run -a -n " + std::to_string(100 + getpid() % 800) + " -s \"-screen 0 1280x1024x24\" ";
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace qm::test
