#include "engine/navigation/NavigationWorld.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <RecastAlloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavPolygons.h"
#include "engine/navigation/PathFollower.h"
#include "engine/scene/PoseVersion.h"
#include "engine/scene/World.h"

namespace qm {
namespace {

// A moving destination is re-planned once it has drifted this far from the last request, so a
// crowd chasing moving targets does not search paths every step; short of it, the end of the
// current path follows the destination (and a follow the mesh blocks plans afresh). Was 0.3:
// a chaser of a hero running at 5 units a second planned 17 paths a second, and each plan
// also costs the crowd a new wall boundary round the agent (together about two thirds of the
// crowd's boundary and path work in the headless sim); at 1.0 the path's end trails the
// destination by at most a unit before it is planned straight again.
constexpr float kRepathDistance = 1.0f;
constexpr float kMinAgentSize = 0.05f;
// The crowd starts this big and doubles as followers join, up to NavMeshSettings.maxAgents: its
// step scans every slot it has, so a battle of twenty agents must not pay for two thousand.
constexpr int kFirstCrowdSize = 32;
constexpr int kAvoidanceQualities = 3;  // PathFollower::AvoidanceQuality
// The crowd steers (paths, avoidance, separation, collisions between agents) once every this
// many physics steps, by their summed time, and the objects of its walkers glide to where that
// step put them over those physics steps, one equal share each. Decided on measurement: the
// crowd's step costs about as much for a long time as for a short one, and it was a third of
// the headless sim's instructions and ~45 % of a battle frame of a thousand; steered at 25 per
// second (50 physics steps) agents keep their paths, arrivals and spacing (the navigation tests
// hold them to the same bounds), while each object still moves every physics step, by at most
// its speed times the step. The agents run that share ahead of their objects: distances left
// are measured from the objects, one arriving midway stops where its object stands, one that
// logic stops meanwhile is put where its agent stopped, and one logic moves is taken from
// where logic put it.
constexpr int kSteeringPeriod = 2;
// A walker casts its ray for a shortcut along its path every this many crowd steps, not every
// one: it walks a fraction of a unit meanwhile, and the ray cast is a good part of its step's
// cost (with kSteeringPeriod, every fourth physics step, as before the crowd steered at half
// rate).
constexpr unsigned kVisibilityPeriod = 2;
// A follower pushed off the mesh whose walk there ended this close to the mesh's nearest point
// stands where re-placing it would put it.
constexpr float kSamePlace = 0.05f;
// Half the side of the box round a point that Snap searches first for a polygon under it.
constexpr float kPointBox = 0.05f;

// Builds of nav meshes in this process, in every world: a build's number is never used again, so
// an answer kept from one mesh is never taken for another's.
uint64_t g_meshBuilds = 0;

// Every heap allocation Recast and Detour make goes through here, so benchmarks can hold steps
// and queries to none (their default allocator calls malloc, which operator new counting misses).
std::atomic<long long> g_detourAllocations{0};
template <class Hint> void* CountedAlloc(size_t size, Hint) {
    g_detourAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }
[[maybe_unused]] const bool g_countingDetour =
    (dtAllocSetCustom(CountedAlloc<dtAllocHint>, CountedFree), rcAllocSetCustom(CountedAlloc<rcAllocHint>, CountedFree),
     true);

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Detour's test for two corners of a straight path being one (it keeps the first), in its terms.
bool SameCorner(const Vec3& a, const Vec3& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    constexpr float kThreshold = (1.f / 16384.f) * (1.f / 16384.f);
    return dx * dx + dy * dy + dz * dz < kThreshold;
}

struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

}  // namespace

struct NavigationWorld::Impl {
    // The follower's settings an agent's parameters are made from: while their bits stay, so do
    // the parameters' (compared at every step, cheaper than making the parameters anew).
    struct Knobs {
        std::array<float, 4> sizes;  // radius, height, acceleration, maxSpeed
        bool avoidance;
        PathFollower::AvoidanceQuality quality;
        bool Same(const Knobs& o) const {
            return std::memcmp(sizes.data(), o.sizes.data(), sizeof sizes) == 0 && avoidance == o.avoidance &&
                   quality == o.quality;
        }
    };
    struct GeometryRec {
        NavGeometry* g;
        uint32_t pose;
        Vec3 center, size;
        int area;
        bool unordered;  // center or size holds a NaN: never the same again
    };
    struct FollowerRec {
        PathFollower* f = nullptr;
        int agent = -1;
        // The crowd's record of that agent, while it has one: looked up once, not at every use
        // (the crowd's accessors are calls into its library).
        dtCrowdAgent* ag = nullptr;
        int active = -1;
        uint32_t pose = ~0u;
        Vec3 placed{0.f};        // where its object stood after the last write-back
        bool requested = false;  // the crowd has a move target for it
        Vec3 goal{0.f};          // the destination as last requested
        Vec3 target{0.f};        // where that request was snapped on the mesh
        bool problemLogged = false;
        bool displaced = false;  // logic moved its object since the last step (see Displace)
        // Walked by the crowd's last step from `from`: its object glides there (see
        // kSteeringPeriod). Cleared when the agent is taken from its object or stopped.
        bool gliding = false;
        Vec3 from{0.f};
        // Its object faced travel direction `faced` at the end of the last write-back (if
        // `facing`), when its pose was `turnedPose` (see WriteBack).
        bool facing = false;
        Vec3 faced{0.f};
        uint32_t turnedPose = ~0u;
        // The rotation last worked out for facing `lookFlat` (if `looked`): logic turning the
        // object between two steps (an attacker facing its target) is turned back to the same
        // travel direction without working it out again.
        bool looked = false;
        Vec3 lookFlat{0.f};
        Quat look{1.f, 0.f, 0.f, 0.f};
        dtCrowdAgentParams applied{};
        Knobs knobs{};  // what `applied` was made from
    };

