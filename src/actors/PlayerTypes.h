#pragma once
// Hero roles and attack styles.
#include <initializer_list>

// Main: steered by the player. Sub: follows the main hero and fights on its own.
enum class PlayerType { Main = 0, Sub = 1 };

// Basic: attacks only while standing still. Loop: keeps attacking (state and attack volume on)
// whenever it has a target, also while moving.
enum class AttackType { Basic = 0, Loop = 1 };

inline constexpr std::initializer_list<const char*> kPlayerTypeNames = {"Main", "Sub"};
inline constexpr std::initializer_list<const char*> kAttackTypeNames = {"Basic", "Loop"};
