#pragma once
// One prepared statement on a connection, finalized when it goes out of scope. Values go in
// through bound parameters only; reading a column checks its type, so a null or a text where an
// integer belongs is a clear error rather than a silent 0.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;
class SqliteConnection;

class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int index, int32_t value);
    void Bind(int index, std::string_view text);
    // Advances to the next row; false when there is none left.
    bool Step();
    int ColumnCount() const;
    int32_t Int(int column) const;
    std::string Text(int column) const;

private:
    [[noreturn]] void FailColumn(int column, const char* problem) const;
    SqliteConnection& connection_;
    std::string sql_;
    sqlite3_stmt* stmt_ = nullptr;
};
