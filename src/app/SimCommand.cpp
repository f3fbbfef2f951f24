#include "app/SimCommand.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/BattleSim.h"

void AddSimCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("sim", "Run a battle headless and report how it went");
    auto options = std::make_shared<SimOptions>();
    auto json = std::make_shared<bool>(false);
    command->add_option("--hero", options->hero, "the main hero, a HeroSpec Name (default FIREBAT)");
    command->add_option("--seed", options->seed, "random seed (default 1); the same seed gives the same battle");
    command->add_option("--time-limit", options->timeLimit, "game seconds before the battle is cut off (default 1200)")
        ->check(CLI::PositiveNumber);
    command->add_flag("--json", *json, "print the report as one JSON object");
    command->callback([options, json] {
        FILE* lines = *json ? stderr : stdout;
        std::string error;
        const auto report = BattleSim::Run(*options, [lines](const std::string& line) { std::fprintf(lines, "%s\n", line.c_str()); }, error);
        if (!report) {
            std::fprintf(stderr, "sim: %s\n", error.c_str());
            throw CLI::RuntimeError(1);
        }
        std::fputs(*json ? (report->ToJson() + "\n").c_str() : report->ToText().c_str(), stdout);
        // Success ends the run here, so the game window does not open after the simulation.
        throw CLI::Success();
    });
}
