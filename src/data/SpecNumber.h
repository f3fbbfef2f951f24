#pragma once
// Number cells of the spec tables, read the same way on every machine whatever its locale:
// optional blanks around, an optional sign, digits, and for floats a point as decimal separator
// and an optional exponent. Nothing else converts (no thousands separators, no "inf", no hex).
#include <string_view>

class SpecNumber {
public:
    static bool ToInt(std::string_view text, int& out);
    static bool ToFloat(std::string_view text, float& out);
};