    std::vector<GeometryRec> geometry;
    std::vector<FollowerRec> followers;
    std::vector<int> freeFollowers, activeFollowers;
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    float placementRange = 10.f;
    float climb = -1.f;  // the one tile's climb height, for Snap's first search (< 0: not taken)
    uint64_t builds = 0;  // this mesh's build: g_meshBuilds when it was built (MeshVersion)
    bool dirty = true;
    int capacity = 0;        // the limit, NavMeshSettings.maxAgents
    float crowdRadius = 0.f; // the crowd's largest agent radius, for its proximity grid
    int inCrowd = 0;
    bool crowdFullLogged = false;
    long long pathRequests = 0;
    unsigned stepCount = 0;  // crowd steps taken, for the agents' turns at path shortcuts
    bool stepped = false;    // the crowd stepped at the last step (see FixedStep)
    // Physics steps left in which the objects glide on to where the crowd's last step put them
    // (see kSteeringPeriod); the crowd steps again only once it is 0.
    int lead = 0;
    std::array<dtPolyRef, NavigationWorld::kMaxPathCorners> pathPolys{};
    // The polygons the last FindPath started and ended on: the next query's ends are often on
    // them again (a hero asking its way every few frames), tried before a search.
    dtPolyRef lastStart = 0, lastEnd = 0;
    // The last answers of Snap, for the very same point, range and hint on this mesh: a hero
    // asking its way each step toward a monster that stands asks to the same point again (one
    // off the mesh costs a wide search each time), and followers chasing one target snap the
    // same destination one after the other. One for each end of FindPath, one for the rest.
    struct SnapMemo {
        bool valid = false;
        Vec3 p{0.f};
        float range = 0.f;
        dtPolyRef hint = 0;
        bool found = false;
        dtPolyRef ref = 0;
        Vec3 out{0.f};
        bool over = false;
    };
    mutable SnapMemo startMemo, endMemo, snapMemo;
    std::array<float, NavigationWorld::kMaxPathCorners * 3> pathCorners{};

    static GeometryRec Snapshot(NavGeometry& g) {
        const auto nan = [](const Vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); };
        return {&g, PoseVersion(g.gameObject()), g.center, g.size, static_cast<int>(g.area), nan(g.center) || nan(g.size)};
    }

    // Checked at every step and every query, for every geometry: the same bits as at the build
    // are the same numbers (the snapshot holds no NaN), and only other bits (0 for -0, or a
    // change) are compared as numbers.
    bool GeometryChanged() const {
        for (const GeometryRec& r : geometry) {
            const NavGeometry& g = *r.g;
            if (r.unordered || PoseVersion(g.gameObject()) != r.pose || static_cast<int>(g.area) != r.area) return true;
            if (std::memcmp(&g.center, &r.center, sizeof r.center) == 0 && std::memcmp(&g.size, &r.size, sizeof r.size) == 0)
                continue;
            if (g.center != r.center || g.size != r.size) return true;
        }
        return false;
    }

    void Leave(FollowerRec& r) {
        if (r.agent >= 0 && crowd) {
            crowd->removeAgent(r.agent);
            --inCrowd;
        }
        r.agent = -1;
        r.ag = nullptr;
        r.requested = false;
        r.gliding = false;
        r.f->onMesh_ = false;
    }

    void DropAgents() {
        for (int i : activeFollowers) Leave(followers[static_cast<size_t>(i)]);
    }

    NavMeshPtr MeshFromPolygons(const NavMeshSettings& s, const NavPolygons& p) const {
        NavMeshProblem problem;
        NavMeshPtr built = NavMeshBuilder::FromPolygons(s, p.vertices, p.polygons, problem);
        if (!built)
            Log::Error("NavPolygons on '" + p.gameObject().name + "': " +
                       (problem.field.empty() ? "" : problem.field + ": ") + problem.message +
                       "; no nav mesh is built");
        return built;
    }

