#pragma once
// How a bullet template flies, as an attribute of the template; no game logic reads it.
#include <cstdint>
#include <initializer_list>

enum class BulletType : int32_t { StraightBullet = 0, ParabolaBullet = 1 };

inline constexpr std::initializer_list<const char*> kBulletTypeNames = {"StraightBullet", "ParabolaBullet"};
