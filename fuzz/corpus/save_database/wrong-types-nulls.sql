CREATE TABLE currency (currency_gold TEXT, currency_jewel BLOB, currency_key REAL);
INSERT INTO currency VALUES ('lots', x'00ff', 1e30);
INSERT INTO currency VALUES (NULL, NULL, 9999999999);
CREATE TABLE character (character_1, character_2, character_3);
INSERT INTO character VALUES (NULL, 'x', -1);
CREATE TABLE character_select (current_character INTEGER);
INSERT INTO character_select VALUES (3);
PRAGMA user_version = 7;
