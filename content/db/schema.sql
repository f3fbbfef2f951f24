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
