#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/core/BlockChunks.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/LayeredBroadphase.h"
#include "engine/physics/internal/ShapeOverlap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/PoseVersion.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"

namespace qm {
namespace {

constexpr float kMinSize = 0.001f;
// Manifold points closer than this count as touching (Bullet keeps points up to 0.02 apart).
constexpr float kTouchSlop = 0.005f;
constexpr float kDegToRad = 0.017453292519943295f;

constexpr int kMaxSlides = 16;

// An object's layer as the service uses it: one outside 0..31 is logged at registration and
// taken as 0.
int LayerOf(const GameObject& o) { return LayerMatrix::ValidLayer(o.layer) ? o.layer : 0; }

// Every heap allocation Bullet makes goes through here, so benchmarks can hold steps to none.
// Small blocks (the broadphase's tree nodes and proxies) are kept when freed and handed out
// again: Bullet frees a tree node and takes a new one each time an object moves between the
// broadphase's trees of moving and fixed objects, as a parked collider does when it comes back.
// Only mallocs count (a chunk of small blocks counts once). Each block carries its size class in
// a header.
std::atomic<long long> g_bulletAllocations{0};
constexpr size_t kBlockHeader = 16;  // keeps malloc's 16-byte alignment
constexpr size_t kClassBytes = 32;
constexpr size_t kSmallClasses = 8;  // blocks up to 256 bytes are kept
std::atomic_flag g_freeBlocksLock = ATOMIC_FLAG_INIT;
struct FreeBlocksLock {
    FreeBlocksLock() {
        while (g_freeBlocksLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~FreeBlocksLock() { g_freeBlocksLock.clear(std::memory_order_release); }
};
void* CountedMalloc(size_t bytes) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(bytes);
}
// Small blocks by size class, header included; a class that runs dry takes one malloc of as many
// blocks as it has so far (16 the first time), so a broadphase reaching a new high of tree nodes
// allocates a handful of times, not once per node.
constexpr std::array<BlockChunks, kSmallClasses + 1> SmallClasses() {
    std::array<BlockChunks, kSmallClasses + 1> classes{};
    for (size_t c = 1; c <= kSmallClasses; ++c) classes[c] = BlockChunks(kBlockHeader + c * kClassBytes, 16, &CountedMalloc);
    return classes;
}
constinit std::array<BlockChunks, kSmallClasses + 1> g_smallBlocks = SmallClasses();
void* CountedAlloc(size_t size) {
    const size_t sizeClass = size == 0 ? 1 : (size + kClassBytes - 1) / kClassBytes;
    unsigned char* base;
    if (sizeClass <= kSmallClasses) {
        FreeBlocksLock lock;
        base = static_cast<unsigned char*>(g_smallBlocks[sizeClass].Take());
    } else {
        base = static_cast<unsigned char*>(CountedMalloc(kBlockHeader + size));
    }
    if (!base) return nullptr;
    *reinterpret_cast<size_t*>(base) = sizeClass <= kSmallClasses ? sizeClass : 0;
    return base + kBlockHeader;
}
void CountedFree(void* p) {
    if (!p) return;
    unsigned char* base = static_cast<unsigned char*>(p) - kBlockHeader;
    const size_t sizeClass = *reinterpret_cast<const size_t*>(base);
    if (sizeClass == 0) {
        std::free(base);
        return;
    }
    FreeBlocksLock lock;
    g_smallBlocks[sizeClass].Give(base);
}
[[maybe_unused]] const bool g_countingBullet = (btAlignedAllocSetCustom(CountedAlloc, CountedFree), true);

// Trigger pairs are tested after the step on the new poses; pairs with nothing dynamic need no
// narrow phase at all.
class Dispatcher : public btCollisionDispatcher {
public:
    // The list of live manifolds starts as big as their pool, so new contacts never grow it.
    Dispatcher(btCollisionConfiguration* config, int manifolds) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(manifolds);
    }
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// A body as the service hands it to Bullet, with what its last kinematic save saw (below).
struct Rigid : btRigidBody {
    using btRigidBody::btRigidBody;
    int savedRevision = -1;  // update revision at the last kinematic save
    btScalar savedStep = 0;
    bool savedStill = false;  // that save found the body where the one before left it
};

// Bullet's own pass sends every object's box to the broadphase each step, the level's walls and
// ground too, which keeps them in the broadphase's tree of moving objects. Here an object is
// sent once it has moved since it was placed (Bullet counts pose and shape sets in the object's
// update revision; user index 2 keeps the revision last sent), and dynamic bodies always (Bullet
// moves them without a trace). An object that has moved once is a mover: user index 3 keeps the
// pass in which it was last sent. Movers are sent once a pass, as Bullet would, so they stay in
// the moving tree (each move between the broadphase's two trees costs an insertion and heap
// allocations); one already sent this pass (a slide) and not moved since is not sent again, and
// one that has not moved only tells the broadphase so. What never moves settles among the fixed
// objects.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, LayeredBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), layered_(*broadphase) {
        watched_.reserve(kWatchCapacity);
        visits_.reserve(kWatchCapacity);
    }
    // Objects that settled (fixed, not movers, as last sent: the level, parked pool objects) are
    // most of the world and a pass has nothing to do with them, so a pass looks only at the
    // watched ones: every body, and every other object from its insertion or its last move
    // until a pass finds it settled. They are visited in the order of Bullet's object list, as a
    // walk of the whole list would (the broadphase files and pairs them in that order); when
    // most objects are watched, the whole list is walked instead. The watch begins with the last
    // pass's keeps, in order and once each: only what was watched since is sorted and merged in.
    void updateAabbs() override {
        visits_.clear();
        if (watched_.size() * 4 >= static_cast<size_t>(m_collisionObjects.size()) * 3) {
            for (int i = 0; i < m_collisionObjects.size(); ++i) Visit(*m_collisionObjects[i]);
        } else {
            const auto before = [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            };
            const auto kept = watched_.begin() + static_cast<std::ptrdiff_t>(inOrder_);
            std::sort(kept, watched_.end(), before);
            auto a = watched_.begin(), b = kept;
            const btCollisionObject* last = nullptr;
            while (a != kept || b != watched_.end()) {
                btCollisionObject* o = b == watched_.end() || (a != kept && !before(*b, *a)) ? *a++ : *b++;
                if (o != last) Visit(*o);
                last = o;
            }
        }
        watched_.swap(visits_);
        inOrder_ = watched_.size();
    }
    // Logic moved a loose object: a pass has to look at it.
    void Touched(btCollisionObject& o) { Watch(o); }
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        watched_.push_back(o);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        std::erase(watched_, o);
        btDiscreteDynamicsWorld::removeCollisionObject(o);  // the last object takes o's place in the list
        inOrder_ = 0;
    }
    // The trees pair up what was sent, and a new pass begins.
    void computeOverlappingPairs() override {
        btDiscreteDynamicsWorld::computeOverlappingPairs();
        pass_ = pass_ == std::numeric_limits<int>::max() ? 0 : pass_ + 1;
    }
    // Bullet's step moves dynamic bodies and feeds their contacts (trigger pairs are tested after
    // the step on the new poses); kinematic bodies only have their velocity taken from their move.
    // With no dynamic body in the world that is all the step has to do: its gravity, collision
    // pass, islands, solver and force clearing (no force is ever left on a body between steps)
    // are skipped, and the pass after the step is the only one, so every mover is sent once a
    // step instead of twice.
    void Step(btScalar timeStep) {
        if (dynamicBodies_ > 0)
            stepSimulation(timeStep, 1, timeStep);
        else
            saveKinematicState(timeStep);
    }
    // Bullet derives each kinematic body's velocity from its move since the last step, walking
    // every collision object for it (walls, triggers and parked pool objects too). Here only the
    // bodies are walked, and one that nothing has touched since a save that already found it
    // unmoved is skipped: Bullet would only work out the same velocities from the same pose
    // again. Every pose, velocity and interpolation set counts in the update revision.
    // Measured: keeping Bullet's angular velocity for a body whose two bases are those of its
    // last save pays nothing, as walkers turn nearly every step (one save in seven had them).
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            auto& body = static_cast<Rigid&>(*m_nonStaticRigidBodies[i]);
            if (!body.isKinematicObject() || body.getActivationState() == ISLAND_SLEEPING) continue;
            const bool unmoved = body.getUpdateRevisionInternal() == body.savedRevision && timeStep == body.savedStep;
            if (unmoved && body.savedStill) continue;
            body.saveKinematicState(timeStep);
            body.savedRevision = body.getUpdateRevisionInternal();
            body.savedStep = timeStep;
            body.savedStill = unmoved;
        }
    }
    int DynamicBodies() const { return dynamicBodies_; }  // in the world, not kinematic
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        if (!body->isStaticOrKinematicObject()) ++dynamicBodies_;
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);  // and watched
    }
    void removeRigidBody(btRigidBody* body) override {
        if (!body->isStaticOrKinematicObject()) --dynamicBodies_;
        std::erase(watched_, body);
        btDiscreteDynamicsWorld::removeRigidBody(body);
        inOrder_ = 0;
    }
    // An object moved between steps (a slide, a return from parking): its box goes now, so
    // later moves and queries meet it there.
    void Moved(btCollisionObject& o) {
        Watch(o);
        SendMoved(o);
    }
    // An object taken to its parking place: its box goes now, and from then on it is left alone
    // (it settles among the fixed objects) until it comes back.
    void Parked(btCollisionObject& o) {
        Send(o);
        o.setUserIndex3(kNotMover);
    }

