-- The save database's tables. Every table holds exactly one row; the column order is the order
-- the game reads a row by position (character, character_piece, talent).
CREATE TABLE currency (
    currency_gold  INTEGER NOT NULL,
    currency_jewel INTEGER NOT NULL,
    currency_key   INTEGER NOT NULL
);
-- Hero levels by hero column; 0 means locked. Hero column 1 is hero index 3 and 3 is 1.
CREATE TABLE character (
    character_1 INTEGER NOT NULL,
    character_2 INTEGER NOT NULL,
    character_3 INTEGER NOT NULL,
    character_4 INTEGER NOT NULL,
    character_5 INTEGER NOT NULL,
    character_6 INTEGER NOT NULL
);
CREATE TABLE character_piece (
    character_1 INTEGER NOT NULL,
    character_2 INTEGER NOT NULL,
    character_3 INTEGER NOT NULL,
    character_4 INTEGER NOT NULL,
    character_5 INTEGER NOT NULL,
    character_6 INTEGER NOT NULL
);
CREATE TABLE character_select (
    current_character TEXT NOT NULL
);
-- tal_skill shortens the skill cool-down; it is read by position only.
CREATE TABLE talent (
    tal_hp     INTEGER NOT NULL,
    tal_atk    INTEGER NOT NULL,
    tal_aspd   INTEGER NOT NULL,
    tal_gold   INTEGER NOT NULL,
    tal_key    INTEGER NOT NULL,
    tal_finish INTEGER NOT NULL,
    tal_skill  INTEGER NOT NULL
);
CREATE TABLE num_of_talent (
    num_of_talent INTEGER NOT NULL
);
CREATE TABLE purchase (
    chest1        INTEGER NOT NULL,
    chest2        INTEGER NOT NULL,
    gold1         INTEGER NOT NULL,
    gold2         INTEGER NOT NULL,
    key1          INTEGER NOT NULL,
    key2          INTEGER NOT NULL,
    advertisement INTEGER NOT NULL
);
CREATE TABLE shop (
    advertisement INTEGER NOT NULL
);
-- A new player's save: FIREBAT (hero index 1, hero column character_3) unlocked at level 1 and
-- selected, a little gold for a first level-up, and the five keys the first chest costs.
INSERT INTO currency (currency_gold, currency_jewel, currency_key) VALUES (1000, 0, 5);
INSERT INTO character (character_1, character_2, character_3, character_4, character_5, character_6)
    VALUES (0, 0, 1, 0, 0, 0);
INSERT INTO character_piece (character_1, character_2, character_3, character_4, character_5, character_6)
    VALUES (0, 0, 0, 0, 0, 0);
INSERT INTO character_select (current_character) VALUES ('character_3');
INSERT INTO talent (tal_hp, tal_atk, tal_aspd, tal_gold, tal_key, tal_finish, tal_skill)
    VALUES (0, 0, 0, 0, 0, 0, 0);
INSERT INTO num_of_talent (num_of_talent) VALUES (0);
INSERT INTO purchase (chest1, chest2, gold1, gold2, key1, key2, advertisement) VALUES (0, 0, 0, 0, 0, 0, 0);
INSERT INTO shop (advertisement) VALUES (0);
