/*
 * Registers the save command and its three subcommands, whose actions run inside CLI11 callbacks
 * during parsing. Each action goes through Guard, which leaves by an exception on success and on
 * failure alike, so the exit status travels to whoever called the parse. All of them work on the
 * one file that SaveFile::WorkingCopy names.
 */
#include "app/SaveCommand.h"

#include <cstdio>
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

// Runs a save action; a database error is printed and ends the program with status 1.
void Guard(const std::function<void()>& action) {
    // Only database errors are turned into a status here. The CLI::RuntimeError that Show throws
    // after listing problems passes through with its own status.
    try {
        action();
    } catch (const SaveDatabaseError& e) {
        std::fprintf(stderr, "save: %s\n", e.what());
        throw CLI::RuntimeError(1);
    }
    // Success ends the run here, so the game itself does not start after the command.
    throw CLI::Success();
}

// "name value, name value" over a row read by position.
std::string Row(const char* table, const std::vector<int32_t>& values) {
    std::string out;
    // The table must be one the schema knows, because the result is dereferenced at once.
    const auto& columns = SaveSchema::FindTable(table)->columns;
    // Stops at the shorter of the two lists. Columns a and b with values 5 and 7 give "a 5, b 7".
    for (size_t i = 0; i < values.size() && i < columns.size(); ++i)
        out += std::string(i ? ", " : "") + columns[i].name + " " + std::to_string(values[i]);
    return out;
}

// The order matters: the copy makes sure there is a file to open, and the schema check comes
// before any query, so a file with problems is reported instead of being read by position.
void Show() {
    SaveFile::CopyPackagedIfMissing();
    {
        // The inner block ends this connection's life before DBManager is created.
        SqliteConnection connection(SaveFile::WorkingCopy().string());
        const auto problems = SaveSchema::Problems(connection);
        // Every problem is printed before the command gives up, not just the first.
        for (const std::string& p : problems) std::fprintf(stderr, "save: %s: %s\n", connection.file().c_str(), p.c_str());
        if (!problems.empty()) {
            std::fprintf(stderr, "save: the file is kept as it is; `quillmere save reset` starts over and keeps it as a backup\n");
            throw CLI::RuntimeError(1);
        }
    }
    // DBManager is a component and needs an object in a world to live on; this world lasts only
    // for the call.
    qm::World world;
    DBManager& db = world.CreateObject("DBManager").AddComponent<DBManager>();
    std::printf("save: %s\n", SaveFile::WorkingCopy().c_str());
    std::printf("currency: %s\n", Row("currency", db.DataBaseReadList(SaveQuery::SelectAll("currency"))).c_str());
    const auto levels = db.DataBaseReadList(SaveQuery::SelectAll("character"));
    const auto pieces = db.DataBaseReadList(SaveQuery::SelectAll("character_piece"));
    const auto& heroes = SaveSchema::FindTable("character")->columns;
    // Heroes are matched by position: column i of the character table names the hero whose level
    // and pieces are value i of the two rows. Both rows therefore need at least as many values as
    // there are columns, or at() throws.
    for (size_t i = 0; i < heroes.size(); ++i)
        std::printf("%s: level %d, pieces %d\n", heroes[i].name, levels.at(i), pieces.at(i));
    std::printf("selected: %s\n", db.DataBaseStringRead(SaveQuery::SelectAll("character_select")).c_str());
    std::printf("talents: %s\n", Row("talent", db.DataBaseReadList(SaveQuery::SelectAll("talent"))).c_str());
    std::printf("talent upgrades: %d\n", db.DataBaseIntRead(SaveQuery::SelectAll("num_of_talent")));
}

}  // namespace

void AddSaveCommand(CLI::App& app) {
    CLI::App* save = app.add_subcommand("save", "The player's save database");
    // Not require_subcommand: its "A subcommand is required" would also answer `save bogus`.
    save->require_subcommand(0, 1);
    // The option keeps a reference to this string and is filled after this function has returned,
    // so the callback's shared pointer keeps it alive.
    auto unknown = std::make_shared<std::string>();
    save->add_option("subcommand", *unknown)->group("");  // catches a name that is none of the three
    save->callback([save, unknown] {
        // A recognised subcommand has its own callback to do the work.
        if (!save->get_subcommands().empty()) return;
        // A bare `save` leaves the string empty and gets the first message; `save bogus` stores
        // "bogus" and gets the second.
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
                // Reset can return an empty path, and then no backup is mentioned.
                if (!backup.empty()) std::printf("save: the old save is kept as %s\n", backup.c_str());
                std::printf("save: %s is the packaged copy again\n", SaveFile::WorkingCopy().c_str());
            });
        });
}
