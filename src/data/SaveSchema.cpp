/*
 * Holds the save tables as compile-time arrays and checks an open database against them. The
 * lookups scan those arrays and return pointers into static storage, so a result stays valid for
 * the whole run. Problems works inwards: file integrity, format number, then for each table its
 * columns, row count and values, and last the selected hero. A table's values are counted only
 * after all its columns are known to exist.
 */
#include "data/SaveSchema.h"

#include <algorithm>

#include "data/SqliteConnection.h"
#include "data/SqliteStatement.h"

namespace {
using T = SaveSchema::Type;
using C = SaveSchema::Column;

constexpr C kCurrency[] = {{"currency_gold", T::Integer}, {"currency_jewel", T::Integer}, {"currency_key", T::Integer}};
// Describes both character and character_piece, so a column added here is required in both tables.
// IsHeroColumn also takes its names from here.
constexpr C kCharacter[] = {{"character_1", T::Integer}, {"character_2", T::Integer}, {"character_3", T::Integer},
                            {"character_4", T::Integer}, {"character_5", T::Integer}, {"character_6", T::Integer}};
// Problems recognises the character_select table by the address of this array, so no other table
// may share it.
constexpr C kCharacterSelect[] = {{"current_character", T::Text}};
// The seventh talent lowers the skill cool-down; the game reads it by position only.
constexpr C kTalent[] = {{"tal_hp", T::Integer},   {"tal_atk", T::Integer},    {"tal_aspd", T::Integer},
                         {"tal_gold", T::Integer}, {"tal_key", T::Integer},    {"tal_finish", T::Integer},
                         {"tal_skill", T::Integer}};
constexpr C kNumOfTalent[] = {{"num_of_talent", T::Integer}};
constexpr C kPurchase[] = {{"chest1", T::Integer}, {"chest2", T::Integer}, {"gold1", T::Integer},
                           {"gold2", T::Integer},  {"key1", T::Integer},   {"key2", T::Integer},
                           {"advertisement", T::Integer}};
constexpr C kShop[] = {{"advertisement", T::Integer}};

// The second entry must keep the hero columns, because IsHeroColumn reaches it by position rather
// than by name.
constexpr SaveSchema::Table kTables[] = {
    {"currency", kCurrency},         {"character", kCharacter},       {"character_piece", kCharacter},
    {"character_select", kCharacterSelect}, {"talent", kTalent},      {"num_of_talent", kNumOfTalent},
    {"purchase", kPurchase},         {"shop", kShop},
};
}  // namespace

std::span<const SaveSchema::Table> SaveSchema::Tables() { return kTables; }

// The match is exact, letter case included. The pointer refers to the static array, so the caller
// never frees it.
const SaveSchema::Table* SaveSchema::FindTable(std::string_view name) {
    for (const Table& t : kTables)
        if (name == t.name) return &t;
    return nullptr;
}

const SaveSchema::Column* SaveSchema::FindColumn(const Table& table, std::string_view name) {
    for (const Column& c : table.columns)
        if (name == c.name) return &c;
    return nullptr;
}

// "character_2" is found in the character table's columns, while "character_7" or an empty text is
// not.
bool SaveSchema::IsHeroColumn(std::string_view name) { return FindColumn(kTables[1], name) != nullptr; }

