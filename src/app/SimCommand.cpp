#include "app/SimCommand.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/BattleSim.h"
#include "app/SimReplay.h"

void AddSimCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("sim", "Run a battle headless and report how it went");
    auto options = std::make_shared<SimOptions>();
    auto json = std::make_shared<bool>(false);
    command->add_option("--hero", options->hero, "the main hero, a HeroSpec Name (default FIREBAT)");
    command->add_option("--seed", options->seed, "random seed (default 1); the same seed gives the same battle");
    command->add_option("--time-limit", options->timeLimit, "game seconds before the battle is cut off (default 1200)")
        ->check(CLI::PositiveNumber);
    command->add_flag("--json", *json, "print the report as one JSON object");
    auto record = std::make_shared<std::string>();
    auto replay = std::make_shared<std::string>();
    command->add_option("--record", *record, "also write the run to FILE, to replay it later");
    command->add_option("--replay", *replay, "play FILE back headless and check it against its recording; exit 1 when it differs")
        ->excludes("--seed")->excludes("--time-limit")->excludes("--record")->excludes("--json");
    command->callback([command, options, json, record, replay] {
        if (!replay->empty()) throw CLI::RuntimeError(SimReplay::Run(*replay, command->count("--hero") ? options->hero : ""));
        FILE* lines = *json ? stderr : stdout;
        std::string error;
        const BattleSim::WaveLine onWave = [lines](const std::string& line) { std::fprintf(lines, "%s\n", line.c_str()); };
        const auto report = record->empty() ? BattleSim::Run(*options, onWave, error) : SimReplay::Record(*options, *record, onWave, error);
        if (!report) {
            std::fprintf(stderr, "sim: %s\n", error.c_str());
            throw CLI::RuntimeError(1);
        }
        std::fputs(*json ? (report->ToJson() + "\n").c_str() : report->ToText().c_str(), stdout);
        // Success ends the run here, so the game window does not open after the simulation.
        throw CLI::Success();
    });
}