    bool Build() {
        builds = ++g_meshBuilds;
        DropAgents();
        crowd.reset();
        query.reset();
        mesh.reset();
        dirty = false;
        lead = 0;
        lastStart = lastEnd = 0;
        startMemo.valid = endMemo.valid = snapMemo.valid = false;
        crowdFullLogged = false;
        static const NavMeshSettings defaults;
        const NavMeshSettings* found = World::Current().FindObjectOfType<NavMeshSettings>();
        const NavMeshSettings& s = found ? *found : defaults;
        placementRange = std::max(s.placementRange, 0.1f);
        capacity = s.maxAgents;
        if (capacity < 1) {
            Log::Error("NavMeshSettings on '" + s.gameObject().name + "': maxAgents must be at least 1, got " +
                       std::to_string(capacity) + "; the crowd holds 1");
            capacity = 1;
        }
        for (GeometryRec& r : geometry) r = Snapshot(*r.g);
        if (const NavPolygons* polygons = World::Current().FindObjectOfType<NavPolygons>())
            mesh = MeshFromPolygons(s, *polygons);
        else
            mesh = NavMeshBuilder::Build(s, Boxes());
        return mesh && MakeCrowd(s);
    }

    std::vector<NavBox> Boxes() const {
        std::vector<NavBox> boxes;
        for (const GeometryRec& r : geometry) {
            const NavGeometry& g = *r.g;
            if (!(g.size.x > 0.f && g.size.y >= 0.f && g.size.z > 0.f)) {
                Log::Error("NavGeometry on '" + g.gameObject().name + "': size must be positive; it is left out");
                continue;
            }
            const Mat4 local = glm::translate(Mat4(1.f), g.center) * glm::scale(Mat4(1.f), 0.5f * g.size);
            boxes.push_back({g.transform().localToWorld() * local, g.area == NavGeometry::Obstacle});
        }
        return boxes;
    }

    bool MakeCrowd(const NavMeshSettings& s) {
        query.reset(dtAllocNavMeshQuery());
        const dtNavMesh& m = *mesh;
        climb = m.getMaxTiles() == 1 && m.getTile(0)->header ? m.getTile(0)->header->walkableClimb : -1.f;
        crowdRadius = std::max(s.agentRadius, 0.5f) * 2.f;
        if (!query || dtStatusFailed(query->init(mesh.get(), 2048)) || !(crowd = NewCrowd(kFirstCrowdSize))) {
            Log::Error("Navigation: the crowd could not be set up");
            crowd.reset();
            query.reset();
            mesh.reset();
            return false;
        }
        return true;
    }

    std::unique_ptr<dtCrowd, CrowdDeleter> NewCrowd(int size) const {
        std::unique_ptr<dtCrowd, CrowdDeleter> c(dtAllocCrowd());
        if (!c || !c->init(std::min(size, capacity), crowdRadius, mesh.get())) return nullptr;
        // Adaptive sampling, one set per PathFollower::AvoidanceQuality: divisions x rings + 1
        // velocities, refined `depth` times. Medium (22) unlocks head-on pairs; Low (11) does too
        // with one pass, for crowds of monsters; High (45) for agents threading through a crowd.
        struct Sampling {
            unsigned char divs, rings, depth;
        };
        constexpr std::array<Sampling, kAvoidanceQualities> kSampling = {{{5, 2, 1}, {5, 2, 2}, {7, 2, 3}}};
        for (int i = 0; i < kAvoidanceQualities; ++i) {
            dtObstacleAvoidanceParams p = *c->getObstacleAvoidanceParams(0);
            p.velBias = 0.5f;
            p.adaptiveDivs = kSampling[static_cast<size_t>(i)].divs;
            p.adaptiveRings = kSampling[static_cast<size_t>(i)].rings;
            p.adaptiveDepth = kSampling[static_cast<size_t>(i)].depth;
            c->setObstacleAvoidanceParams(i, &p);
        }
        return c;
    }