private:
    static constexpr int kNeverSent = -1;  // Bullet's initial user indices
    static constexpr int kNotMover = -1;
    // Bodies and movers are watched already (every pass keeps them): only a settled object joins
    // the watch, so a shot moved every step is not sorted in again each time.
    void Watch(btCollisionObject& o) {
        if (o.getUserIndex3() == kNotMover && !btRigidBody::upcast(&o)) watched_.push_back(&o);
    }
    void SendMoved(btCollisionObject& o) {
        o.setUserIndex3(pass_);
        Send(o);
    }
    // Watched objects before the list grows: a battle's bodies, shots and their repeats.
    static constexpr size_t kWatchCapacity = 16384;
    std::vector<btCollisionObject*> watched_, visits_;  // visits_: the pass's watched objects to keep
    size_t inOrder_ = 0;  // watched_ begins with this many in list order, once each

    // What a pass does with one object; objects it leaves settled drop out of the watch.
    [[gnu::always_inline]] void Visit(btCollisionObject& o) {
        if (o.getUpdateRevisionInternal() != o.getUserIndex2()) {
            if (o.getUserIndex2() == kNeverSent)
                Send(o);  // placed: not a mover until it moves
            else
                SendMoved(o);
        } else if (o.getUserIndex3() != kNotMover) {
            if (o.getUserIndex3() != pass_) StillMoving(o);
        } else if (!o.isStaticOrKinematicObject() && o.isActive()) {
            SendMoved(o);
        }
        if (btRigidBody::upcast(&o) || o.getUserIndex3() != kNotMover || o.getUpdateRevisionInternal() != o.getUserIndex2())
            visits_.push_back(&o);
    }
    LayeredBroadphase& layered_;  // Bullet's broadphase pointer, as its own type
    int pass_ = 0;
    int dynamicBodies_ = 0;
    // Static and kinematic objects go to the broadphase with their box grown by this much, and
    // while the true box stays inside the grown one the broadphase keeps it: a mover walking a
    // few centimetres a step then re-files itself in the tree and searches it for new pairs every
    // step or two instead of every step. Pairs and queries see a little more, then test the
    // shapes. Measured: 0.15 loses more to a dense crowd's extra candidate pairs than it saves.
    static constexpr btScalar kFatMargin = 0.06f;
    [[gnu::always_inline]] void Send(btCollisionObject& o) {
        o.setUserIndex2(o.getUpdateRevisionInternal());
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        if (!proxy || !o.isStaticOrKinematicObject()) {
            updateSingleAabb(&o);  // Bullet's own, with the swept box of a fast dynamic body
            return;
        }
        btVector3 low, high;
        ShapeBox(o, low, high);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        low -= threshold;
        high += threshold;
        if (!(proxy->m_aabbMin.x() <= low.x() && proxy->m_aabbMin.y() <= low.y() && proxy->m_aabbMin.z() <= low.z() &&
              high.x() <= proxy->m_aabbMax.x() && high.y() <= proxy->m_aabbMax.y() && high.z() <= proxy->m_aabbMax.z())) {
            const btVector3 fat(kFatMargin, kFatMargin, kFatMargin);
            low -= fat;
            high += fat;
            layered_.setAabb(proxy, low, high, getDispatcher());
        } else {
            layered_.Keep(proxy);  // unchanged: the broadphase only notes that it still moves
        }
    }
    // The object's box as its shape's getAabb gives it; a sphere's (most shots) is worked out here
    // with the same sums (a sphere's margin is its radius), without the virtual call.
    static void ShapeBox(const btCollisionObject& o, btVector3& low, btVector3& high) {
        const btCollisionShape& shape = *o.getCollisionShape();
        if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
            shape.getAabb(o.getWorldTransform(), low, high);
            return;
        }
        const btScalar margin = static_cast<const btSphereShape&>(shape).btSphereShape::getMargin();
        const btVector3 extent(margin, margin, margin);
        low = o.getWorldTransform().getOrigin() - extent;
        high = o.getWorldTransform().getOrigin() + extent;
    }
    // A mover whose pose and shape are as last sent: its filed box still holds it.
    void StillMoving(btCollisionObject& o) {
        o.setUserIndex3(pass_);
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        if (!proxy || !o.isStaticOrKinematicObject()) {
            updateSingleAabb(&o);
            return;
        }
        layered_.Keep(proxy);
    }
};

// Pairs form only where some step reads them: a trigger's (overlap events) or a solid pair with a
// dynamic side (contacts). Solids that are all static or kinematic (a crowd of movers, movers on
// the ground) never reach the narrow phase, and slides and queries search the broadphase trees
// themselves, so their pairs would only churn the cache.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !a->hasContactResponse() || !b->hasContactResponse() || !a->isStaticOrKinematicObject() ||
               !b->isStaticOrKinematicObject();
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() < 0) return false;
        if (!hitTriggers && !o->hasContactResponse()) return false;
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }
    uint32_t layerMask;
    bool hitTriggers;
};

// Contact manifolds and collision algorithms come from Bullet's pools, and from the heap past
// them. Only solid pairs with a dynamic side and trigger pairs without a shape test of our own
// take them: battles (every shot family, a thousand monsters) take none. Bullet writes into
// every slot of a pool when it is made, so a pool sized for a thousand such pairs each costs
// about 0.5 ms per world, where 16384 cost 6 to 9 ms and 16 MB at every battle's start.
constexpr int kManifoldPool = 1024;
constexpr int kAlgorithmPool = 1024;
// Broadphase pairs the pair cache holds before it grows: a battle's crowd and shots stay below.
constexpr int kPairCapacity = 16384;

