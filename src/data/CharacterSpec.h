#pragma once
// The battle record of one hero, built by the lobby's roster from the hero spec row, the hero's
// level and the talents. Level 0 means locked.
struct CharacterSpec {
    int Level;
    int Hp;
    int Atk;
    float ASPD;
    float Gold;
    float Key;
    float Skill;
    float Evasion;
};
