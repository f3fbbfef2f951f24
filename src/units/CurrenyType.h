#pragma once
// Which battle count a currency drop raises when it is picked up.
#include <cstdint>
#include <initializer_list>

enum class CurrenyType : int32_t { Key = 0, Jewel = 1 };

inline constexpr std::initializer_list<const char*> kCurrenyTypeNames = {"Key", "Jewel"};
