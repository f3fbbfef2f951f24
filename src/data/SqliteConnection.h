#pragma once
// One open connection to a save database file, closed when it goes out of scope. It opens the
// file read-write but never creates it, so a missing working copy is an error rather than a new
// empty file that would then stand in for the player's save.
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

class SqliteConnection {
public:
    // `connection` is a connection text ("URI=file:" + path, as DBManager::GetDBFilePath gives) or
    // a plain path. Throws SaveDatabaseError when the file cannot be opened or is not a database.
    explicit SqliteConnection(std::string_view connection);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // The file a connection text names, taken as written: no URI decoding, so '?', '#', '%' and
    // spaces in the data folder's name are just characters of the path.
    static std::filesystem::path PathOf(std::string_view connection);

    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    const std::filesystem::path& file() const { return file_; }
    // True when SQLite could open the file for reading only (file or folder not writable).
    bool IsReadOnly() const;

    // Runs statements that return nothing (BEGIN, COMMIT, ...).
    void Execute(const char* sql);
    // Throws SaveDatabaseError with `what` and SQLite's own message.
    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};
