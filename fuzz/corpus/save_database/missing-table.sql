CREATE TABLE currency (currency_gold INTEGER, currency_jewel INTEGER, currency_key INTEGER);
INSERT INTO currency VALUES (1, 2, 3);
CREATE TABLE character_select (current_character TEXT);
INSERT INTO character_select VALUES ('character_9');
