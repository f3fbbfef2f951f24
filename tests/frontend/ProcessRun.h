#pragma once
// Runs the game's programs from the window tests: finds the quillmere binary beside this test in
// the build tree, runs commands under a fresh Xvfb, and reports how they ended.
#include <string>

namespace qm::test {

struct ProcessResult {
    bool exited = false;  // false: killed by a signal (a crash)
    int code = -1;
    std::string output;   // stdout and stderr
};

ProcessResult RunCommand(const std::string& command);
// The quillmere program of this build ($QUILLMERE_BIN overrides); empty when it is missing.
std::string QuillmereBinary();
// The directory of this test program.
std::string TestBinaryPath();
// "xvfb-run -a -s ..." or empty when xvfb-run is not installed.
std::string XvfbPrefix();
std::string Quote(const std::string& s);

}  // namespace qm::test
