/*
 * Holds ready-made polygons as scene content and marks the nav mesh for a rebuild whenever the
 * component is enabled or disabled. Loading through visit checks the polygons at once, while
 * ReadJson checks only the shape of the text.
 */
#include "engine/navigation/NavPolygons.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(NavPolygons);

void NavPolygons::visit(FieldVisitor& v) {
    v.List("vertices", vertices);
    v.List("polygons", polygons);
    // Only a loader acts on a rejection; copies and the inspector pass over it.
    NavMeshProblem problem;
    // Comes after both lists are visited, so the check sees the values just loaded.
    if (!NavMeshBuilder::CheckPolygons(vertices, polygons, problem)) v.Reject(problem.field.c_str(), problem.message);
}

void NavPolygons::OnEnable() { World::Current().GetSystem<NavigationWorld>().MarkDirty(); }

void NavPolygons::OnDisable() {
    if (auto* n = World::Current().FindSystem<NavigationWorld>()) n->MarkDirty();
}

bool NavPolygons::ReadJson(std::string_view text, std::string& error) {
    using nlohmann::json;
    // With exceptions off, broken text gives a discarded value instead of a throw.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    auto listAt = [&](const char* key) -> const json* {
        // A document that is not an object takes the same path as a missing key.
        auto it = doc.is_object() ? doc.find(key) : doc.end();
        if (it == doc.end() || !it->is_array()) {
            error = std::string("expected a list \"") + key + "\"";
            return nullptr;
        }
        return &*it;
    };
    const json* vs = listAt("vertices");
    // Skipped when the vertices are missing, so the error names the first list at fault.
    const json* ps = vs ? listAt("polygons") : nullptr;
    if (!ps) return false;
    std::vector<Vec3> readVertices;
    for (size_t i = 0; i < vs->size(); ++i) {
        const json& v = (*vs)[i];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            error = "vertices[" + std::to_string(i) + "]: expected [x, y, z]";
            return false;
        }
        readVertices.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    std::vector<NavPolygon> readPolygons;
    for (size_t i = 0; i < ps->size(); ++i) {
        const json& p = (*ps)[i];
        NavPolygon& polygon = readPolygons.emplace_back();
        // Stops at the first entry that is not an integer; the count below then differs, as with
        // [0, 1, "a"], where 2 of 3 are read.
        for (const json& index : p.is_array() ? p : json::array()) {
            if (!index.is_number_integer()) break;
            polygon.indices.push_back(index.get<int>());
        }
        if (!p.is_array() || polygon.indices.size() != p.size()) {
            error = "polygons[" + std::to_string(i) + "]: expected a list of vertex indices";
            return false;
        }
    }
    // Replaced only once everything has been read, which keeps the old fields on failure.
    vertices = std::move(readVertices);
    polygons = std::move(readPolygons);
    return true;
}

}  // namespace qm
