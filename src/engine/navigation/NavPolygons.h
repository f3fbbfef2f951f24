#pragma once
// A ready-made nav mesh as content: convex polygons over shared vertices, in world space (the
// object's transform is not applied). While one is active in the scene the nav mesh is built
// from the first active one, and NavGeometry is not baked. Polygons are linked where they share
// an edge: both end vertices, by index or at the same place. Edits to the fields take effect at
// the next build (NavigationWorld::Rebuild or MarkDirty).
//
// Content:  {"type": "NavPolygons", "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], ...],
//            "polygons": [{"indices": [0, 1, 2, 3]}, ...]}
// A broken polygon (an index out of range, fewer than 3 or more than 6 vertices, a repeated
// vertex, not convex or of no area, an edge shared by more than two polygons) fails the content
// file; filled from code, it is logged at the build and no nav mesh is built.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavPolygon.h"
#include "engine/scene/Component.h"

namespace qm {

class NavPolygons : public Component {
public:
    std::vector<Vec3> vertices;
    std::vector<NavPolygon> polygons;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills vertices and polygons from JSON text of the form
    //   {"vertices": [[x, y, z], ...], "polygons": [[i, j, k, ...], ...]}
    // False, with `error` set and the fields unchanged, when the text is not of that form. The
    // polygons themselves are checked at the build.
    bool ReadJson(std::string_view text, std::string& error);
};

}  // namespace qm