// Grows the cache's pair array and hash table to kPairCapacity by adding and removing that many
// pairs of stand-in proxies, so pairs forming mid-battle never reallocate them (Bullet keeps
// their capacity, and offers no other way to size the hash table).
void PrimePairCache(btHashedOverlappingPairCache& cache, btDispatcher& dispatcher) {
    int k = 2;
    while ((k + 1) * k / 2 <= kPairCapacity) ++k;
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        proxies[static_cast<size_t>(i)] = btBroadphaseProxy(btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr, -1, -1);
        proxies[static_cast<size_t>(i)].m_uniqueId = i + 1;
    }
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j) cache.addOverlappingPair(&proxies[static_cast<size_t>(i)], &proxies[static_cast<size_t>(j)]);
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
            cache.removeOverlappingPair(&proxies[static_cast<size_t>(i)], &proxies[static_cast<size_t>(j)], &dispatcher);
}

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    // What a shape's last pose was made of, and what it gave. Most posed colliders only move
    // (shots, walkers, a turning hero now and then): their rotation, scale and centre are as last
    // time, and so are the rotated centre and the basis Bullet builds from the rotation (a division
    // and some forty products, most of a pose's cost). Compared bit for bit, so a kept part is
    // exactly what the maths would give again.
    struct PoseParts {
        Quat rotation{0.f, 0.f, 0.f, 0.f};
        Vec3 scale{0.f}, center{0.f};
        Vec3 offset{0.f};  // rotation * (center * scale)
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        bool made = false;
    };
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    struct ColliderRec {
        Collider* c = nullptr;
        std::unique_ptr<btCollisionObject> object;  // used while the collider is loose
        std::unique_ptr<btCollisionShape> shape;
        ShapeSpec spec;   // as the collider asked, before validation
        // The bits of the fields Spec read and of the world scale it was given when it was last
        // found to give `spec`: while both stay, it would give it again.
        std::array<uint32_t, 3> specFields{};
        Vec3 specScale{0.f};
        bool specKnown = false;
        float reach = 0.f;  // smallest half extent of the validated shape
        Vec3 scale{1.f};
        uint32_t chain = ~0u;
        uint64_t filter = 0;  // broadphase group (high half) and mask as inserted
        // The object's layer and the matrix (its epoch) when `filter` was last found current.
        int filterLayer = 0;
        uint32_t filterMatrix = 0;  // 0: never
        Vec3 center{0.f};
        btTransform stepFrom = btTransform::getIdentity();  // a trigger's pose as the step began
        PoseParts pose;
        bool trigger = false;
        int body = -1;    // body record whose shape this is
        int active = -1;  // position in activeColliders
        bool loose = false;
        bool parked = false;  // `object` stays in Bullet while the collider is out of play
        bool badPoseLogged = false;
    };
    // The body fields Bullet holds, as last handed to it.
    struct BodySettings {
        float mass = 1.f;
        bool kinematic = false, gravity = false;
        float drag = 0.f, angularDrag = 0.f;
        bool freezeX = false, freezeY = false, freezeZ = false;
        bool operator==(const BodySettings&) const = default;
        static BodySettings Of(const PhysicsBody& b) {
            return {b.mass, b.isKinematic, b.useGravity, b.drag, b.angularDrag,
                    b.freezeRotationX, b.freezeRotationY, b.freezeRotationZ};
        }
    };
    struct BodyRec {
        PhysicsBody* b = nullptr;
        std::unique_ptr<Rigid> rigid;
        int shape = -1;   // collider record; -1: a point body that Bullet never sees
        int active = -1;
        uint32_t chain = ~0u;
        Vec3 stepVelocity{0.f};
        BodySettings applied;
        bool inWorld = false;
        // The colliders on the body's object and below, in the order Follow meets them, as they
        // stood at the object's tree stamp `followersStamp` (any change of components, children,
        // activity or enabling below the object takes a new stamp).
        static constexpr int kFollowersKept = 4;
        static constexpr int kFollowersUnknown = -1, kFollowersWalked = -2;  // walked: more than kept
        std::array<int, kFollowersKept> followers{};
        int followerCount = kFollowersUnknown;
        uint64_t followersStamp = 0;
    };

    Impl()
        : config(PoolSizes()), dispatcher(&config, kManifoldPool), broadphase(&pairs),
          world(&dispatcher, &broadphase, &solver, &config), tracker(serials),
          queries(world, broadphase, colliderPtrs) {
        PrimePairCache(pairs, dispatcher);
        pairs.setOverlapFilterCallback(&pairFilter);  // after priming: the stand-ins have no objects
        manifolds.reserve(8);  // a pair's manifolds, read per trigger pair
        movedBodies.reserve(4096);
        sweepers.reserve(4096);
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // Push bodies set into walls out within a step or two instead of settling inside.
        world.getSolverInfo().m_erp2 = 0.8f;
    }
    ~Impl() {
        for (auto& b : bodies)
            if (b.inWorld) world.removeRigidBody(b.rigid.get());
        for (auto& c : colliders)
            if (c.loose || c.parked) world.removeCollisionObject(c.object.get());
    }

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    PairFilter pairFilter;  // before the cache, which points at it
    btHashedOverlappingPairCache pairs;
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;

    std::vector<ColliderRec> colliders;
    std::vector<Collider*> colliderPtrs;  // by record, for the tracker
    std::vector<uint32_t> serials;        // odd while registered
    std::vector<int> freeColliders, activeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies, activeBodies;
    ContactTracker tracker;
    ShapeQueries queries;
    LayerMatrix matrix;
    uint32_t matrixEpoch = 1;  // counts the matrix's changes (never 0)
    void MatrixChanged() { matrixEpoch = matrixEpoch == std::numeric_limits<uint32_t>::max() ? 1 : matrixEpoch + 1; }
    btManifoldArray manifolds;
    std::vector<SweepHit> sweepHits;
    std::vector<int> movedBodies;          // records of the bodies the step moved
    std::vector<int> sweepers;             // triggers the step moved farther than their reach

    bool Registered(int c) const { return c >= 0 && (serials[static_cast<size_t>(c)] & 1u); }

    static void AddActive(std::vector<int>& list, int& pos, int index) {
        pos = static_cast<int>(list.size());
        list.push_back(index);
    }
    template <class Rec>
    static void RemoveActive(std::vector<int>& list, std::vector<Rec>& recs, int& pos) {
        const int last = list.back();
        list[static_cast<size_t>(pos)] = last;
        recs[static_cast<size_t>(last)].active = pos;
        list.pop_back();
        pos = -1;
    }

    // --- shapes and poses

    ShapeSpec Validated(const Collider& c, ShapeSpec s) const {
        const int used = s.kind == ShapeSpec::Box ? 3 : s.kind == ShapeSpec::Cylinder ? 2 : 1;
        bool bad = false;
        for (int i = 0; i < used; ++i) {
            if (!(s.size[i] > 0.f) || !std::isfinite(s.size[i])) {
                s.size[i] = kMinSize;
                bad = true;
            }
        }
        if (!std::isfinite(s.size.y) || s.size.y < 0.f) s.size.y = 0.f;
        if (bad)
            Log::Error(std::string(TypeNameOf(c)) + " on '" + c.gameObject().name +
                       "': sizes must be positive; using " + std::to_string(kMinSize));
        return s;
    }

    // A shape of the spec's class, sized by Resize.
    static std::unique_ptr<btCollisionShape> MakeShape(const ShapeSpec& s) {
        std::unique_ptr<btCollisionShape> shape;
        switch (s.kind) {
            case ShapeSpec::Sphere: shape = std::make_unique<btSphereShape>(1.f); break;
            case ShapeSpec::Box: shape = std::make_unique<btBoxShape>(btVector3(1.f, 1.f, 1.f)); break;
            case ShapeSpec::Capsule:
                if (s.axis == 0)
                    shape = std::make_unique<btCapsuleShapeX>(1.f, 1.f);
                else if (s.axis == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(1.f, 1.f);
                else
                    shape = std::make_unique<btCapsuleShape>(1.f, 1.f);
                break;
            case ShapeSpec::Cylinder: shape = std::make_unique<btCylinderShape>(btVector3(1.f, 1.f, 1.f)); break;
        }
        if (shape) Resize(*shape, s);
        return shape;
    }

    // Gives a shape of the spec's class (kind and axis) the spec's size, field for field as a
    // shape built at that size: a squash tween resizes a monster every frame, and a shape kept
    // keeps its object in Bullet (no re-insertion, no new proxy, pairs kept).
    static void Resize(btCollisionShape& shape, const ShapeSpec& s) {
        switch (s.kind) {
            case ShapeSpec::Sphere: static_cast<btSphereShape&>(shape) = btSphereShape(s.size.x); return;
            case ShapeSpec::Box: {
                btBoxShape box(Bt(s.size));
                box.setMargin(std::min({kBoxMargin, s.size.x, s.size.y, s.size.z}));
                static_cast<btBoxShape&>(shape) = box;
                return;
            }
            case ShapeSpec::Capsule:
                if (s.axis == 0)
                    static_cast<btCapsuleShapeX&>(shape) = btCapsuleShapeX(s.size.x, 2.f * s.size.y);
                else if (s.axis == 2)
                    static_cast<btCapsuleShapeZ&>(shape) = btCapsuleShapeZ(s.size.x, 2.f * s.size.y);
                else
                    static_cast<btCapsuleShape&>(shape) = btCapsuleShape(s.size.x, 2.f * s.size.y);
                return;
            case ShapeSpec::Cylinder: {
                btCylinderShape cylinder(btVector3(s.size.x, s.size.y, s.size.x));
                cylinder.setMargin(std::min({kBoxMargin, s.size.x, s.size.y}));
                static_cast<btCylinderShape&>(shape) = cylinder;
                return;
            }
        }
    }

    // The world pose of a collider's shape; false (logged once) when the object's pose is not finite.
    [[gnu::always_inline]] bool ShapePose(ColliderRec& r, btTransform& out) {
        Vec3 pos;
        Quat rot;
        const Transform& t = r.c->transform();
        if (r.c->gameObject().parent()) {
            t.GetWorldPose(pos, rot, r.scale);
        } else {  // a scene root (every shot): its world pose is its own, read in place
            pos = t.localPosition();
            rot = t.localRotation();
            r.scale = t.localScale();
        }
        r.center = r.c->center;
        PoseParts& kept = r.pose;
        const bool same = kept.made && SameBits(rot, kept.rotation) && SameBits(r.scale, kept.scale) &&
                          SameBits(r.center, kept.center);
        const Vec3 offset = same ? kept.offset : rot * (r.center * r.scale);
        const Vec3 origin = pos + offset;
        if (!Finite(origin) || !std::isfinite(rot.w)) {
            if (!r.badPoseLogged)
                Log::Error("Collider on '" + r.c->gameObject().name + "' has a non-finite position; it stays put");
            r.badPoseLogged = true;
            return false;
        }
        r.badPoseLogged = false;
        if (!same) {
            kept.rotation = rot;
            kept.scale = r.scale;
            kept.center = r.center;
            kept.offset = offset;
            kept.basis.setRotation(Bt(rot));
            kept.made = true;
        }
        out.setOrigin(Bt(origin));
        out.setBasis(kept.basis);
        return true;
    }

    // Word k of the fields the collider's Spec reads (those it names, 1 to 3 words).
    static uint32_t SpecWord(const Collider& c, unsigned k) {
        uint32_t word;
        std::memcpy(&word, reinterpret_cast<const char*>(&c) + c.specFieldsAt_ + 4 * k, sizeof word);
        return word;
    }
    // Notes that Spec(r.scale), with the fields as they are now, gives r.spec (a spec with a NaN
    // in it never equals itself, so it is asked again each time, as before).
    static void KnowSpec(ColliderRec& r) {
        r.specKnown = r.c->specFieldsBytes_ != 0 && r.spec == r.spec;
        for (unsigned k = 0; k < r.c->specFieldsBytes_ / 4u; ++k) r.specFields[k] = SpecWord(*r.c, k);
        r.specScale = r.scale;
    }
    // Whether Spec(r.scale) would give what it gave when last known to give r.spec.
    static bool SpecKept(const ColliderRec& r) {
        if (!r.specKnown || !SameBits(r.scale, r.specScale)) return false;
        const Collider& c = *r.c;
        const unsigned words = c.specFieldsBytes_ / 4u;  // 1 to 3 while known
        return SpecWord(c, 0) == r.specFields[0] && (words < 2 || SpecWord(c, 1) == r.specFields[1]) &&
               (words < 3 || SpecWord(c, 2) == r.specFields[2]);
    }
    // Spec(r.scale) == r.spec, asking Spec only when its fields or the scale have changed since
    // it last gave r.spec.
    static bool SpecCurrent(ColliderRec& r) {
        if (SpecKept(r)) return true;
        if (!(r.c->Spec(r.scale) == r.spec)) return false;
        KnowSpec(r);
        return true;
    }

    enum class Reshape { kSame, kResized, kRebuilt };
    // Follows the collider's size and world scale: the shape is resized in place while its kind
    // and axis stay, and rebuilt (its object to be re-inserted) when they change.
    Reshape RefreshShape(ColliderRec& r) {
        if (r.shape && SpecKept(r)) return Reshape::kSame;
        const ShapeSpec spec = r.c->Spec(r.scale);
        if (r.shape && spec == r.spec) {
            KnowSpec(r);
            return Reshape::kSame;
        }
        const bool keep = r.shape && spec.kind == r.spec.kind && spec.axis == r.spec.axis;
        if (r.parked && !keep) RemoveLoose(r);  // the parked object holds the shape about to go
        r.spec = spec;
        KnowSpec(r);
        const ShapeSpec valid = Validated(*r.c, spec);
        if (keep)
            Resize(*r.shape, valid);
        else
            r.shape = MakeShape(valid);
        r.reach = valid.kind == ShapeSpec::Box        ? std::min({valid.size.x, valid.size.y, valid.size.z})
                  : valid.kind == ShapeSpec::Cylinder ? std::min(valid.size.x, valid.size.y)
                                                      : valid.size.x;
        return keep ? Reshape::kResized : Reshape::kRebuilt;
    }

    // A shape resized in place: its object's box goes to the broadphase at the next pass (a
    // shape set counts in the update revision), a body takes its new inertia and sweep sizes.
    // A parked object sends its box when it comes back.
    void Resized(ColliderRec& r) {
        if (r.loose) {
            r.object->setCollisionShape(r.shape.get());
            world.Touched(*r.object);
        } else if (r.body >= 0 && bodies[static_cast<size_t>(r.body)].inWorld) {
            BodyRec& b = bodies[static_cast<size_t>(r.body)];
            b.rigid->setCollisionShape(r.shape.get());
            SweepSizes(b);
            ApplySettings(b);
        }
    }

    // Group: the object's layer bit; mask: the layers its layer meets.
    uint64_t FilterOf(const GameObject& o) const {
        const int layer = LayerOf(o);
        return (static_cast<uint64_t>(LayerMatrix::Bit(layer)) << 32) | matrix.Row(layer);
    }
    // FilterOf(o) == r.filter, worked out again only when the object's layer or the matrix has
    // changed since it was last found so.
    bool FilterCurrent(ColliderRec& r, const GameObject& o) const {
        if (o.layer == r.filterLayer && r.filterMatrix == matrixEpoch) return true;
        if (FilterOf(o) != r.filter) return false;
        r.filterLayer = o.layer;
        r.filterMatrix = matrixEpoch;
        return true;
    }
    static int Group(uint64_t filter) { return static_cast<int>(static_cast<uint32_t>(filter >> 32)); }
    static int Mask(uint64_t filter) { return static_cast<int>(static_cast<uint32_t>(filter)); }

    void AddLoose(ColliderRec& r, int index) {
        // The broadphase files an object by its layer and kind: one back on another layer, as
        // a trigger instead of a solid or the other way round, or with another shape goes in anew.
        if (r.parked && (r.object->getCollisionShape() != r.shape.get() ||
                         Group(FilterOf(r.c->gameObject())) != Group(r.filter) ||
                         r.object->hasContactResponse() == r.c->isTrigger))
            RemoveLoose(r);
        if (!r.object) r.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *r.object;
        o.setCollisionShape(r.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        r.trigger = r.c->isTrigger;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setUserIndex(index);
        btTransform pose;
        if (ShapePose(r, pose)) o.setWorldTransform(pose);
        r.filter = FilterOf(r.c->gameObject());
        if (r.parked) {
            // Back from the parking place: the move files it where it stands and pairs it there.
            btBroadphaseProxy& proxy = *o.getBroadphaseHandle();
            proxy.m_collisionFilterGroup = Group(r.filter);
            proxy.m_collisionFilterMask = Mask(r.filter);
            r.parked = false;
            world.Moved(o);
        } else {
            world.addCollisionObject(&o, Group(r.filter), Mask(r.filter));
        }
        r.loose = true;
    }

    void RemoveLoose(ColliderRec& r) {
        if (!r.loose && !r.parked) return;
        world.removeCollisionObject(r.object.get());
        r.loose = false;
        r.parked = false;
    }

    // Takes a loose collider out of play without taking it out of Bullet, so a pooled object
    // that is returned and rented again costs no broadphase proxy: its pairs end (no events),
    // its group and mask become 0 and its user index -1, which every pair, query and sweep of
    // the service refuses, and it waits far below the level in a place of its own, where no
    // box the broadphase moves comes near it. It is no mover while parked: no pass sends it.
    // Its pairs are left to the broadphase's cleanup, which drops pairs whose boxes parted a
    // share a pass (the parking place parts them all): finding them now would walk the whole
    // pair cache, for every shot a crowd ends. Until then every step refuses them (user index
    // -1), and back in play a pair that is left is only a candidate, tested like any other.
    void Park(ColliderRec& r, int index) {
        if (!r.loose) return;
        btCollisionObject& o = *r.object;
        btBroadphaseProxy& proxy = *o.getBroadphaseHandle();
        proxy.m_collisionFilterGroup = 0;
        proxy.m_collisionFilterMask = 0;
        o.setUserIndex(-1);
        constexpr float kLotSpacing = 16.f, kLotDepth = -10000.f;
        constexpr int kLotRow = 256;
        btTransform lot = btTransform::getIdentity();
        lot.setOrigin(btVector3(kLotSpacing * static_cast<float>(index % kLotRow), kLotDepth,
                                kLotSpacing * static_cast<float>(index / kLotRow)));
        o.setWorldTransform(lot);
        world.Parked(o);
        r.loose = false;
        r.parked = true;
    }

    // --- bodies

    ColliderRec* ShapeOf(BodyRec& b) { return b.shape >= 0 ? &colliders[static_cast<size_t>(b.shape)] : nullptr; }

    // Reads Bullet's velocity back, unless logic set one that Bullet has not had yet.
    void PullVelocity(BodyRec& b) {
        if (!b.inWorld || b.b->velocityDirty_) return;
        b.b->velocity_ = Qm(b.rigid->getLinearVelocity());
        b.b->angularVelocity_ = Qm(b.rigid->getAngularVelocity()) / kDegToRad;
    }

    void RemoveRigid(BodyRec& b) {
        if (!b.inWorld) return;
        PullVelocity(b);
        world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
    }

    void AddRigid(BodyRec& b) {
        ColliderRec& s = *ShapeOf(b);
        PhysicsBody& pb = *b.b;
        if (!b.rigid) b.rigid = std::make_unique<Rigid>(0.f, nullptr, s.shape.get());
        btRigidBody& r = *b.rigid;
        r.setCollisionShape(s.shape.get());
        r.setFlags(BT_DISABLE_WORLD_GRAVITY);
        r.setActivationState(DISABLE_DEACTIVATION);
        r.setUserIndex(b.shape);
        SweepSizes(b);
        btTransform pose;
        if (!ShapePose(s, pose)) pose = r.getWorldTransform();
        r.setWorldTransform(pose);
        r.setInterpolationWorldTransform(pose);
        b.applied = BodySettings::Of(pb);
        ApplySettings(b);  // before insertion: Bullet files bodies by their kind
        s.filter = FilterOf(pb.gameObject());
        world.addRigidBody(&r, Group(s.filter), Mask(s.filter));
        b.inWorld = true;
        b.chain = PoseVersion(pb.gameObject());
        pb.velocityDirty_ = true;
    }

    // Fast small bodies sweep instead of tunnelling through thin walls.
    void SweepSizes(BodyRec& b) {
        const float reach = std::max(ShapeOf(b)->reach, kMinSize);
        b.rigid->setCcdMotionThreshold(reach * 0.5f);
        b.rigid->setCcdSweptSphereRadius(reach * 0.9f);
    }

    // Hands b.applied to Bullet. A switch between kinematic and dynamic re-inserts the body instead.
    void ApplySettings(BodyRec& b) {
        const BodySettings& a = b.applied;
        btRigidBody& r = *b.rigid;
        const ColliderRec& s = *ShapeOf(b);
        float mass = a.mass;
        if (!a.kinematic && !(mass > 0.f && std::isfinite(mass))) {
            Log::Error("PhysicsBody on '" + b.b->gameObject().name + "': mass must be positive; using 1");
            mass = 1.f;
        }
        btVector3 inertia(0.f, 0.f, 0.f);
        if (!a.kinematic) s.shape->calculateLocalInertia(mass, inertia);
        r.setMassProps(a.kinematic ? 0.f : mass, inertia);
        r.updateInertiaTensor();
        // After the mass: a zero mass marks the body static.
        r.setCollisionFlags(a.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
        r.setDamping(std::clamp(a.drag, 0.f, 1.f), std::clamp(a.angularDrag, 0.f, 1.f));
        r.setAngularFactor(btVector3(a.freezeX ? 0.f : 1.f, a.freezeY ? 0.f : 1.f, a.freezeZ ? 0.f : 1.f));
        r.setGravity(a.gravity ? world.getGravity() : btVector3(0.f, 0.f, 0.f));
    }

    // Decides for every collider of `o` whether it is its body's shape or loose, and places it.
    void Place(GameObject& o) {
        int body = -1;
        if (PhysicsBody* pb = o.GetComponent<PhysicsBody>(); pb && pb->slot_.linked() &&
                                                            bodies[static_cast<size_t>(pb->slot_.index)].active >= 0)
            body = pb->slot_.index;
        int want = -1;
        for (const auto& comp : o.components()) {
            auto* c = ComponentCast::To<Collider>(comp.get());
            if (body >= 0 && c && Registered(c->slot_.index) && !c->isTrigger) {
                want = c->slot_.index;
                break;
            }
        }
        if (body >= 0) {
            BodyRec& b = bodies[static_cast<size_t>(body)];
            if (b.shape != want || (want >= 0 && !b.inWorld)) {
                RemoveRigid(b);
                if (b.shape >= 0) colliders[static_cast<size_t>(b.shape)].body = -1;
                b.shape = want;
            }
        }
        for (const auto& comp : o.components()) {
            auto* c = ComponentCast::To<Collider>(comp.get());
            if (!c || !Registered(c->slot_.index)) continue;
            ColliderRec& r = colliders[static_cast<size_t>(c->slot_.index)];
            if (c->slot_.index == want) {
                RemoveLoose(r);
                r.body = body;
                r.trigger = false;
            } else if (!r.loose) {
                r.body = -1;
                AddLoose(r, c->slot_.index);
            }
        }
        if (body >= 0) {
            BodyRec& b = bodies[static_cast<size_t>(body)];
            if (b.shape >= 0 && !b.inWorld) AddRigid(b);
        }
    }

    // --- stepping

    void SyncBodies() {
        for (int i : activeBodies) SyncBody(bodies[static_cast<size_t>(i)]);
    }

    // Settings, teleports and velocities set by logic since the last step go to Bullet.
    // A point body (not in Bullet) has nothing to hand over: its pose chain is only read while
    // it is in Bullet, and it is taken afresh when it goes in (AddRigid).
    void SyncBody(BodyRec& b) {
        if (b.inWorld) SyncRigid(b);
        b.b->velocityDirty_ = false;
        b.stepVelocity = b.b->velocity_;
    }
    void SyncRigid(BodyRec& b) {
        PhysicsBody& pb = *b.b;
        const BodySettings want = BodySettings::Of(pb);
        if (want.kinematic != b.applied.kinematic) {
            RemoveRigid(b);
            AddRigid(b);
        } else if (!(want == b.applied)) {
            b.applied = want;
            ApplySettings(b);
        }
        const uint32_t chain = PoseVersion(pb.gameObject());
        if (chain != b.chain || ShapeOf(b)->c->center != ShapeOf(b)->center) {
            btTransform pose;
            if (ShapePose(*ShapeOf(b), pose)) {
                b.rigid->setWorldTransform(pose);
                // Kinematic bodies keep their old interpolation pose so Bullet derives their velocity.
                if (!b.applied.kinematic) b.rigid->setInterpolationWorldTransform(pose);
            }
        }
        b.chain = chain;
        if (pb.velocityDirty_) {
            b.rigid->setLinearVelocity(Bt(pb.velocity_));
            // Bullet's angular factor only scales impulses: a frozen axis drops the given turn too.
            b.rigid->setAngularVelocity(Bt(pb.angularVelocity_ * kDegToRad) * b.rigid->getAngularFactor());
        }
    }

    // The pass before the Bullet step, where a trigger's swept motion begins (moves made by logic
    // before it are teleports, never swept).
    void SyncColliders() {
        for (int i : activeColliders) {
            ColliderRec& r = colliders[static_cast<size_t>(i)];
            const GameObject& o = r.c->gameObject();
            if (PoseVersion(o) == r.chain && r.c->center == r.center && Unchanged(r, o)) continue;
            SyncCollider(i);
        }
    }

    // After the step no logic has run: only the bodies the step moved (dynamic ones, points) have
    // new poses, and only the colliders on their objects and below can have moved with them. The
    // rest are as the first pass left them.
    // A shot carries one collider and moves every step: the walk over its object's components
    // and children that finds it is kept, until the tree below the object changes (colliders
    // join and leave the service only with such a change).
    void FollowMovedBodies() {
        for (int i : movedBodies) {
            BodyRec& b = bodies[static_cast<size_t>(i)];
            const GameObject& o = b.b->gameObject();
            if (b.followerCount == BodyRec::kFollowersUnknown || o.treeStamp() != b.followersStamp) {
                b.followersStamp = o.treeStamp();
                b.followerCount = 0;
                FindFollowers(o, b);
            }
            if (b.followerCount == BodyRec::kFollowersWalked) {
                Follow(o);
                continue;
            }
            for (int k = 0; k < b.followerCount; ++k) FollowCollider(b.followers[static_cast<size_t>(k)]);
        }
        movedBodies.clear();
    }
    template <class F>
    void ForEachFollower(const GameObject& o, F f) const {
        for (const auto& comp : o.components())
            if (auto* c = ComponentCast::To<Collider>(comp.get()); c && Registered(c->slot_.index)) f(c->slot_.index);
        for (const auto& child : o.children()) ForEachFollower(*child, f);
    }
    void FindFollowers(const GameObject& o, BodyRec& b) const {
        ForEachFollower(o, [&b](int c) {
            if (b.followerCount >= 0 && b.followerCount < BodyRec::kFollowersKept)
                b.followers[static_cast<size_t>(b.followerCount++)] = c;
            else
                b.followerCount = BodyRec::kFollowersWalked;
        });
    }
    void Follow(const GameObject& o) {
        ForEachFollower(o, [this](int c) { FollowCollider(c); });
    }

    // Most colliders are as the last step left them (the level, what stands still): the fields
    // the step reads are compared first (in the pass's own loop, so one that is unchanged costs
    // no call), and only a collider that differs goes through the whole sync (which would change
    // nothing for one that does not).
    bool Unchanged(ColliderRec& r, const GameObject& o) const {
        return r.c->isTrigger == r.trigger && r.shape && SpecCurrent(r) && FilterCurrent(r, o);
    }

    void SyncCollider(int i) {
        ColliderRec& r = colliders[static_cast<size_t>(i)];
        const GameObject& o = r.c->gameObject();
        const uint32_t chain = PoseVersion(o);
        const bool moved = chain != r.chain || r.c->center != r.center;
        if (!moved && Unchanged(r, o)) return;
        if (r.c->isTrigger != r.trigger && (r.loose || r.body >= 0)) {
            // Trigger and solid colliders sit differently (a body's shape must be solid).
            RemoveLoose(r);
            if (r.body >= 0) {
                BodyRec& b = bodies[static_cast<size_t>(r.body)];
                RemoveRigid(b);
                b.shape = -1;
                r.body = -1;
            }
            r.trigger = r.c->isTrigger;
            Place(r.c->gameObject());
        }
        // A body's shape is posed by its body (SyncBody, which also takes any new scale or centre
        // before this); only loose colliders need their pose here.
        btTransform pose;
        const bool posed = moved && r.body < 0 && ShapePose(r, pose);
        r.chain = chain;
        const Reshape reshaped = RefreshShape(r);
        if (reshaped == Reshape::kRebuilt || !FilterCurrent(r, o)) {
            // Bullet reads the shape's class and the filter at insertion: re-insert.
            if (r.loose) {
                RemoveLoose(r);
                AddLoose(r, i);
            } else if (r.body >= 0) {
                BodyRec& b = bodies[static_cast<size_t>(r.body)];
                RemoveRigid(b);
                AddRigid(b);
            }
        } else {
            if (reshaped == Reshape::kResized) Resized(r);
            if (posed && r.loose) {
                r.object->setWorldTransform(pose);
                world.Touched(*r.object);
            }
        }
    }

    // The pass after the step (following moved bodies) comes with no logic run since the first
    // pass: only poses can differ, the fields are as that pass left them. A body's shape is posed
    // by its body. A trigger the step moved farther than its own reach is also swept, from where
    // the first pass left it (what the step did not move stayed put).
    [[gnu::always_inline]] void FollowCollider(int i) {
        ColliderRec& r = colliders[static_cast<size_t>(i)];
        const uint32_t chain = PoseVersion(r.c->gameObject());
        if (chain == r.chain && r.c->center == r.center) return;
        r.chain = chain;
        btTransform pose;
        if (r.body >= 0 || !ShapePose(r, pose) || !r.loose) return;
        btCollisionObject& o = *r.object;
        if (r.trigger && (pose.getOrigin() - o.getWorldTransform().getOrigin()).length() > r.reach) {
            r.stepFrom = o.getWorldTransform();
            sweepers.push_back(i);
        }
        o.setWorldTransform(pose);
        world.Touched(o);
    }

    // What is left of a velocity after dt under a drag (fraction lost per second): the last
    // answer is kept, as a crowd of shots shares one drag and one step.
    struct Damping {
        float drag = 0.f, dt = 0.f, factor = 1.f;  // pow(1 - 0, 0) = 1
        float Factor(float d, float t) {
            if (d != drag || t != dt) {
                drag = d;
                dt = t;
                factor = std::pow(1.f - std::clamp(d, 0.f, 1.f), t);
            }
            return factor;
        }
    };
    Damping linearDamping, angularDamping;

    // Bodies without a solid collider: integrated here, Bullet never sees them.
    void IntegratePoints(float dt) {
        const btVector3 g = world.getGravity();
        for (int i : activeBodies) {
            BodyRec& b = bodies[static_cast<size_t>(i)];
            PhysicsBody& pb = *b.b;
            if (b.shape >= 0 || pb.isKinematic) continue;
            if (pb.useGravity) pb.velocity_ += Qm(g) * dt;
            // Most points fly undamped and without turning: a factor of exactly 1 leaves every
            // bit as it is, as does any factor a zero spin, and a zero spin needs no root taken.
            if (const float f = linearDamping.Factor(pb.drag, dt); f != 1.f) pb.velocity_ *= f;
            float speed = 0.f;
            if (pb.angularVelocity_ != Vec3(0.f)) {
                if (const float f = angularDamping.Factor(pb.angularDrag, dt); f != 1.f) pb.angularVelocity_ *= f;
                if (pb.angularVelocity_ != Vec3(0.f)) speed = glm::length(pb.angularVelocity_);
            }
            Transform& t = pb.transform();
            const bool moving = pb.velocity_ != Vec3(0.f);
            if (moving || speed > 0.f) movedBodies.push_back(i);
            if (moving) {
                if (pb.gameObject().parent())
                    t.SetPosition(t.position() + pb.velocity_ * dt);
                else  // a scene root (every shot): its position is its local one
                    t.SetLocalPosition(t.localPosition() + pb.velocity_ * dt);
            }
            if (speed > 0.f)
                t.SetRotation(glm::angleAxis(speed * kDegToRad * dt, pb.angularVelocity_ / speed) * t.rotation());
        }
    }

    void WriteBack() {
        if (world.DynamicBodies() == 0) return;  // most battles: only kinematic bodies and points
        for (int i : activeBodies) {
            BodyRec& b = bodies[static_cast<size_t>(i)];
            PhysicsBody& pb = *b.b;
            if (!b.inWorld || b.applied.kinematic) continue;
            const ColliderRec& s = *ShapeOf(b);
            const btTransform& t = b.rigid->getWorldTransform();
            const Quat rot = Qm(t.getRotation());
            Transform& tr = pb.transform();
            tr.SetRotation(rot);
            tr.SetPosition(Qm(t.getOrigin()) - rot * (s.c->center * s.scale));
            movedBodies.push_back(i);
            b.chain = PoseVersion(pb.gameObject());
            PullVelocity(b);
        }
    }

    bool Overlapping(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b) {
        bool known = false;
        if (const bool overlap = RoundOverlap(*a, *b, known); known) return overlap;
        if (const bool overlap = RoundBoxOverlap(*a, *b, known); known) return overlap;
        if (const bool overlap = BoxOverlap(*a, *b, known); known) return overlap;
        if (const bool overlap = CoreOverlap(*a, *b, known); known) return overlap;
        btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
        if (!pair.m_algorithm)
            pair.m_algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!pair.m_algorithm) return false;
        // Only this step's points count: a kept point reports an exit a step late.
        manifolds.resizeNoInitialize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) manifolds[m]->clearManifold();
        btManifoldResult result(&wa, &wb);
        pair.m_algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
        manifolds.resizeNoInitialize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m)
            for (int p = 0; p < manifolds[m]->getNumContacts(); ++p)
                if (manifolds[m]->getContactPoint(p).getDistance() < 0.f) return true;
        return false;
    }

    void CollectTriggers() {
        btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (a->hasContactResponse() && b->hasContactResponse()) continue;
            const int ia = a->getUserIndex(), ib = b->getUserIndex();
            if (ia < 0 || ib < 0) continue;
            if (&colliderPtrs[static_cast<size_t>(ia)]->gameObject() == &colliderPtrs[static_cast<size_t>(ib)]->gameObject())
                continue;
            if (Overlapping(pair, a, b)) tracker.AddOverlap(ia, ib);
        }
    }

    // A trigger that moved farther than its own reach in the step (FollowCollider's) also reports
    // what it passed.
    void SweepTriggers() {
        for (int i : sweepers) {
            ColliderRec& r = colliders[static_cast<size_t>(i)];
            sweepHits.clear();
            queries.SweepAll(*r.object, r.stepFrom, r.object->getWorldTransform(), sweepHits);
            for (const SweepHit& h : sweepHits) tracker.AddCrossing(i, h.collider, h.fraction);
        }
        sweepers.clear();
    }

    // Velocity going into the step, as contacts report it (after the solve it is already changed).
    Vec3 VelocityOf(int collider) const {
        const int body = colliders[static_cast<size_t>(collider)].body;
        return body >= 0 ? bodies[static_cast<size_t>(body)].stepVelocity : Vec3(0.f);
    }

    void CollectTouches() {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!a->hasContactResponse() || !b->hasContactResponse()) continue;
            const int ia = a->getUserIndex(), ib = b->getUserIndex();
            if (ia < 0 || ib < 0) continue;
            Collision fromA;
            fromA.collider = colliderPtrs[static_cast<size_t>(ib)];
            fromA.relativeVelocity = VelocityOf(ib) - VelocityOf(ia);
            for (int p = 0; p < m->getNumContacts() && fromA.contactCount < Collision::kMaxContacts; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > kTouchSlop) continue;
                ContactPoint& cp = fromA.contacts[static_cast<size_t>(fromA.contactCount++)];
                cp.point = 0.5f * (Qm(pt.getPositionWorldOnA()) + Qm(pt.getPositionWorldOnB()));
                cp.normal = Qm(pt.m_normalWorldOnB);  // from B toward A
                cp.separation = pt.getDistance();
                cp.thisCollider = colliderPtrs[static_cast<size_t>(ia)];
                cp.otherCollider = fromA.collider;
            }
            if (fromA.contactCount > 0) tracker.AddTouch(ia, ib, fromA);
        }
    }
};