    // Moves every agent into a crowd twice the size, in slot order (the order the crowd steps
    // them), each with its position, velocities, path and target. A path still being searched is
    // asked for again: the search belonged to the old crowd's queue.
    bool Grow() {
        auto bigger = NewCrowd(crowd->getAgentCount() * 2);
        if (!bigger) return false;
        std::vector<int> moved(static_cast<size_t>(crowd->getAgentCount()), -1);
        for (int i = 0; i < crowd->getAgentCount(); ++i) {
            const dtCrowdAgent& from = *crowd->getAgent(i);
            if (!from.active) continue;
            const int j = bigger->addAgent(from.npos, &from.params);
            if (j < 0) return false;
            moved[static_cast<size_t>(i)] = j;
            dtCrowdAgent& to = *bigger->getEditableAgent(j);
            to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
            to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
            to.state = from.state;
            to.partial = from.partial;
            to.topologyOptTime = from.topologyOptTime;
            to.desiredSpeed = from.desiredSpeed;
            for (int k = 0; k < 3; ++k) {
                to.npos[k] = from.npos[k];
                to.dvel[k] = from.dvel[k];
                to.nvel[k] = from.nvel[k];
                to.vel[k] = from.vel[k];
            }
            switch (from.targetState) {
                case DT_CROWDAGENT_TARGET_REQUESTING:
                case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
                case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
                    bigger->requestMoveTarget(j, from.targetRef, from.targetPos);
                    break;
                default:
                    to.targetState = from.targetState;
                    to.targetRef = from.targetRef;
                    std::copy(from.targetPos, from.targetPos + 3, to.targetPos);
                    to.targetReplan = from.targetReplan;
                    to.targetReplanTime = from.targetReplanTime;
                    break;
            }
        }
        for (int i : activeFollowers) {
            FollowerRec& r = followers[static_cast<size_t>(i)];
            if (r.agent >= 0) {
                r.agent = moved[static_cast<size_t>(r.agent)];
                r.ag = bigger->getEditableAgent(r.agent);
            }
        }
        crowd = std::move(bigger);
        return true;
    }

    // `hint`: a polygon the point is likely over (the end of a path it is following), tried
    // before any search. `over`: the point stands over `ref` (Detour's point-in-polygon test
    // holds for it, so `out` is the point itself but for its height).
    bool Snap(const Vec3& p, float range, dtPolyRef& ref, Vec3& out, bool& over, dtPolyRef hint = 0) const {
        over = false;
        // Over the hinted polygon within climb height, the point box below would give that
        // polygon and the same point (its height there): Detour's nearest-polygon search measures
        // a point over a polygon by the same height. Only a point on an edge between two
        // polygons stands over both; either is as near.
        float h = 0.f;
        if (hint && climb >= 0.f && dtStatusSucceed(query->getPolyHeight(hint, &p.x, &h)) &&
            std::abs(p.y - h) <= climb) {
            ref = hint;
            out = {p.x, h, p.z};
            over = true;
            return true;
        }
        // A near search first: the wide one may pick a point on a neighbouring polygon.
        const float near = std::min(range, 1.f);
        const float small[3] = {near, 2.f, near};
        const float large[3] = {range, std::max(range, 2.f), range};
        float nearest[3];
        ref = 0;
        // Most points asked for stand on the mesh (agents, their targets). Detour takes the first
        // polygon found that a point stands over within climb height, and every polygon it stands
        // over lies in a box just round it, in the same order as in the near box: so that box
        // alone gives the near search's answer, at the cost of a polygon or two instead of all
        // those within a unit.
        const float point = std::min(near, kPointBox);
        const float around[3] = {point, 2.f, point};
        if (climb >= 0.f && dtStatusSucceed(query->findNearestPoly(&p.x, around, &filter, &ref, nearest, &over)) && ref &&
            over && std::abs(p.y - nearest[1]) <= climb) {
            out = V(nearest);
            return true;
        }
        over = false;
        ref = 0;
        for (const float* ext : {small, large}) {
            if (dtStatusSucceed(query->findNearestPoly(&p.x, ext, &filter, &ref, nearest)) && ref) {
                out = V(nearest);
                return true;
            }
        }
        return false;
    }

    // Snap, answered from `memo` when it was asked for the same point (bit for bit), range and
    // hint on this mesh.
    bool SnapAgain(SnapMemo& memo, const Vec3& p, float range, dtPolyRef& ref, Vec3& out, dtPolyRef hint = 0) const {
        if (!memo.valid || memo.hint != hint || memo.range != range || std::memcmp(&memo.p, &p, sizeof p) != 0) {
            memo.valid = true;
            memo.p = p;
            memo.range = range;
            memo.hint = hint;
            memo.found = Snap(p, range, memo.ref, memo.out, memo.over, hint);
        }
        ref = memo.ref;
        out = memo.out;
        return memo.found;
    }

    static Knobs KnobsOf(const PathFollower& f) {
        return {{f.radius, f.height, f.acceleration, f.maxSpeed}, f.avoidance, f.avoidanceQuality};
    }

