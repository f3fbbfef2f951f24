/*
 * Compiles one SQL text, binds values into it, steps through its rows and hands out type-checked
 * columns. Values are bound before the first Step, and columns are read after a Step that returned
 * true. SQLite counts parameters from 1 but columns from 0. The connection is held by reference
 * for its error reporting and file name, so it must outlive the statement.
 */
#include "data/SqliteStatement.h"

#include <sqlite3.h>

#include <cstdint>

#include "data/SaveDatabaseError.h"
#include "data/SqliteConnection.h"

SqliteStatement::SqliteStatement(SqliteConnection& connection, const std::string& sql)
    : connection_(connection), sql_(sql) {
    // On an error SQLite leaves stmt_ null, so throwing here, where the destructor will not run,
    // leaks no statement.
    if (sqlite3_prepare_v2(connection.handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
        connection_.Fail(sql_);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Bind(int index, int32_t value) {
    if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK) connection_.Fail(sql_);
}

void SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before Step.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        connection_.Fail(sql_);
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.Fail(sql_);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }

int32_t SqliteStatement::Int(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER: {
            // Read at full width so the range check can see an overflow: 2147483648 throws instead
            // of wrapping to a negative number.
            const sqlite3_int64 v = sqlite3_column_int64(stmt_, column);
            if (v < INT32_MIN || v > INT32_MAX) FailColumn(column, "holds a number beyond 32 bits");
            return static_cast<int32_t>(v);
        }
        case SQLITE_NULL: FailColumn(column, "is null where an integer is read");
        default: FailColumn(column, "holds no integer");
    }
}

std::string SqliteStatement::Text(int column) const {
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) FailColumn(column, "is null where a text is read");
    // The text is fetched before its size because fetching may convert the value, and the size
    // must be that of the converted bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

void SqliteStatement::FailColumn(int column, const char* problem) const {
    const char* name = sqlite3_column_name(stmt_, column);
    const char* table = sqlite3_column_table_name(stmt_, column);
    throw SaveDatabaseError(connection_.file(), std::string("column ") + (table ? table : "?") + "." +
                                                    (name ? name : "?") + " " + problem);
}