PhysicsWorld::PhysicsWorld() : System(200), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float step) {
    Impl& m = *impl_;
    m.SyncBodies();
    m.SyncColliders();
    m.world.Step(step);
    m.IntegratePoints(step);
    m.WriteBack();
    m.FollowMovedBodies();
    m.world.updateAabbs();
    m.world.computeOverlappingPairs();
    m.tracker.BeginStep();
    m.CollectTriggers();
    m.SweepTriggers();
    m.CollectTouches();
    m.tracker.EndStep(m.colliderPtrs);
    m.tracker.Deliver();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, bool hitTriggers) const {
    const float len = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || len < 1e-6f) {
        Log::Error("Raycast needs a finite origin and a non-zero direction");
        return false;
    }
    if (maxDistance <= 0.f) return false;
    const float distance = std::min(maxDistance, kRayLimit);
    const Vec3 to = origin + direction / len * distance;
    RayCallback cb(Bt(origin), Bt(to), layerMask, hitTriggers);
    const LayeredBroadphase::Scope scope(impl_->broadphase, layerMask,
                                         hitTriggers ? LayeredBroadphase::kAllKinds : LayeredBroadphase::kSolids);
    impl_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit()) return false;
    hit.point = Qm(cb.m_hitPointWorld);
    hit.normal = Normalized(Qm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * distance;
    hit.collider = impl_->colliderPtrs[static_cast<size_t>(cb.m_collisionObject->getUserIndex())];
    return true;
}

