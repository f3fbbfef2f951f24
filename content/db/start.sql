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
