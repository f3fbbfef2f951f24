/*
 * Makes single-tile Detour meshes by two routes that meet in CreateMesh. Build turns boxes into
 * triangles with AddBox and takes them through Recast's stages, each reading what the one before
 * left. FromPolygons skips Recast: Prepare checks the polygons, welds their corners on a 16-bit
 * grid and links neighbours. CheckPolygons runs the same Prepare and drops the result, so content
 * is judged by the rules of the build. Nothing is kept between calls, and the caller owns the mesh
 * returned.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSettings.h"

namespace qm {

// Defined here because the header only forward-declares dtNavMesh.
void NavMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }

namespace {

template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

constexpr unsigned short kWalkFlag = 1;  // Detour's default filter rejects polygons without flags
// Detour's polygons (as Recast bakes them) wind so that their x-z shoelace sum is negative; the
// funnel of its straight paths relies on it.
constexpr float kDetourTurn = -1.f;

// Faces of the unit cube, each wound so that (b - a) x (c - a) points outward.
constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

// Appends 8 corners, 12 triangles and one area per triangle. The bits of a corner's number choose
// its side on x, y and z: corner 6 is (-1, 1, 1). An obstacle's triangles all stay null area, its
// top included.
void AddBox(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris, std::vector<unsigned char>& areas,
            float walkableSlope) {
    // Corner numbers continue after the boxes already added: the second box starts at 8.
    const int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const Vec4 p = box.pose * Vec4(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f, 1.f);
        verts.insert(verts.end(), {p.x, p.y, p.z});
    }
    // Recast's slope test uses the same cross product, so outward-up faces come out walkable.
    for (const auto& f : kFaces) {
        for (int t = 0; t < 2; ++t) {
            // Splits the face into a fan from its first corner: {2, 6, 7, 3} gives 2, 6, 7 and 2,
            // 7, 3, both with the face's winding.
            const int a = base + f[0], b = base + f[t + 1], c = base + f[t + 2];
            tris.insert(tris.end(), {a, b, c});
            unsigned char area = RC_NULL_AREA;
            if (!box.obstacle) {
                const float* va = &verts[static_cast<size_t>(a) * 3];
                const float* vb = &verts[static_cast<size_t>(b) * 3];
                const float* vc = &verts[static_cast<size_t>(c) * 3];
                const Vec3 n = glm::normalize(glm::cross(Vec3(vb[0] - va[0], vb[1] - va[1], vb[2] - va[2]),
                                                         Vec3(vc[0] - va[0], vc[1] - va[1], vc[2] - va[2])));
                // The unit normal's y is the cosine of the tilt, so a 45 degree limit asks for
                // more than about 0.707. The side faces of a box without height have no normal;
                // their NaN fails the comparison and they stay null.
                if (n.y > std::cos(glm::radians(walkableSlope))) area = RC_WALKABLE_AREA;
            }
            areas.push_back(area);
        }
    }
}

// Returns null with `failed` naming the step; on success `failed` is left untouched.
NavMeshPtr CreateMesh(dtNavMeshCreateParams& p, const char*& failed) {
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        failed = "the Detour data";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA hands the data to the mesh once the tile is accepted, so it is freed by
    // hand only when that did not happen.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        failed = "the Detour mesh";
        return nullptr;
    }
    return mesh;
}

// --- Ready-made polygons ---------------------------------------------------------------------

constexpr unsigned short kNone = 0xffff;  // no vertex; as a neighbour, a border edge

// Twice the signed area of the triangle o, a, b on the ground plane; positive when o -> a -> b
// turns the way Detour's polygons turn.
float Turn(const Vec3& o, const Vec3& a, const Vec3& b) {
    // With o at the origin, a at x 0, z 1 and b at x 1, z 0, the bracket is -1 and the result 1,
    // twice the area of 0.5.
    return kDetourTurn * ((a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x));
}

// Detour stores vertices as 16-bit offsets from the mesh bounds, in steps of `cell`.
struct PreparedPolygons {
    std::vector<unsigned short> verts;  // x, y, z steps per vertex, equal points welded
    std::vector<unsigned short> polys;  // per polygon: DT_VERTS_PER_POLYGON vertices, then neighbours
    float bmin[3]{}, bmax[3]{};
    float cell = 0.f;
};

// Returns false so that a check can record its problem and fail in one statement.
bool Problem(NavMeshProblem& problem, std::string field, std::string message) {
    problem = {std::move(field), std::move(message)};
    return false;
}

// Stops at the first problem. `out` may then be half filled and must not be used.
bool Prepare(const std::vector<Vec3>& vertices, const std::vector<NavPolygon>& polygons, PreparedPolygons& out,
             NavMeshProblem& problem) {
    constexpr int nvp = DT_VERTS_PER_POLYGON;
    if (polygons.empty()) return Problem(problem, "polygons", "there are no polygons");
    // Welded indices are 16 bits wide and 0xffff means no vertex, so no real index may reach it.
    if (vertices.size() >= kNone) return Problem(problem, "vertices", "more than 65534 vertices");
    // Neighbour indices share 16 bits with Detour's border flag (0x8000).
    if (polygons.size() >= 0x8000) return Problem(problem, "polygons", "more than 32767 polygons");
    // With no vertices these stay infinite and the step falls back to its minimum; the first
    // polygon then fails, as no index can be in range.
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Problem(problem, "vertices[" + std::to_string(i) + "]", "not a finite point");
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The largest extent sets one step for all three axes. 30 units keep the step of 0.001 and
    // take 30000 steps; 120 units raise it to 0.002 and take 60000, still below 65535.
    const Vec3 extent = hi - lo;
    // Steps of a millimetre while the mesh fits 16 bits, coarser only for very large ones.
    out.cell = std::max(1e-3f, std::max({extent.x, extent.y, extent.z}) / 60000.f);
    std::copy(&lo.x, &lo.x + 3, out.bmin);
    std::copy(&hi.x, &hi.x + 3, out.bmax);

    // Maps each input vertex to its welded one; several inputs may share an entry.
    std::vector<unsigned short> welded(vertices.size());
    std::unordered_map<uint64_t, unsigned short> byPlace;
    for (size_t i = 0; i < vertices.size(); ++i) {
        unsigned short q[3];
        for (int a = 0; a < 3; ++a)
            q[a] = static_cast<unsigned short>(std::lround((vertices[i][a] - lo[a]) / out.cell));
        // Packs the three steps into one key, so points that round to the same steps become one
        // vertex: at a step of 0.001, offsets of 1.0001 and 1.0003 both give 1000.
        const uint64_t key = uint64_t{q[0]} << 32 | uint64_t{q[1]} << 16 | q[2];
        auto [it, added] = byPlace.try_emplace(key, static_cast<unsigned short>(out.verts.size() / 3));
        if (added) out.verts.insert(out.verts.end(), q, q + 3);
        welded[i] = it->second;
    }

    // The first polygon to use an edge, which of its edges that is, the welded vertex it starts
    // from there, and how many polygons have used it so far.
    struct EdgeUse {
        int polygon, edge;
        unsigned short from;
        int uses;
    };
    std::unordered_map<uint32_t, EdgeUse> edges;
    // Filling with kNone first means that unused corner slots and unshared edges need no further
    // work.
    out.polys.assign(polygons.size() * 2 * nvp, kNone);
    const int nverts = static_cast<int>(vertices.size());
    for (size_t k = 0; k < polygons.size(); ++k) {
        const std::string field = "polygons[" + std::to_string(k) + "]";
        // A copy, since the order may be reversed below while the caller's polygon must stay as it
        // is.
        std::vector<int> ix = polygons[k].indices;
        const int n = static_cast<int>(ix.size());
        if (n < 3) return Problem(problem, field, "has " + std::to_string(n) + " vertices; a polygon needs at least 3");
        if (n > nvp)
            return Problem(problem, field,
                           "has " + std::to_string(n) + " vertices; at most " + std::to_string(nvp) + " are allowed");
        // Must come before the area and corner tests, which index the vertices unchecked.
        for (int i : ix)
            if (i < 0 || i >= nverts)
                return Problem(problem, field,
                               "vertex index " + std::to_string(i) + " is out of range (there are " +
                                   std::to_string(nverts) + " vertices)");
        float area = 0.f;
        // Sums a fan of signed triangles from the first corner, which gives twice the polygon's
        // area: 8 for a square of side 2. Height plays no part, so an upright polygon has no area.
        for (int j = 0; j < n; ++j) area += Turn(vertices[ix[0]], vertices[ix[j]], vertices[ix[(j + 1) % n]]);
        if (std::abs(area) < 1e-6f) return Problem(problem, field, "has no area");
        // From here on every polygon winds Detour's way; the corner signs and the overlap test
        // below depend on it.
        if (area < 0.f) std::reverse(ix.begin(), ix.end());
        for (int j = 0; j < n; ++j) {
            const Vec3& o = vertices[ix[j]];
            // Both edges are taken outward from the corner, to the previous and to the next
            // vertex. A repeated neighbour gives a zero length, hence a sine of 0 and the
            // degenerate case.
            const Vec3 a = vertices[ix[(j + n - 1) % n]] - o, b = vertices[ix[(j + 1) % n]] - o;
            const float la = glm::length(Vec2(a.x, a.z)), lb = glm::length(Vec2(b.x, b.z));
            // The sine of the corner's angle: zero in a straight line, negative when it bends in.
            const float sine = la > 0.f && lb > 0.f ? -Turn(Vec3(0.f), a, b) / (la * lb) : 0.f;
            // A square's corner gives 1 and a straight one 0; the margin of 1e-4 absorbs rounding.
            if (sine < -1e-4f) return Problem(problem, field, "is not convex at vertex index " + std::to_string(ix[j]));
            if (sine <= 1e-4f)
                return Problem(problem, field,
                               "is degenerate at vertex index " + std::to_string(ix[j]) +
                                   ": a repeated vertex or three in a line");
        }
        unsigned short* verts = &out.polys[k * 2 * nvp];
        unsigned short* neighbours = verts + nvp;
        for (int j = 0; j < n; ++j) verts[j] = welded[static_cast<size_t>(ix[j])];
        for (int j = 0; j < n; ++j) {
            const unsigned short a = verts[j], b = verts[(j + 1) % n];
            // Corners that were distinct as given can still round to one welded vertex.
            if (a == b) return Problem(problem, field, "has an edge shorter than the mesh's precision");
            // The smaller vertex goes in the high half, so both directions find the same entry: 3
            // to 7 and 7 to 3 both give 196615.
            const uint32_t key = uint32_t{std::min(a, b)} << 16 | std::max(a, b);
            auto [it, added] = edges.try_emplace(key, EdgeUse{static_cast<int>(k), j, a, 1});
            if (added) continue;
            EdgeUse& other = it->second;
            const std::string otherField = "polygons[" + std::to_string(other.polygon) + "]";
            if (other.uses == 2) return Problem(problem, field, "shares an edge with two other polygons");
            // Polygons on opposite sides of an edge run along it in opposite directions once wound
            // alike. The same start means that both lie on the same side.
            if (other.from == a) return Problem(problem, field, "overlaps " + otherField);
            ++other.uses;
            // Links both ways. The other polygon's slot lies behind its own corners: with 6 per
            // polygon, edge 1 of polygon 2 is entry 2 * 12 + 6 + 1 = 31.
            neighbours[j] = static_cast<unsigned short>(other.polygon);
            out.polys[static_cast<size_t>(other.polygon) * 2 * nvp + nvp + static_cast<size_t>(other.edge)] =
                static_cast<unsigned short>(k);
        }
    }
    return true;
}

}  // namespace

NavMeshPtr NavMeshBuilder::Build(const NavMeshSettings& s, const std::vector<NavBox>& boxes) {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (const NavBox& b : boxes) AddBox(b, verts, tris, areas, s.agentMaxSlope);
    // Also true for an empty list, so the bounds below are never taken of no vertices.
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a == RC_WALKABLE_AREA; })) {
        Log::Error("Navigation: the scene has no walkable area");
        return nullptr;
    }
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.f, 89.f);
    // Recast counts in cells. Height and radius round up, so clearance is not less than asked;
    // climb rounds down, so steps are not higher. The default settings give 20, 4 and 2 cells.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    // 12 world units, or 48 cells at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are cell counts: 8 cells of 0.25 cover half a square unit.
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long because the product can exceed an int. The limit is 1024 by 1024
    // units at a cell size of 0.25, tested before the grid is allocated.
    if (static_cast<long long>(cfg.width) * cfg.height > 4096LL * 4096LL) {
        Log::Error("Navigation: the walkable area is too large for cell size " + std::to_string(cfg.cs));
        return nullptr;
    }

    rcContext ctx(false);
    // The null it returns converts to an empty NavMeshPtr, and the owning pointers free the
    // finished stages on the way out.
    auto fail = [](const char* step) {
        Log::Error(std::string("Navigation: building the nav mesh failed at ") + step);
        return nullptr;
    };
    Heightfield hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb))
        return fail("rasterising");
    // This filter can make null spans walkable when they lie within climb height above walkable
    // ones, so it runs before the two that take walkable spans away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("the compact heightfield");
    // Shrinks the walkable area by the agent radius before regions are formed, so the finished
    // polygons already keep that distance.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
    Detail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("the detail mesh");
    // Erosion can leave nothing without any stage failing; caught here, it gets a message that
    // names the cause.
    if (pmesh->npolys == 0) {
        Log::Error("Navigation: the scene has no walkable area wide enough for the agent radius");
        return nullptr;
    }
    // Recast leaves these at zero, and queries with the default filter would find no polygon.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams p{};
    // Detour copies these arrays into its own data, so the Recast meshes may be freed on return.
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    const char* failed = nullptr;
    NavMeshPtr mesh = CreateMesh(p, failed);
    if (!mesh) return fail(failed);
    return mesh;
}

// Uses the polygons at full size: the agent radius is only recorded in the mesh, and no border is
// cut away for it.
NavMeshPtr NavMeshBuilder::FromPolygons(const NavMeshSettings& s, const std::vector<Vec3>& vertices,
                                        const std::vector<NavPolygon>& polygons, NavMeshProblem& problem) {
    PreparedPolygons pp;
    if (!Prepare(vertices, polygons, pp, problem)) return nullptr;
    const int count = static_cast<int>(polygons.size());
    std::vector<unsigned short> flags(static_cast<size_t>(count), kWalkFlag);
    std::vector<unsigned char> areas(static_cast<size_t>(count), RC_WALKABLE_AREA);
    // No detail mesh is given, so Detour triangulates the polygons itself and heights follow their
    // corners.
    dtNavMeshCreateParams p{};
    p.verts = pp.verts.data();
    p.vertCount = static_cast<int>(pp.verts.size() / 3);
    p.polys = pp.polys.data();
    p.polyAreas = areas.data();
    p.polyFlags = flags.data();
    p.polyCount = count;
    p.nvp = DT_VERTS_PER_POLYGON;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    std::copy(pp.bmin, pp.bmin + 3, p.bmin);
    std::copy(pp.bmax, pp.bmax + 3, p.bmax);
    // Prepare measured all three axes in this step, so both sizes must equal it for the vertices
    // to land where they were.
    p.cs = pp.cell;
    p.ch = pp.cell;
    p.buildBvTree = true;
    const char* failed = nullptr;
    NavMeshPtr mesh = CreateMesh(p, failed);
    // The empty field says that no single polygon or vertex is to blame.
    if (!mesh) problem = {"", std::string("Detour refused the polygons at ") + failed};
    return mesh;
}

bool NavMeshBuilder::CheckPolygons(const std::vector<Vec3>& vertices, const std::vector<NavPolygon>& polygons,
                                   NavMeshProblem& problem) {
    PreparedPolygons pp;
    return Prepare(vertices, polygons, pp, problem);
}

}  // namespace qm