Vec3 PhysicsWorld::gravity() const { return Qm(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& g) {
    Impl& m = *impl_;
    m.world.setGravity(Bt(g));
    for (int i : m.activeBodies) {
        Impl::BodyRec& b = m.bodies[static_cast<size_t>(i)];
        if (b.inWorld && b.applied.gravity) b.rigid->setGravity(Bt(g));
    }
}

const LayerMatrix& PhysicsWorld::layerMatrix() const { return impl_->matrix; }

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
    impl_->matrix = matrix;
    impl_->MatrixChanged();
}

void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
    if (!LayerMatrix::ValidLayer(a) || !LayerMatrix::ValidLayer(b)) {
        Log::Error("SetLayersMeet: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must be in 0..31; the matrix stays");
        return;
    }
    impl_->matrix.Set(a, b, meet);
    impl_->MatrixChanged();
}

SlideResult PhysicsWorld::MoveAndSlide(PhysicsBody& body, const Vec3& velocity, float dt, int maxSlides) {
    Impl& m = *impl_;
    SlideResult result;
    const std::string& name = body.gameObject().name;
    if (!Finite(velocity) || !std::isfinite(dt) || dt < 0.f) {
        Log::Error("MoveAndSlide on '" + name + "' needs a finite velocity and a time step of 0 or more");
        return result;
    }
    if (!body.slot_.linked() || m.bodies[static_cast<size_t>(body.slot_.index)].active < 0) {
        Log::Error("MoveAndSlide on '" + name + "': the body is not enabled");
        return result;
    }
    Impl::BodyRec& b = m.bodies[static_cast<size_t>(body.slot_.index)];
    m.SyncBody(b);  // a kind, pose or size set since the last step counts now
    if (!b.applied.kinematic) {
        Log::Error("MoveAndSlide on '" + name + "' needs a kinematic body");
        return result;
    }
    Transform& t = body.transform();
    const Vec3 motion = velocity * dt;
    if (!b.inWorld) {
        // A point body has no shape to stop it.
        if (motion != Vec3(0.f)) t.SetPosition(t.position() + motion);
        result.motion = motion;
        return result;
    }
    m.queries.Slide(*b.rigid, motion, std::clamp(maxSlides, 1, kMaxSlides), result);
    // Later movers of this step sweep against where this one now stands.
    m.world.Moved(*b.rigid);
    if (result.motion != Vec3(0.f)) t.SetPosition(t.position() + result.motion);
    b.chain = PoseVersion(body.gameObject());
    return result;
}

