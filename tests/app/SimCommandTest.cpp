/*
 * Runs the sim subcommand through a real CLI11 parse and judges it by its exit code and captured
 * output. A table of bad options must each end with code 2 and a telling message before a battle
 * begins, and one short run over the six heroes must succeed and print JSON that names them. Both
 * tests go through one helper that builds a fresh app for each call, so no parsed option carries
 * over from one case to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <stdlib.h>

#include "app/SimCommand.h"

namespace {

// The exit code `quillmere sim ARGS` ends with, and what it wrote to stderr.
int Sim(std::vector<std::string> args, std::string& err) {
    CLI::App app{"test"};
    AddSimCommand(app);
    args.insert(args.begin(), "sim");
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    testing::internal::CaptureStderr();
    int code = 0;
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // Catching the ParseError lets control reach GetCapturedStderr, which ends the capture;
        // gtest allows only one stderr capture at a time, so the next call depends on it.
        code = e.get_exit_code();
    }
    err = testing::internal::GetCapturedStderr();
    return code;
}

// A folder named like a picture, made once for the run.
std::string Folder() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-simcmd-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, hence the writable string.
        const std::filesystem::path dir = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(dir / "waves.png");
        return (dir / "waves.png").string();
    }();
    return path;
}

TEST(SimCommandTest, BadOptionsAreRefusedBeforeAnyBattle) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case table[] = {
        {{"--hero", "PALADIN"}, "unknown hero 'PALADIN' (heroes: FIREBAT,"},
        {{"--runs", "-3"}, "--runs must be at least 1 (got -3)"},
        {{"--runs", "0"}, "--runs must be at least 1 (got 0)"},
        {{"--jobs", "-1", "--runs", "5"}, "--jobs must be at least 1 (got -1)"},
        {{"--cards", "worst"}, "unknown card policy 'worst'"},
        {{"--plot", "/nonexistent-folder/waves.png"}, "the folder '/nonexistent-folder' does not exist"},
        {{"--plot", "waves.pdf"}, "must end in .png or .svg"},
        {{"--plot", "/"}, "must end in .png or .svg"},
        {{"--plot", Folder()}, "is a folder"},
        {{"--check-invariants", "--runs", "2"}, "--check-invariants checks one battle: give one --hero and no --runs"},
        {{"--hero", "all", "--check-invariants"}, "--check-invariants checks one battle"},
    };
    for (const Case& c : table) {
        // Reads two arguments, so a new row needs at least two.
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        std::string err;
        // A refusal comes at once: any battle would need the scene, and prints its wave lines.
        EXPECT_EQ(Sim(c.args, err), 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(err.find("[info]"), std::string::npos) << "a battle started: " << err;
    }
    EXPECT_FALSE(std::filesystem::exists("waves.pdf"));
    // Removes the whole temporary folder, not just waves.png. It must stay last: Folder() keeps
    // returning the cached path and would not make the folder again.
    std::filesystem::remove_all(std::filesystem::path(Folder()).parent_path());
}

TEST(SimCommandTest, ASummaryOfAllHeroesInJson) {
    std::string err;
    testing::internal::CaptureStdout();
    const int code = Sim({"--hero", "all", "--runs", "1", "--jobs", "3", "--time-limit", "20", "--json"}, err);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << err;  // CLI::Success
    // The search expects compact JSON, with no space after the colon.
    for (const char* hero : {"FIREBAT", "SOULMASTER", "BABARIAN", "DARKMAGE", "ICEWIZARD", "BUMBER"})
        EXPECT_NE(out.find(std::string("\"hero\":\"") + hero + "\""), std::string::npos) << hero << "\n" << out;
}

}  // namespace
