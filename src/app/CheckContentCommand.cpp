/*
 * Registers the subcommand, whose callback joins the findings of ContentChecker and
 * TemplateChecker into one list and prints it. The result leaves as a CLI11 exception carrying the
 * exit code: 0 with no problem, 1 with problems, 2 when the path is not a folder.
 */
#include "app/CheckContentCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/TemplateChecker.h"
#include "data/ContentChecker.h"
#include "engine/core/Files.h"

void AddCheckContentCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("check-content", "Check the spec tables and list every problem");
    // The callback runs after this function has returned, so it shares ownership of the string the
    // option is parsed into.
    auto folder = std::make_shared<std::string>();
    command->add_option("DIR", *folder, "content folder (default: the game's own)");
    command->callback([folder] {
        const std::filesystem::path dir = folder->empty() ? qm::Files::ContentFolder() : std::filesystem::path(*folder);
        std::error_code ec;
        // With the error code, a path that does not exist gives false here instead of an
        // exception.
        if (!std::filesystem::is_directory(dir, ec)) {
            std::fprintf(stderr, "check-content: %s: not a folder\n", dir.c_str());
            throw CLI::RuntimeError(2);
        }
        auto problems = ContentChecker::Check(dir);
        const auto templateProblems = TemplateChecker::Check(dir);
        problems.insert(problems.end(), templateProblems.begin(), templateProblems.end());
        for (const SpecProblem& p : problems) std::printf("%s\n", p.Describe().c_str());
        if (problems.empty()) {
            std::printf("check-content: %s: no problem\n", dir.c_str());
            // Success ends the run here, so the game itself does not start after the check.
            throw CLI::Success();
        }
        std::fprintf(stderr, "check-content: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        throw CLI::RuntimeError(1);
    });
}
