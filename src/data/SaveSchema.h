#pragma once
// The save database's eight single-row tables and their columns, in the order the game reads
// rows by position. It is also the allow-list of SaveQuery: no other table or column name ever
// reaches an SQL statement.
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SqliteConnection;

class SaveSchema {
public:
    enum class Type { Integer, Text };
    struct Column {
        const char* name;
        Type type;
    };
    struct Table {
        const char* name;
        std::span<const Column> columns;
    };

    static std::span<const Table> Tables();
    static const Table* FindTable(std::string_view name);
    static const Column* FindColumn(const Table& table, std::string_view name);
    // The hero columns "character_1" .. "character_6", which current_character must name.
    static bool IsHeroColumn(std::string_view name);

    // The file format this game writes and reads (PRAGMA user_version). A file stamped with a
    // higher number comes from a newer game: it is reported, so an older game never writes to it.
    static constexpr int kVersion = 0;

    // What is wrong with a database file: damage found by SQLite's integrity check (then alone),
    // or against this schema: a missing table or column, a table
    // that does not hold exactly one row, a null, a value of the wrong type, an integer beyond 32
    // bits, a current_character naming no hero column, or a newer format than kVersion.
    // Empty when the file is usable.
    static std::vector<std::string> Problems(SqliteConnection& connection);
};
