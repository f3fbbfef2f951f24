/*
 * Registers the sim subcommand and carries it out. AddSimCommand binds the options to one shared
 * SimCommandOptions; once parsing is done, the callback either plays a recording back or calls
 * Execute. Execute has Check refuse bad options first, then plays a single battle in this process
 * or hands several to SimBatch, prints the result and draws the plot if asked. Outcomes travel as
 * CLI11 exceptions that carry the exit code: 2 for refused options, 1 for a run that failed,
 * Success for 0.
 */
#include "app/SimCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/BattleInvariants.h"
#include "app/BattleSim.h"
#include "app/SimBatch.h"
#include "app/SimReplay.h"
#include "app/SimPlot.h"
#include "app/SimSummary.h"

namespace {

// Filled in by the parser; Check then turns the cards text into sim.cards, and Execute derives
// sim.autopilot from stand. An empty plot, record or replay means that feature is off.
struct SimCommandOptions {
    SimOptions sim;
    std::string hero = "FIREBAT";
    std::string cards = "best";
    int runs = 1;
    int jobs = 1;
    bool json = false;
    bool stand = false;
    bool progress = false;
    bool checkInvariants = false;
    std::string plot;
    std::string record;  // --record FILE: also write the (single) battle to FILE
    std::string replay;  // --replay FILE: play FILE back instead
};

// CLI11 prints nothing for a RuntimeError and only passes on its exit code, so the message has to
// be written before the throw.
[[noreturn]] void Refuse(const std::string& message) {
    std::fprintf(stderr, "sim: %s\n", message.c_str());
    throw CLI::RuntimeError(2);
}

// A file we may write: its folder exists and is writable, and the file, if there, is a writable
// file. Checked without creating it, so a refused run leaves nothing behind.
bool Writable(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    // A bare file name such as out.png has an empty parent path, which stands for the current
    // folder.
    const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return why = "the folder '" + folder.string() + "' does not exist", false;
    if (fs::exists(p, ec)) {
        if (fs::is_directory(p, ec)) return why = "'" + path + "' is a folder", false;
        if (access(p.c_str(), W_OK) != 0) return why = "'" + path + "' is not writable", false;
    } else if (access(folder.c_str(), W_OK) != 0) {
        return why = "the folder '" + folder.string() + "' is not writable", false;
    }
    return true;
}

// Everything checked before the first battle: a refused run does no work.
std::vector<std::string> Check(SimCommandOptions& o) {
    if (!o.record.empty() && (o.runs != 1 || o.hero == "all"))
        Refuse("--record writes one battle: give one --hero and no --runs");
    if (o.checkInvariants && (o.runs != 1 || o.hero == "all"))
        Refuse("--check-invariants checks one battle: give one --hero and no --runs");
    if (o.runs < 1) Refuse("--runs must be at least 1 (got " + std::to_string(o.runs) + ")");
    if (o.jobs < 1) Refuse("--jobs must be at least 1 (got " + std::to_string(o.jobs) + ")");
    if (o.cards == "first") o.sim.cards = CardPolicy::First;
    else if (o.cards == "random") o.sim.cards = CardPolicy::Random;
    else if (o.cards == "best") o.sim.cards = CardPolicy::Best;
    else Refuse("unknown card policy '" + o.cards + "' (policies: first, random, best)");
    if (!o.plot.empty()) {
        if (!SimPlot::KnownFormat(o.plot)) Refuse("the plot '" + o.plot + "' must end in .png or .svg");
        std::string why;
        if (!Writable(o.plot, why)) Refuse("cannot write the plot: " + why);
    }
    const std::vector<std::string> all = BattleSim::Heroes();
    if (o.hero == "all") return all;
    if (std::find(all.begin(), all.end(), o.hero) == all.end()) {
        std::string names;
        for (const std::string& n : all) names += (names.empty() ? "" : ", ") + n;
        Refuse("unknown hero '" + o.hero + "' (heroes: " + names + ", or all)");
    }
    return {o.hero};
}

// "[#####.....]  412/1000 battles" on one rewritten line; redrawn only when the bar changes.
SimBatch::Progress Bar(bool shown) {
    if (!shown) return nullptr;
    // std::function copies its target, so the last drawn value sits behind a shared pointer that
    // all copies see. Starting at -1 makes the first call draw even when it rounds down to 0
    // thousandths.
    auto last = std::make_shared<int>(-1);
    return [last](int done, int total) {
        constexpr int kCells = 30;
        // Integer division rounds down: 412 of 1000 gives 12360 / 1000 = 12 filled cells and 18
        // dots, and the bar is full only at the last battle.
        const int filled = done * kCells / total;
        const int permille = done * 1000 / total;
        // With 5000 battles the line is rewritten about once per five of them. The last call
        // always passes, since it has to end the line.
        if (permille == *last && done != total) return;
        *last = permille;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.append(static_cast<size_t>(kCells - filled), '.');
        std::fprintf(stderr, "\r[%s] %d/%d battles", bar.c_str(), done, total);
        if (done == total) std::fputc('\n', stderr);
        std::fflush(stderr);
    };
}

void Execute(SimCommandOptions& o) {
    const std::vector<std::string> heroes = Check(o);
    o.sim.autopilot = !o.stand;
    std::vector<BattleReport> reports;
    std::string error;
    if (heroes.size() == 1 && o.runs == 1) {
        // One battle: a line per wave as it goes, then its own report.
        o.sim.hero = heroes[0];
        FILE* lines = o.json ? stderr : stdout;
        const BattleSim::WaveLine onWave = [lines](const std::string& line) { std::fprintf(lines, "%s\n", line.c_str()); };
        std::optional<BattleInvariants> checks;
        // Record takes its options by value, so whatever Install adds to o.sim must be there
        // before the run starts; checks lives outside the call because its violation is read
        // afterwards.
        if (o.checkInvariants) checks.emplace().Install(o.sim);
        const auto report = o.record.empty() ? BattleSim::Run(o.sim, onWave, error) : SimReplay::Record(o.sim, o.record, onWave, error);
        if (!report) {
            std::fprintf(stderr, "sim: %s\n", error.c_str());
            throw CLI::RuntimeError(1);
        }
        if (checks && checks->violation()) {
            std::fprintf(stderr, "sim: invariant broken: %s\n", checks->violation()->ToText().c_str());
            throw CLI::RuntimeError(1);
        }
        // The temporary strings live until fputs returns, so the pointers taken from them stay
        // valid.
        std::fputs(o.json ? (report->ToJson() + "\n").c_str() : report->ToText().c_str(), stdout);
        reports.push_back(*report);
    } else {
        // One run each for all heroes lands here too, since only one hero with one run counts as a
        // single battle.
        const auto batch = SimBatch::Run(o.sim, heroes, o.runs, o.jobs, Bar(o.progress || isatty(STDERR_FILENO)), error);
        if (!batch) {
            std::fprintf(stderr, "sim: %s\n", error.c_str());
            throw CLI::RuntimeError(1);
        }
        reports = *batch;
        const auto summary = SimSummary::Of(reports);
        std::fputs(o.json ? (SimSummary::ToJson(summary, o.sim.seed) + "\n").c_str()
                          : SimSummary::ToText(summary, o.sim.seed).c_str(),
                   stdout);
    }
    // The plot works for a single battle as well: reaching wave 7 gives a box whose five values
    // are all 7. It comes after the report, so a failed drawing changes the exit code but not the
    // printed result.
    if (!o.plot.empty()) {
        const auto summary = SimSummary::Of(reports);
        const std::string title = std::to_string(o.runs) + (o.runs == 1 ? " battle" : " battles") + " per hero from seed " +
                                  std::to_string(o.sim.seed);
        if (!SimPlot::Draw(SimPlot::Series(summary), title, o.plot, error)) {
            std::fprintf(stderr, "sim: %s\n", error.c_str());
            throw CLI::RuntimeError(1);
        }
    }
}

}  // namespace

void AddSimCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("sim", "Run battles headless, played by the autopilot, and report how they went");
    // The parser keeps references to these fields and uses them after this function has returned,
    // so they live on the heap; the callback's copy of the pointer keeps them alive.
    auto o = std::make_shared<SimCommandOptions>();
    command->add_option("--hero", o->hero, "the main hero, a HeroSpec Name, or all (all six; default FIREBAT)");
    command->add_option("--seed", o->sim.seed, "random seed (default 1); the same seed gives the same battle");
    command->add_option("--runs", o->runs, "battles per hero, seeded seed, seed+1, ... (default 1)");
    command->add_option("--jobs", o->jobs, "worker processes for the battles (default 1)");
    command->add_option("--time-limit", o->sim.timeLimit, "game seconds before a battle is cut off (default 1200)")
        ->check(CLI::PositiveNumber);
    command->add_option("--cards", o->cards, "how the autopilot picks level-up cards: first, random or best (default best)");
    command->add_flag("--no-autopilot", o->stand, "nobody steers: the main hero fights where it stands");
    command->add_flag("--json", o->json, "print the report as one JSON object");
    command->add_flag("--progress", o->progress, "draw the progress bar even when stderr is not a terminal");
    command->add_option("--plot", o->plot, "draw the survival curves and the spread of waves into FILE (.png or .svg)");
    command->add_flag("--check-invariants", o->checkInvariants,
                      "check the battle's invariants after every frame (see BattleInvariants); exit 1 at the first broken one");
    command->add_option("--record", o->record, "also write the run to FILE, to replay it later");
    // excludes looks its options up by name, so they must already be registered: keep --replay
    // last. --hero is not excluded, because with a replay it states whose recording is expected.
    command->add_option("--replay", o->replay, "play FILE back headless and check it against its recording; exit 1 when it differs")
        ->excludes("--seed")->excludes("--time-limit")->excludes("--record")->excludes("--json")->excludes("--runs")
        ->excludes("--jobs")->excludes("--plot")->excludes("--cards")->excludes("--no-autopilot")
        ->excludes("--check-invariants");
    command->callback([command, o] {
        // count tells a typed --hero from the default FIREBAT; without one the empty name skips
        // the hero test. The throw ends the run even when the code is 0.
        if (!o->replay.empty()) throw CLI::RuntimeError(SimReplay::Run(o->replay, command->count("--hero") ? o->hero : ""));
        Execute(*o);
        // Success ends the run here, so the game window does not open after the simulation.
        throw CLI::Success();
    });
}
