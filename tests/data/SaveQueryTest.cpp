/*
 * Checks that SQL text given to SaveQuery comes out as a rebuilt statement over known tables and
 * columns, or is refused with an error. A query starts either as text in the constructor or as
 * names passed to Select, SelectAll or Set, and ends as an object whose ok(), sql() and error()
 * the tests read. No database is opened; the tests compare the statement text itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/SaveQuery.h"

namespace {

struct Accepted {
    const char* text;
    const char* sql;
};

TEST(SaveQueryTest, GameStatementsBecomeAllowListedStatements) {
    // The output is written anew, not copied: a star becomes the column list, while keyword case,
    // extra spaces, line breaks and a closing semicolon disappear. An assigned value leaves only
    // the placeholder ?1, so -25 does not show up in sql().
    const Accepted cases[] = {
        {"SELECT * FROM talent",
         "SELECT tal_hp, tal_atk, tal_aspd, tal_gold, tal_key, tal_finish, tal_skill FROM talent"},
        {"select * from character;", "SELECT character_1, character_2, character_3, character_4, character_5, "
                                     "character_6 FROM character"},
        {"SELECT currency_gold FROM currency", "SELECT currency_gold FROM currency"},
        {"  Select   num_of_talent\nFROM num_of_talent ", "SELECT num_of_talent FROM num_of_talent"},
        {"UPDATE character_select SET current_character = 'character_2'",
         "UPDATE character_select SET current_character = ?1"},
        {"UPDATE currency SET currency_gold = -25", "UPDATE currency SET currency_gold = ?1"},
    };
    for (const Accepted& c : cases) {
        const SaveQuery q(c.text);
        EXPECT_TRUE(q.ok()) << c.text << ": " << q.error();
        EXPECT_EQ(q.sql(), c.sql) << c.text;
    }
    EXPECT_EQ(SaveQuery::Select("shop", "advertisement").sql(), "SELECT advertisement FROM shop");
}

TEST(SaveQueryTest, AnythingElseIsRefused) {
    const char* refused[] = {
        "SELECT * FROM users",
        "SELECT password FROM currency",
        "SELECT currency_gold FROM currency WHERE 1 = 1",
        "SELECT * FROM currency; DROP TABLE currency",
        "DELETE FROM currency",
        "DROP TABLE shop",
        "UPDATE currency SET currency_gold = 'lots'",            // text into an integer column
        "UPDATE character_select SET current_character = 3",     // integer into a text column
        "UPDATE currency SET currency_gold = 99999999999",       // beyond 32 bits
        "UPDATE character_select SET current_character = 'x",   // unterminated
        "UPDATE character_select SET current_character = 'a' || 'b'",
        "SELECT \"currency_gold\" FROM currency",
        "",
    };
    for (const char* text : refused) {
        const SaveQuery q(text);
        EXPECT_FALSE(q.ok()) << text;
        EXPECT_FALSE(q.error().empty()) << text;
    }
    // Table names are matched by case although keywords are not, so 'Currency' is unknown while
    // 'currency' is accepted above.
    EXPECT_EQ(SaveQuery::SelectAll("Currency").error(), "unknown table 'Currency'");
    EXPECT_EQ(SaveQuery::Set("purchase", "chest3", 1).error(), "table purchase has no column 'chest3'");
}

TEST(SaveQueryTest, QuotesInsideAValueStayPartOfTheValue) {
    // The doubled quote is SQL's escape; the value is bound, never spliced into the statement.
    const SaveQuery q("UPDATE character_select SET current_character = 'it''s; DROP TABLE shop'");
    ASSERT_TRUE(q.ok()) << q.error();
    // Inside the quotes the semicolon does not end the statement, whereas a second statement
    // outside quotes is refused.
    EXPECT_EQ(q.sql(), "UPDATE character_select SET current_character = ?1");
}

}  // namespace
