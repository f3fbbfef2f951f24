/*
 * Builds the few statements the save database accepts: reading a table or one column, and setting
 * one column. A statement text is cut into tokens, matched against these forms and handed to the
 * same builders that code can call directly. They look the names up in SaveSchema and write the
 * SQL from the schema's own spelling, while a value to store stays apart until BindTo. A failure
 * at any stage gives a query carrying an error, not an exception.
 */
#include "data/SaveQuery.h"

#include <charconv>
#include <optional>
#include <vector>

#include "data/SaveSchema.h"
#include "data/SqliteStatement.h"

namespace {

// A token of a statement text: a word, a single-quoted text (quotes undoubled), a number, or one
// of the signs * = ;.
struct Token {
    // Keeps a quoted 'from' apart from the bare word, so quoted text never passes as a keyword or
    // a name.
    enum Kind { Word, Text, Number, Sign } kind;
    std::string text;
};

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Gives nullopt for an unterminated quote or a character outside the accepted set; an empty text
// gives an empty list.
std::optional<std::vector<Token>> Tokenize(std::string_view s) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '*' || c == '=' || c == ';') {
            tokens.push_back({Token::Sign, std::string(1, c)});
            ++i;
        } else if (c == '\'') {
            std::string text;
            // Starts after the opening quote and stops on the closing one, which the step after
            // the loop skips. A doubled quote adds one quote and goes on: 'it''s' becomes it's.
            for (++i;; ++i) {
                if (i >= s.size()) return std::nullopt;  // unterminated
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        text += '\'';
                        ++i;
                    } else {
                        break;
                    }
                } else {
                    text += s[i];
                }
            }
            ++i;
            tokens.push_back({Token::Text, std::move(text)});
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // A lone "-" also becomes a Number here; the constructor refuses it when converting.
            // Digits end at the first other character, so 2abc gives the number 2 and the word
            // abc.
            size_t j = i + 1;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            tokens.push_back({Token::Number, std::string(s.substr(i, j - i))});
            i = j;
        } else if (IsWordChar(c)) {
            size_t j = i;
            while (j < s.size() && IsWordChar(s[j])) ++j;
            tokens.push_back({Token::Word, std::string(s.substr(i, j - i))});
            i = j;
        } else {
            return std::nullopt;
        }
    }
    // One closing semicolon is dropped. Any other stays a token and breaks the match, so two
    // statements in one text are refused.
    if (!tokens.empty() && tokens.back().kind == Token::Sign && tokens.back().text == ";") tokens.pop_back();
    return tokens;
}

bool IsKeyword(const Token& t, std::string_view keyword) {
    if (t.kind != Token::Word || t.text.size() != keyword.size()) return false;
    // Setting bit 0x20 lowers an ASCII letter ('S' 0x53 becomes 's' 0x73), so `keyword` must be
    // given in lower case.
    for (size_t i = 0; i < keyword.size(); ++i)
        if ((t.text[i] | 0x20) != keyword[i]) return false;
    return true;
}

bool IsSign(const Token& t, char sign) { return t.kind == Token::Sign && t.text[0] == sign; }

}  // namespace

SaveQuery SaveQuery::Refused(std::string why) {
    SaveQuery q;
    q.error_ = std::move(why);
    return q;
}

SaveQuery SaveQuery::SelectAll(std::string_view table) {
    const SaveSchema::Table* t = SaveSchema::FindTable(table);
    if (!t) return Refused("unknown table '" + std::string(table) + "'");
    // The columns by name, in the schema's order: a row read by position means the same whatever
    // order the file's columns were created in.
    SaveQuery q;
    q.sql_ = "SELECT ";
    for (size_t i = 0; i < t->columns.size(); ++i) q.sql_ += (i ? ", " : "") + std::string(t->columns[i].name);
    q.sql_ += std::string(" FROM ") + t->name;
    return q;
}

