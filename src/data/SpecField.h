#pragma once
// One public field of a spec record, by name, for the table loader: a column fills the field
// whose name equals the column name ignoring letter case.
#include <span>
#include <string>
#include <string_view>
#include <variant>

template <class R>
struct SpecField {
    const char* name;
    std::variant<int R::*, float R::*, std::string R::*> member;

    static const SpecField* Find(std::span<const SpecField> fields, std::string_view column) {
        for (const SpecField& f : fields)
            if (SameIgnoringCase(f.name, column)) return &f;
        return nullptr;
    }

private:
    static bool SameIgnoringCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (Lower(a[i]) != Lower(b[i])) return false;
        return true;
    }
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
};
