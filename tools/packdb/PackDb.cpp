// packdb OUT.db SCHEMA.sql ROWS.sql...: builds the packaged save database from its SQL text and
// checks it against the game's schema (every table, every column, one row each, no null), so a
// broken edit of the SQL fails the build instead of a player's first run.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/SaveSchema.h"
#include "data/SqliteConnection.h"
#include "engine/core/Files.h"

namespace fs = std::filesystem;

namespace {

bool Build(const fs::path& out, const std::vector<fs::path>& sqlFiles) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(out.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "packdb: %s: cannot create: %s\n", out.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    for (const fs::path& file : sqlFiles) {
        const auto sql = qm::Files::ReadText(file);
        char* error = nullptr;
        if (!sql) {
            std::fprintf(stderr, "packdb: %s: cannot read\n", file.c_str());
            ok = false;
        } else if (sqlite3_exec(db, sql->c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "packdb: %s: %s\n", file.c_str(), error);
            sqlite3_free(error);
            ok = false;
        }
        if (!ok) break;
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace

constexpr const char* kUsage =
    "usage: packdb OUT.db SCHEMA.sql [ROWS.sql...]\n"
    "  Builds the packaged save database OUT.db from the SQL files, in order, and checks it against the game's schema.\n";

int main(int argc, char** argv) {
    // No options but --help: a word with a dash is a mistake, never a file to write.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg.starts_with('-')) {
            std::fprintf(stderr, "packdb: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path temp = out.string() + ".tmp";
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    fs::remove(temp, ec);
    std::vector<fs::path> sqlFiles(argv + 2, argv + argc);
    bool ok = Build(temp, sqlFiles);
    if (ok) {
        try {
            SqliteConnection check(temp.string());
            for (const std::string& problem : SaveSchema::Problems(check)) {
                std::fprintf(stderr, "packdb: %s: %s\n", sqlFiles.back().c_str(), problem.c_str());
                ok = false;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "packdb: %s\n", e.what());
            ok = false;
        }
    }
    if (ok) fs::rename(temp, out, ec);
    if (ok && ec) {
        std::fprintf(stderr, "packdb: %s: %s\n", out.c_str(), ec.message().c_str());
        ok = false;
    }
    if (!ok) fs::remove(temp, ec);
    return ok ? 0 : 1;
}