long long PhysicsWorld::BulletAllocations() { return g_bulletAllocations.load(std::memory_order_relaxed); }

int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->activeColliders.size()); }
int PhysicsWorld::TriggerOverlapCount() const { return impl_->tracker.OverlapCount(); }

void PhysicsWorld::Register(Collider& c) {
    Impl& m = *impl_;
    if (!c.slot_.linked()) {
        int i;
        if (m.freeColliders.empty()) {
            i = static_cast<int>(m.colliders.size());
            m.colliders.emplace_back();
            m.colliderPtrs.push_back(nullptr);
            m.serials.push_back(0);
            // Room for every collider there is to be in play (or released) at once, taken as the
            // collider first comes: a pooled copy back in play at a crowd's new peak grows nothing.
            m.activeColliders.reserve(m.colliders.capacity());
            m.freeColliders.reserve(m.colliders.capacity());
            m.sweepHits.reserve(m.colliders.capacity());  // a sweep meets each collider once at most
            m.sweepers.reserve(m.colliders.capacity());
        } else {
            i = m.freeColliders.back();
            m.freeColliders.pop_back();
        }
        c.slot_.index = i;
        m.colliders[static_cast<size_t>(i)].c = &c;
        m.colliderPtrs[static_cast<size_t>(i)] = &c;
    }
    const int i = c.slot_.index;
    if (m.Registered(i)) return;
    Impl::ColliderRec& r = m.colliders[static_cast<size_t>(i)];
    const int layer = c.gameObject().layer;
    if (layer < 0 || layer > 31)
        Log::Error("Collider on '" + c.gameObject().name + "': layer " + std::to_string(layer) +
                   " is outside 0..31; using layer 0");
    ++m.serials[static_cast<size_t>(i)];
    Impl::AddActive(m.activeColliders, r.active, i);
    btTransform pose;
    m.ShapePose(r, pose);  // refreshes the world scale
    r.chain = PoseVersion(c.gameObject());
    m.RefreshShape(r);
    m.Place(c.gameObject());
}

