#include "app/SaveCommand.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DBManager.h"
#include "data/SaveDatabaseError.h"
#include "data/SaveFile.h"
#include "data/SaveSchema.h"
#include "data/SqliteConnection.h"
#include "engine/scene/World.h"

namespace {

// Every failure that lies in the player's file ends with this line, whichever step found it.
void PrintKeptHint() {
    std::fprintf(stderr, "save: the file is kept as it is; `quillmere save reset` starts over and keeps it as a backup\n");
}

bool IsWorkingCopy(const std::filesystem::path& file) {
    try {
        return file == SaveFile::WorkingCopy();
    } catch (const SaveDatabaseError&) {
        return false;
    }
}

// Runs a save action; a database error is printed and ends the program with status 1. Nothing
// goes to the standard output before the action has succeeded.
void Guard(const std::function<void()>& action, bool hintReset = true) {
    try {
        action();
    } catch (const SaveDatabaseError& e) {
        std::fprintf(stderr, "save: %s\n", e.what());
        if (hintReset && IsWorkingCopy(e.file())) PrintKeptHint();
        throw CLI::RuntimeError(1);
    }
    // Success ends the run here, so the game itself does not start after the command.
    throw CLI::Success();
}

// "name value, name value" over a row read by position.
std::string Row(const char* table, const std::vector<int32_t>& values) {
    std::string out;
    const auto& columns = SaveSchema::FindTable(table)->columns;
    for (size_t i = 0; i < values.size() && i < columns.size(); ++i)
        out += std::string(i ? ", " : "") + columns[i].name + " " + std::to_string(values[i]);
    return out;
}

void Show() {
    SaveFile::CopyPackagedIfMissing();
    {
        SqliteConnection connection(SaveFile::WorkingCopy().string());
        const auto problems = SaveSchema::Problems(connection);
        for (const std::string& p : problems) std::fprintf(stderr, "save: %s: %s\n", connection.file().c_str(), p.c_str());
        if (!problems.empty()) {
            PrintKeptHint();
            throw CLI::RuntimeError(1);
        }
    }
    qm::World world;
    DBManager& db = world.CreateObject("DBManager").AddComponent<DBManager>();
    std::string out = "save: " + SaveFile::WorkingCopy().string() + "\n";
    out += "currency: " + Row("currency", db.DataBaseReadList(SaveQuery::SelectAll("currency"))) + "\n";
    const auto levels = db.DataBaseReadList(SaveQuery::SelectAll("character"));
    const auto pieces = db.DataBaseReadList(SaveQuery::SelectAll("character_piece"));
    const auto& heroes = SaveSchema::FindTable("character")->columns;
    for (size_t i = 0; i < heroes.size(); ++i)
        out += std::string(heroes[i].name) + ": level " + std::to_string(levels.at(i)) + ", pieces " +
               std::to_string(pieces.at(i)) + "\n";
    out += "selected: " + db.DataBaseStringRead(SaveQuery::SelectAll("character_select")) + "\n";
    out += "talents: " + Row("talent", db.DataBaseReadList(SaveQuery::SelectAll("talent"))) + "\n";
    out += "talent upgrades: " + std::to_string(db.DataBaseIntRead(SaveQuery::SelectAll("num_of_talent"))) + "\n";
    std::fputs(out.c_str(), stdout);
}

}  // namespace

void AddSaveCommand(CLI::App& app) {
    CLI::App* save = app.add_subcommand("save", "The player's save database");
    // Not require_subcommand: its "A subcommand is required" would also answer `save bogus`.
    save->require_subcommand(0, 1);
    auto unknown = std::make_shared<std::string>();
    save->add_option("subcommand", *unknown)->group("");  // catches a name that is none of the three
    save->callback([save, unknown] {
        if (!save->get_subcommands().empty()) return;
        throw CLI::ValidationError(unknown->empty() ? "save: a subcommand is required: path, show or reset"
                                                    : "save: unknown subcommand '" + *unknown + "' (choose path, show or reset)");
    });
    save->add_subcommand("path", "Print the working copy's path (made from the packaged copy if missing)")
        ->callback([] {
            Guard([] {
                SaveFile::CopyPackagedIfMissing();
                std::printf("%s\n", SaveFile::WorkingCopy().c_str());
            });
        });
    save->add_subcommand("show", "Print currencies, heroes, the selected hero and talents")->callback([] { Guard(Show); });
    save->add_subcommand("reset", "Start over from the packaged copy; the old file is kept as a backup")
        ->callback([] {
            Guard([] {
                const auto backup = SaveFile::Reset();
                if (!backup.empty()) std::printf("save: the old save is kept as %s\n", backup.c_str());
                std::printf("save: %s is the packaged copy again\n", SaveFile::WorkingCopy().c_str());
            }, false);
        });
}
