#pragma once
// One row of the content's collision matrix: the layers that `layer` meets.
#include <vector>

namespace qm {

class FieldVisitor;

struct LayerRule {
    int layer = 0;
    std::vector<int> meets;

    void visit(FieldVisitor& v);
};

}  // namespace qm