void PhysicsWorld::Unregister(Collider& c) {
    Impl& m = *impl_;
    const int i = c.slot_.index;
    if (!m.Registered(i)) return;
    Impl::ColliderRec& r = m.colliders[static_cast<size_t>(i)];
    ++m.serials[static_cast<size_t>(i)];
    m.tracker.Forget(i);
    Impl::RemoveActive(m.activeColliders, m.colliders, r.active);
    m.Park(r, i);
    r.body = -1;
    m.Place(c.gameObject());
}

void PhysicsWorld::Release(Collider& c) {
    Impl& m = *impl_;
    if (!c.slot_.linked()) return;
    Unregister(c);
    const int i = c.slot_.index;
    Impl::ColliderRec& r = m.colliders[static_cast<size_t>(i)];
    m.RemoveLoose(r);
    r = Impl::ColliderRec{};
    m.colliderPtrs[static_cast<size_t>(i)] = nullptr;
    m.freeColliders.push_back(i);
    c.slot_.index = -1;
}

void PhysicsWorld::Register(PhysicsBody& b) {
    Impl& m = *impl_;
    if (!b.slot_.linked()) {
        int i;
        if (m.freeBodies.empty()) {
            i = static_cast<int>(m.bodies.size());
            m.bodies.emplace_back();
            m.activeBodies.reserve(m.bodies.capacity());  // as for colliders
            m.freeBodies.reserve(m.bodies.capacity());
            m.movedBodies.reserve(m.bodies.capacity());
        } else {
            i = m.freeBodies.back();
            m.freeBodies.pop_back();
        }
        b.slot_.index = i;
        m.bodies[static_cast<size_t>(i)].b = &b;
    }
    Impl::BodyRec& r = m.bodies[static_cast<size_t>(b.slot_.index)];
    if (r.active >= 0) return;
    Impl::AddActive(m.activeBodies, r.active, b.slot_.index);
    r.chain = PoseVersion(b.gameObject());
    m.Place(b.gameObject());
}

void PhysicsWorld::Unregister(PhysicsBody& b) {
    Impl& m = *impl_;
    if (!b.slot_.linked()) return;
    Impl::BodyRec& r = m.bodies[static_cast<size_t>(b.slot_.index)];
    if (r.active < 0) return;
    m.RemoveRigid(r);
    if (r.shape >= 0) m.colliders[static_cast<size_t>(r.shape)].body = -1;
    r.shape = -1;
    Impl::RemoveActive(m.activeBodies, m.bodies, r.active);
    m.Place(b.gameObject());
}

void PhysicsWorld::Release(PhysicsBody& b) {
    Impl& m = *impl_;
    if (!b.slot_.linked()) return;
    Unregister(b);
    m.bodies[static_cast<size_t>(b.slot_.index)] = Impl::BodyRec{};
    m.freeBodies.push_back(b.slot_.index);
    b.slot_.index = -1;
}

PhysicsBody* PhysicsWorld::BodyOf(const Collider& c) const {
    PhysicsBody* pb = c.gameObject().GetComponent<PhysicsBody>();
    return pb && pb->slot_.linked() && impl_->bodies[static_cast<size_t>(pb->slot_.index)].active >= 0 ? pb : nullptr;
}

}  // namespace qm