std::vector<std::string> SaveSchema::Problems(SqliteConnection& connection) {
    std::vector<std::string> problems;
    {
        // A damaged file may still read well in the tables asked first; written to, the damage
        // would spread. The file is a few pages, so the full check costs next to nothing.
        SqliteStatement check(connection, "PRAGMA integrity_check(1)");
        const std::string first = check.Step() ? check.Text(0) : std::string();
        if (first != "ok") return {"the file is damaged (" + first + ")"};
    }
    {
        // A lower or equal number passes. With kVersion at 0, a file stamped 1 is reported, and
        // the table checks still run after that.
        SqliteStatement version(connection, "PRAGMA user_version");
        if (version.Step() && version.Int(0) > kVersion)
            problems.push_back("the save file comes from a newer version of the game (format " +
                               std::to_string(version.Int(0)) + ", this game reads up to " +
                               std::to_string(kVersion) + ")");
    }
    bool selectReadable = false;
    for (const Table& table : kTables) {
        // Comparing the size again at the end of the pass tells whether this table added a
        // problem.
        const size_t before = problems.size();
        std::vector<std::string> present;
        {
            SqliteStatement info(connection, "SELECT name FROM pragma_table_info(?1)");
            info.Bind(1, std::string_view(table.name));
            while (info.Step()) present.push_back(info.Text(0));
        }
        if (present.empty()) {
            problems.push_back("table " + std::string(table.name) + " is missing");
            continue;
        }
        bool complete = true;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const std::string name = table.columns[i].name;
            // Only absence is looked for, so extra columns in the file are not reported.
            if (std::find(present.begin(), present.end(), name) == present.end()) {
                problems.push_back("table " + std::string(table.name) + " lacks column " + name);
                complete = false;
            }
        }
        // The statement below names every column and could not be prepared with one of them
        // missing.
        if (!complete) continue;
        // Per column: how many nulls, and how many values of the wrong type.
        std::string sql = "SELECT count(*)";
        // Adds exactly three results per column. count(x) skips nulls, so count(*) - count(x) is
        // the number of nulls, and a CASE without ELSE yields null for rows that should not count.
        // The constant 0 for text columns keeps the step at three.
        for (const Column& c : table.columns) {
            const char* type = c.type == Type::Integer ? "integer" : "text";
            sql += std::string(", count(*) - count(") + c.name + "), count(CASE WHEN typeof(" + c.name +
                   ") NOT IN ('null', '" + type + "') THEN 1 END)";
            // SQLite keeps 64 bits; the game reads 32, so a larger number is as unusable as a text.
            if (c.type == Type::Integer)
                sql += std::string(", count(CASE WHEN typeof(") + c.name + ") = 'integer' AND " + c.name +
                       " NOT BETWEEN -2147483648 AND 2147483647 THEN 1 END)";
            else
                sql += ", 0";
        }
        sql += std::string(" FROM ") + table.name;
        SqliteStatement counts(connection, sql);
        // An aggregate without GROUP BY gives one row even for an empty table. All counts are then
        // 0, so only the row count is reported.
        counts.Step();
        const std::string prefix = "table " + std::string(table.name);
        if (const int rows = counts.Int(0); rows != 1)
            problems.push_back(prefix + " holds " + std::to_string(rows) + " rows instead of one");
        // Result 0 is the row count, so column i starts at 3 * i + 1: currency_jewel, with i = 1,
        // has its nulls in 4, wrong types in 5 and oversized numbers in 6.
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const std::string column = prefix + ": column " + table.columns[i].name;
            if (counts.Int(static_cast<int>(3 * i + 1)) > 0) problems.push_back(column + " holds a null");
            if (counts.Int(static_cast<int>(3 * i + 2)) > 0)
                problems.push_back(column + (table.columns[i].type == Type::Integer ? " holds a non-integer value"
                                                                                      : " holds a non-text value"));
            if (counts.Int(static_cast<int>(3 * i + 3)) > 0) problems.push_back(column + " holds a number beyond 32 bits");
        }
        if (table.columns.data() == kCharacterSelect) selectReadable = problems.size() == before;
    }
    // With a missing or faulty character_select, the query below could fail or report the same
    // fault again.
    if (!selectReadable) return problems;
    SqliteStatement select(connection, "SELECT current_character FROM character_select");
    while (select.Step())
        if (!IsHeroColumn(select.Text(0)))
            problems.push_back("table character_select: current_character \"" + select.Text(0) +
                               "\" names no hero column");
    return problems;
}
