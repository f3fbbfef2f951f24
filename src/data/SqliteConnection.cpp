#include "data/SqliteConnection.h"

#include <sqlite3.h>

#include "data/SaveDatabaseError.h"

namespace {
constexpr std::string_view kUriPrefix = "URI=file:";
}

std::filesystem::path SqliteConnection::PathOf(std::string_view connection) {
    if (connection.starts_with(kUriPrefix)) connection.remove_prefix(kUriPrefix.size());
    // Absolute, so the name handed to SQLite never begins with "file:" and is never read as a URI
    // even where URI names are switched on for the whole library.
    return std::filesystem::absolute(std::filesystem::path(connection));
}

SqliteConnection::SqliteConnection(std::string_view connection) : file_(PathOf(connection)) {
    // A plain path: SQLITE_OPEN_URI is not given, so nothing in the name is parsed.
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SaveDatabaseError(file_, "cannot open the save database (" + message + ")");
    }
    sqlite3_busy_timeout(db_, 1000);
    // SQLite reads the file lazily; this reads the header now, so a non-database fails here. A
    // persistent journal (its header zeroed at commit instead of the file deleted) spares every
    // write a file creation and removal, with the same full flushes: a crash still cannot lose a
    // committed change. SaveFile::Reset moves the journal together with the save.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=PERSIST", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SaveDatabaseError(file_, "cannot read the save database (" + message + ")");
    }
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

void SqliteConnection::Fail(const std::string& what) const {
    throw SaveDatabaseError(file_, what + ": " + sqlite3_errmsg(db_));
}

bool SqliteConnection::IsReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }
