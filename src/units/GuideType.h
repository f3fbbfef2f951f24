#pragma once
// The two shapes of an attack guide: a strip along a line, or a disc around a point. Nothing
// takes it as an argument; it names the shapes for content and callers.
#include <cstdint>
#include <initializer_list>

enum class GuideType : int32_t { Line = 0, Circle = 1 };

inline constexpr std::initializer_list<const char*> kGuideTypeNames = {"Line", "Circle"};