SaveQuery SaveQuery::Select(std::string_view table, std::string_view column) {
    const SaveSchema::Table* t = SaveSchema::FindTable(table);
    if (!t) return Refused("unknown table '" + std::string(table) + "'");
    const SaveSchema::Column* c = SaveSchema::FindColumn(*t, column);
    if (!c) return Refused("table " + std::string(t->name) + " has no column '" + std::string(column) + "'");
    SaveQuery q;
    // Uses the names found in the schema, not the arguments, so no caller's text gets into the
    // SQL.
    q.sql_ = std::string("SELECT ") + c->name + " FROM " + t->name;
    return q;
}

SaveQuery SaveQuery::Set(std::string_view table, std::string_view column, std::string_view text) {
    return Update(table, column, std::string(text));
}

SaveQuery SaveQuery::Set(std::string_view table, std::string_view column, int32_t value) {
    return Update(table, column, value);
}

SaveQuery SaveQuery::Update(std::string_view table, std::string_view column,
                            std::variant<int32_t, std::string> value) {
    // Borrows Select's checks and its error text. Once they pass, the same two lookups below
    // succeed, so their pointers can be followed without a test.
    if (SaveQuery select = Select(table, column); !select.ok()) return select;
    const SaveSchema::Table* t = SaveSchema::FindTable(table);
    const SaveSchema::Column* c = SaveSchema::FindColumn(*t, column);
    const bool isText = std::holds_alternative<std::string>(value);
    // The kinds must agree exactly: a quoted '5' is refused for an integer column, and a bare 5
    // for a text column.
    if (isText != (c->type == SaveSchema::Type::Text))
        return Refused("column " + std::string(c->name) + (isText ? " holds integers, not text" : " holds text, not integers"));
    SaveQuery q;
    // There is no WHERE, so the value goes into every row of the table. It is left as parameter 1
    // and needs no quoting.
    q.sql_ = std::string("UPDATE ") + t->name + " SET " + c->name + " = ?1";
    std::visit([&](auto&& v) { q.value_ = std::move(v); }, std::move(value));
    return q;
}

SaveQuery::SaveQuery(std::string_view statement) {
    const auto tokens = Tokenize(statement);
    // A text that could not be tokenized counts as an empty list and so matches neither form.
    const auto& t = tokens ? *tokens : std::vector<Token>{};
    // Starts out refused; only a matching form replaces this, and then the builder's own result,
    // which may be a more exact refusal, is kept.
    SaveQuery parsed = Refused("not a statement the game sends: \"" + std::string(statement) + "\"");
    if (t.size() == 4 && IsKeyword(t[0], "select") && IsKeyword(t[2], "from") && t[3].kind == Token::Word) {
        if (IsSign(t[1], '*')) parsed = SelectAll(t[3].text);
        else if (t[1].kind == Token::Word) parsed = Select(t[3].text, t[1].text);
    } else if (t.size() == 6 && IsKeyword(t[0], "update") && t[1].kind == Token::Word && IsKeyword(t[2], "set") &&
               t[3].kind == Token::Word && IsSign(t[4], '=')) {
        if (t[5].kind == Token::Text) {
            parsed = Set(t[1].text, t[3].text, t[5].text);
        } else if (t[5].kind == Token::Number) {
            int32_t v = 0;
            const auto [end, ec] = std::from_chars(t[5].text.data(), t[5].text.data() + t[5].text.size(), v);
            // The whole token must be read and fit 32 bits: 2147483648 is out of range and leaves
            // the refusal standing.
            if (ec == std::errc() && end == t[5].text.data() + t[5].text.size()) parsed = Set(t[1].text, t[3].text, v);
        }
    }
    *this = std::move(parsed);
}

// Position 1 is the ?1 written by Update. A query holding neither an integer nor a text, such as a
// SELECT, binds nothing.
void SaveQuery::BindTo(SqliteStatement& statement) const {
    if (const auto* v = std::get_if<int32_t>(&value_)) statement.Bind(1, *v);
    else if (const auto* s = std::get_if<std::string>(&value_)) statement.Bind(1, *s);
}
