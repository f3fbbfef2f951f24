#include "data/SpecProblem.h"

namespace {
// Control characters would garble a terminal line; a trailing carriage return is worth seeing.
std::string Visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}
}  // namespace

std::string SpecProblem::Describe() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!column.empty()) out += "column " + column + ": ";
    if (!column.empty() || !value.empty()) out += "\"" + Visible(value) + "\" ";
    out += Visible(message);
    return out;
}
