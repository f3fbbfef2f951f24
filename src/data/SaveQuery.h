#pragma once
// A statement for the save database, in one of the four shapes the game sends:
//   SelectAll("talent")                      every column of a table, in the schema's order
//   Select("currency", "currency_gold")      one column of a table
//   Set("character_select", "current_character", "character_2")
//   Set("currency", "currency_gold", 1200)   an update of every row (the tables hold one)
// Table and column names must be in SaveSchema, and the value is always a bound parameter, so no
// text from anywhere can change what a statement does. A statement that breaks this is refused:
// ok() is false and error() says why; DBManager logs it and never sends it.
//
// The game's statement texts convert too ("SELECT currency_gold FROM currency",
// "UPDATE character_select SET current_character = 'character_2'"): they are parsed into the
// shapes above, keywords in any case, and refused when they are anything else.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class SqliteStatement;

class SaveQuery {
public:
    static SaveQuery SelectAll(std::string_view table);
    static SaveQuery Select(std::string_view table, std::string_view column);
    static SaveQuery Set(std::string_view table, std::string_view column, std::string_view text);
    static SaveQuery Set(std::string_view table, std::string_view column, int32_t value);

    SaveQuery(std::string_view statement);
    SaveQuery(const char* statement) : SaveQuery(std::string_view(statement)) {}
    SaveQuery(const std::string& statement) : SaveQuery(std::string_view(statement)) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The SQL sent: names from the schema, the value as ?1.
    const std::string& sql() const { return sql_; }
    void BindTo(SqliteStatement& statement) const;

private:
    SaveQuery() = default;
    static SaveQuery Refused(std::string why);
    static SaveQuery Update(std::string_view table, std::string_view column, std::variant<int32_t, std::string> value);

    std::string sql_;
    std::string error_;
    std::variant<std::monostate, int32_t, std::string> value_;
};