    static dtCrowdAgentParams ParamsOf(const PathFollower& f) {
        dtCrowdAgentParams p{};
        p.radius = std::max(f.radius, kMinAgentSize);
        p.height = std::max(f.height, kMinAgentSize);
        p.maxAcceleration = std::max(f.acceleration, 0.f);
        p.maxSpeed = std::max(f.maxSpeed, 0.f);
        p.collisionQueryRange = p.radius * 8.f;
        p.pathOptimizationRange = p.radius * 30.f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (f.avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.separationWeight = f.avoidance ? 2.f : 0.f;
        p.obstacleAvoidanceType =
            static_cast<unsigned char>(std::clamp(static_cast<int>(f.avoidanceQuality), 0, kAvoidanceQualities - 1));
        return p;
    }

    static bool Same(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags && a.separationWeight == b.separationWeight &&
               a.obstacleAvoidanceType == b.obstacleAvoidanceType;
    }

    void Report(FollowerRec& r, const std::string& text) {
        if (!r.problemLogged) Log::Error("PathFollower on '" + r.f->gameObject().name + "': " + text);
        r.problemLogged = true;
    }

    bool Join(FollowerRec& r) {
        PathFollower& f = *r.f;
        dtPolyRef ref;
        Vec3 at;
        if (!SnapAgain(snapMemo, f.transform().position(), placementRange, ref, at)) {
            Report(r, "no nav mesh within " + std::to_string(placementRange) + " units; it stands still");
            return false;
        }
        // Checked here, not by a failing addAgent: that scans every slot, each step, per waiting agent.
        if (inCrowd >= capacity) {
            if (!crowdFullLogged)
                Log::Error("Navigation: the crowd is full (NavMeshSettings.maxAgents = " + std::to_string(capacity) +
                           "); PathFollower on '" + f.gameObject().name + "' and any others beyond it stand still");
            crowdFullLogged = true;
            return false;
        }
        if (inCrowd >= crowd->getAgentCount() && !Grow()) {
            Report(r, "the crowd could not grow to take it; it stands still");
            return false;
        }
        r.applied = ParamsOf(f);
        r.knobs = KnobsOf(f);
        r.agent = crowd->addAgent(&at.x, &r.applied);
        if (r.agent < 0) {
            Report(r, "the crowd could not take it; it stands still");
            return false;
        }
        r.ag = crowd->getEditableAgent(r.agent);
        ++inCrowd;
        r.problemLogged = false;
        r.requested = false;
        r.gliding = false;
        f.onMesh_ = true;
        return true;
    }

    void Stop(FollowerRec& r) {
        crowd->resetMoveTarget(r.agent);
        for (float* v : {r.ag->vel, r.ag->dvel, r.ag->nvel}) v[0] = v[1] = v[2] = 0.f;
        r.requested = false;
        r.gliding = false;  // its object goes to where it stops at once
    }

    void Request(FollowerRec& r) {
        const Vec3 goal = r.f->destination_;
        dtPolyRef ref;
        Vec3 at;
        if (!SnapAgain(snapMemo, goal, placementRange, ref, at)) {
            Report(r, "its destination is not within " + std::to_string(placementRange) + " units of the nav mesh");
            return;
        }
        crowd->requestMoveTarget(r.agent, ref, &at.x);
        ++pathRequests;
        r.requested = true;
        r.goal = goal;
        r.target = at;
    }

    // Moves the end of the current path to the follower's destination, a short way from the
    // planned one. False while the crowd is still planning (the caller tries again next step).
    bool Follow(FollowerRec& r) {
        dtCrowdAgent& ag = *r.ag;
        if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
        dtPolyRef ref;
        Vec3 at;
        if (!SnapAgain(snapMemo, r.f->destination_, placementRange, ref, at, ag.corridor.getLastPoly())) {
            Request(r);  // reports it
            return true;
        }
        ag.corridor.moveTargetPosition(&at.x, query.get(), &filter);
        const Vec3 end = V(ag.corridor.getTarget());
        // Blocked on the way (round a corner, past a wall): plan afresh.
        if (Flat(end, at) > 0.01f) {
            Request(r);
            return true;
        }
        // The crowd re-plans toward its own copy of the target: keep it in step.
        ag.targetRef = ag.corridor.getLastPoly();
        std::copy(&end.x, &end.x + 3, ag.targetPos);
        r.target = end;
        return true;
    }

    // Walks the agent along the mesh to where its object stands, keeping its path (the corridor
    // takes in the polygons walked over); false when the object is farther than the agent's
    // radius from where that walk ends (a teleport, or a push past a wall).
    bool TakePosition(FollowerRec& r) {
        dtCrowdAgent& ag = *r.ag;
        const Vec3 p = r.f->transform().position();
        if (p.x == ag.npos[0] && p.z == ag.npos[2]) return true;
        ag.corridor.movePosition(&p.x, query.get(), &filter);
        const Vec3 at = V(ag.corridor.getPos());
        r.gliding = false;
        if (Flat(at, p) > ag.params.radius) return false;
        std::copy(&at.x, &at.x + 3, ag.npos);
        return true;
    }

    // A follower whose object logic moved (a knockback, a pull) is walked there along the mesh
    // and starts again from rest, as a re-placed agent would; its path and target are kept, so
    // a push costs no re-join and no new plan. False when the walk falls short (see
    // TakePosition) of where re-placing would put it: the caller re-places it.
    bool Displace(FollowerRec& r) {
        if (!TakePosition(r)) {
            // Pushed off the mesh (into a wall, past an edge): re-placed, it would stand at the
            // mesh's nearest point; if the walk ended there, it stands there already.
            dtCrowdAgent& ag = *r.ag;
            const Vec3 at = V(ag.corridor.getPos());
            dtPolyRef ref;
            Vec3 nearest;
            if (!SnapAgain(snapMemo, r.f->transform().position(), placementRange, ref, nearest) || Flat(at, nearest) > kSamePlace)
                return false;
            std::copy(&at.x, &at.x + 3, ag.npos);
        }
        r.displaced = true;  // PrepareStep stops it
        return true;
    }

    // Whether logic moved the object since the last write-back. A pose change that left its
    // position as it was (a turn) is taken as the new pose.
    bool Moved(FollowerRec& r) const {
        const uint32_t pose = PoseVersion(r.f->gameObject());
        if (pose == r.pose) return false;
        if (r.f->transform().position() != r.placed) return true;
        r.pose = pose;
        return false;
    }

    // Detour steps only walking agents but lists every agent as a neighbour: one with nowhere to
    // go is marked otherwise, so it costs no boundary, neighbour or velocity queries and no push
    // moves it, while the walking ones still avoid it and collide with it. So is one that cannot
    // walk (speed 0: frozen), which stops where it is, keeping its path for when it may go on,
    // and one logic has just moved (a knockback, a pull): logic moves such an object on from
    // where it put it, so a step walked from there would be lost, and it starts again from rest
    // anyway. A walker looks for a shortcut to the corner after next (a ray cast along the mesh)
    // every kVisibilityPeriod-th step, the agents taking turns. A walker that had no agent within
    // its query range at the last step skips velocity sampling: with no one to avoid, sampling
    // only blurs the desired velocity (the path already keeps off the walls).
    // True when the crowd step has work for the agent: it walks, or its path is being planned
    // (the crowd plans paths of agents standing this step too).
    bool PrepareStep(FollowerRec& r) {
        dtCrowdAgent& ag = *r.ag;
        const bool walking = r.requested && r.applied.maxSpeed > 0.f && !std::exchange(r.displaced, false);
        if (!walking && ag.state == DT_CROWDAGENT_STATE_WALKING)
            for (float* v : {ag.vel, ag.dvel, ag.nvel}) v[0] = v[1] = v[2] = 0.f;
        ag.state = walking ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
        const bool planning = ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                              ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                              ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        if (r.applied.updateFlags & DT_CROWD_OPTIMIZE_VIS) {
            if ((stepCount + static_cast<unsigned>(r.agent)) % kVisibilityPeriod == 0) ag.params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
            else ag.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
        }
        if (r.applied.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) {
            if (ag.nneis > 0) ag.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            else ag.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        }
        return walking || planning;
    }

    // `steer`: the crowd may step after this (see kSteeringPeriod); short of it, a destination
    // drifting a little waits for the step that steers toward it.
    void Sync(FollowerRec& r, bool steer) {
        PathFollower& f = *r.f;
        if (r.agent >= 0) {
            // Moved by logic (a knockback, a spawn): walked there along the mesh, or re-placed
            // where it now stands when that falls short. Only turned (an attacker facing its
            // target), it keeps its place. A follower that moves itself is followed along the
            // mesh, unless it left its agent far behind (a teleport).
            if (f.updatePosition ? Moved(r) && !Displace(r) : !TakePosition(r)) Leave(r);
        }
        if (r.agent < 0 && !Join(r)) return;
        if (const Knobs k = KnobsOf(f); !k.Same(r.knobs)) {
            r.knobs = k;
            const dtCrowdAgentParams p = ParamsOf(f);
            if (!Same(p, r.applied)) {
                r.applied = p;
                crowd->updateAgentParameters(r.agent, &p);
            }
        }
        if (!f.canMove || !f.hasDestination_) {
            // A destination set meanwhile waits until the follower may move again.
            if (r.requested) Stop(r);
            return;
        }
        const bool changed = std::exchange(f.destinationDirty_, false);
        const bool forced = std::exchange(f.repath_, false);
        if (changed) {
            const Vec3 here = V(r.ag->npos);
            f.reached_ = Flat(here, f.destination_) <= f.endReachedDistance;
            // Already there: nothing to plan and nothing left to walk (the distance left is
            // measured to the last snapped target).
            if (f.reached_ && !r.requested) r.target = here;
        }
        if (forced || (!r.requested && !f.reached_)) {
            Request(r);  // forced, a new destination, may-move switched back on, or rejoined
        } else if (changed && r.requested) {
            if (Flat(r.goal, f.destination_) >= kRepathDistance) Request(r);
            else if (!steer || !Follow(r)) f.destinationDirty_ = true;
        }
    }

    float Remaining(const FollowerRec& r, const dtCrowdAgent& ag) const {
        const Vec3 here = V(ag.npos);
        if (!r.requested || ag.targetState != DT_CROWDAGENT_TARGET_VALID) return Flat(here, r.target);
        float d = 0.f;
        Vec3 prev = here;
        for (int i = 0; i < ag.ncorners; ++i) {
            const Vec3 c = V(&ag.cornerVerts[i * 3]);
            d += Flat(prev, c);
            prev = c;
        }
        if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
            d += Flat(prev, V(ag.corridor.getTarget()));
        return d;
    }

    void WriteBack(FollowerRec& r) {
        PathFollower& f = *r.f;
        dtCrowdAgent& ag = *r.ag;
        Transform& t = f.transform();
        // A walker's object takes its share of the crowd's last step (see kSteeringPeriod).
        const Vec3 to = V(ag.npos);
        const bool midway = r.gliding && lead > 0;
        const float share = static_cast<float>(kSteeringPeriod - lead) / kSteeringPeriod;
        Vec3 pos = midway ? r.from + (to - r.from) * share : to;
        f.velocity_ = V(ag.vel);
        if (f.hasDestination_) {
            // Measured from where the object stands. A destination set while the follower is
            // held is not planned for yet: measured straight, not to the target it reached
            // before (which would report it arrived where it is not going).
            f.remaining_ = !r.requested && f.destinationDirty_ ? Flat(to, f.destination_) : Remaining(r, ag);
            if (midway) f.remaining_ += Flat(pos, to);
            f.reached_ = f.remaining_ <= f.endReachedDistance;
            // Crowd agents only slow down near a goal: stop them at the arrival radius. One that
            // arrives midway through its glide stops where its object stands.
            if (f.reached_ && r.requested) {
                Stop(r);
                if (midway) {
                    ag.corridor.movePosition(&pos.x, query.get(), &filter);
                    pos = V(ag.corridor.getPos());
                    std::copy(&pos.x, &pos.x + 3, ag.npos);
                }
            }
        }
        // Turned to the same travel direction as at the last step and not moved since, the
        // object faces it already (a glide's second step keeps the crowd's velocity).
        const bool turned = r.facing && PoseVersion(f.gameObject()) == r.turnedPose;
        // Its own rotation does not move the object: read once unless it is put elsewhere.
        r.placed = t.position();
        if (f.updatePosition && pos != r.placed) {
            t.SetPosition(pos);
            r.placed = t.position();
        }
        const Vec3 flat(f.velocity_.x, 0.f, f.velocity_.z);
        r.facing = f.updateRotation && glm::length(flat) > 0.1f;
        if (r.facing && !(turned && flat == r.faced)) {
            if (!r.looked || std::memcmp(&flat, &r.lookFlat, sizeof flat) != 0) {
                r.look = LookRotation(flat);
                r.lookFlat = flat;
                r.looked = true;
            }
            t.SetRotation(r.look);
        }
        r.faced = flat;
        r.pose = r.turnedPose = PoseVersion(f.gameObject());
    }
};

NavigationWorld::NavigationWorld() : System(150), impl_(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() = default;

void NavigationWorld::FixedStep(float step) {
    Impl& m = *impl_;
    if (m.activeFollowers.empty()) return;
    if (m.dirty || m.GeometryChanged()) m.Build();
    if (!m.crowd) return;
    // While the objects still glide to where the crowd's last step put its walkers, the crowd
    // does not step (see kSteeringPeriod).
    const bool steer = m.lead == 0;
    bool work = false;
    for (int i : m.activeFollowers) {
        Impl::FollowerRec& r = m.followers[static_cast<size_t>(i)];
        m.Sync(r, steer);
        if (r.agent < 0) continue;
        work |= m.PrepareStep(r);
        if (steer) {
            const dtCrowdAgent& ag = *r.ag;
            r.gliding = r.f->updatePosition && ag.state == DT_CROWDAGENT_STATE_WALKING;
            r.from = V(ag.npos);
        }
    }
    // With every agent standing and no path being planned, the crowd step would change nothing:
    // skipped (its fixed cost is most of a step in a battle of a few heroes).
    m.stepped = steer && work;
    if (m.stepped) {
        m.crowd->update(step * static_cast<float>(kSteeringPeriod), nullptr);
        ++m.stepCount;
        m.lead = kSteeringPeriod - 1;
    } else if (m.lead > 0) {
        --m.lead;
    }
    for (int i : m.activeFollowers) {
        Impl::FollowerRec& r = m.followers[static_cast<size_t>(i)];
        if (r.agent >= 0) m.WriteBack(r);
    }
}

bool NavigationWorld::Rebuild() { return impl_->Build(); }
void NavigationWorld::MarkDirty() { impl_->dirty = true; }
bool NavigationWorld::HasNavMesh() const { return impl_->mesh != nullptr; }

uint64_t NavigationWorld::MeshVersion() {
    Impl& m = *impl_;
    if (m.dirty || m.GeometryChanged()) m.Build();
    return m.builds;
}

bool NavigationWorld::SamplePosition(const Vec3& p, float range, Vec3& out) {
    Impl& m = *impl_;
    if (m.dirty || m.GeometryChanged()) m.Build();
    dtPolyRef ref;
    return m.query && m.SnapAgain(m.snapMemo, p, range, ref, out);
}

NavigationWorld::PathStatus NavigationWorld::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                                      uint64_t* meshVersion) {
    Impl& m = *impl_;
    corners.clear();
    if (m.dirty || m.GeometryChanged()) m.Build();
    if (meshVersion) *meshVersion = m.builds;
    if (!m.query) return PathStatus::NoNavMesh;
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!m.SnapAgain(m.startMemo, from, m.placementRange, startRef, start, m.lastStart)) return PathStatus::StartOffMesh;
    if (!m.SnapAgain(m.endMemo, to, m.placementRange, endRef, end, m.lastEnd)) return PathStatus::EndOffMesh;
    m.lastStart = startRef;
    m.lastEnd = endRef;
    // Both ends over one polygon (a quarter of a hero's questions in a battle): Detour's search
    // gives that polygon alone, and its straight path clamps each end to the polygon, which
    // leaves a point over it as it is, then drops the end if it is the start. The same corners,
    // without either call.
    if (startRef == endRef && m.startMemo.over && m.endMemo.over) {
        corners.push_back(start);
        if (!SameCorner(start, end)) corners.push_back(end);
        return PathStatus::Complete;
    }
    int npolys = 0;
    const dtStatus found = m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, m.pathPolys.data(),
                                             &npolys, kMaxPathCorners);
    if (dtStatusFailed(found) || npolys == 0) return PathStatus::EndOffMesh;
    bool partial = m.pathPolys[static_cast<size_t>(npolys - 1)] != endRef;
    if (partial) m.query->closestPointOnPoly(m.pathPolys[static_cast<size_t>(npolys - 1)], &to.x, &end.x, nullptr);
    int ncorners = 0;
    const dtStatus straight = m.query->findStraightPath(&start.x, &end.x, m.pathPolys.data(), npolys,
                                                        m.pathCorners.data(), nullptr, nullptr, &ncorners,
                                                        kMaxPathCorners);
    if (dtStatusFailed(straight)) return PathStatus::EndOffMesh;
    partial |= dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    for (int i = 0; i < ncorners; ++i) corners.push_back(V(&m.pathCorners[static_cast<size_t>(i) * 3]));
    return partial ? PathStatus::Partial : PathStatus::Complete;
}

