#pragma once
// One polygon of a ready-made nav mesh (NavPolygons): indices into its vertices, 3 to 6 of them
// (Detour's limit per polygon), convex, in either winding.
#include <vector>

namespace qm {

class FieldVisitor;

struct NavPolygon {
    std::vector<int> indices;

    void visit(FieldVisitor& v);
    bool operator==(const NavPolygon&) const = default;
};

}  // namespace qm