long long NavigationWorld::DetourAllocations() { return g_detourAllocations.load(std::memory_order_relaxed); }

int NavigationWorld::AgentCount() const { return impl_->inCrowd; }
int NavigationWorld::Capacity() const { return impl_->capacity; }
long long NavigationWorld::PathRequestCount() const { return impl_->pathRequests; }
int NavigationWorld::VelocitySampleCount() const {
    return impl_->crowd && impl_->stepped ? impl_->crowd->getVelocitySampleCount() : 0;
}

void NavigationWorld::Register(NavGeometry& g) {
    impl_->geometry.push_back(Impl::Snapshot(g));
    impl_->dirty = true;
}

void NavigationWorld::Unregister(NavGeometry& g) {
    std::erase_if(impl_->geometry, [&](const Impl::GeometryRec& r) { return r.g == &g; });
    impl_->dirty = true;
}

void NavigationWorld::Register(PathFollower& f) {
    Impl& m = *impl_;
    if (!f.slot_.linked()) {
        if (m.freeFollowers.empty()) {
            f.slot_.index = static_cast<int>(m.followers.size());
            m.followers.emplace_back();
        } else {
            f.slot_.index = m.freeFollowers.back();
            m.freeFollowers.pop_back();
        }
        m.followers[static_cast<size_t>(f.slot_.index)].f = &f;
    }
    Impl::FollowerRec& r = m.followers[static_cast<size_t>(f.slot_.index)];
    if (r.active >= 0) return;
    r.active = static_cast<int>(m.activeFollowers.size());
    m.activeFollowers.push_back(f.slot_.index);
    r.agent = -1;
    r.ag = nullptr;
    r.requested = false;
}

void NavigationWorld::Unregister(PathFollower& f) {
    Impl& m = *impl_;
    if (!f.slot_.linked()) return;
    Impl::FollowerRec& r = m.followers[static_cast<size_t>(f.slot_.index)];
    if (r.active < 0) return;
    m.Leave(r);
    const int last = m.activeFollowers.back();
    m.activeFollowers[static_cast<size_t>(r.active)] = last;
    m.followers[static_cast<size_t>(last)].active = r.active;
    m.activeFollowers.pop_back();
    r.active = -1;
}

void NavigationWorld::Release(PathFollower& f) {
    if (!f.slot_.linked()) return;
    Unregister(f);
    impl_->followers[static_cast<size_t>(f.slot_.index)] = Impl::FollowerRec{};
    impl_->freeFollowers.push_back(f.slot_.index);
    f.slot_.index = -1;
}

}  // namespace qm
