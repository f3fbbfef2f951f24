#pragma once
// The physics service's broadphase: Bullet's dynamic bounding-volume trees, one pair of trees
// (moving objects, fixed objects) per layer and kind of object (trigger, dynamic solid, static
// or kinematic solid). An object is filed in the trees of its layer (its broadphase group, one
// bit) and kind, and searches for new pairs only in the trees of the layers its mask meets and
// of the kinds it can pair with (a static or kinematic solid pairs only with triggers and
// dynamic bodies), so a crowd, and shots flying through a crowd their layer does not meet, never
// walk each other's boxes. Objects whose group is not one layer bit (none, or several) share one
// more set of trees that every search visits. Otherwise it keeps Bullet's own rules: a box is
// re-filed only when it leaves the box it was filed with, an object not sent for two passes
// moves to the fixed tree, pairs whose boxes part are removed a share at a time. Ray and box
// queries visit every tree, or those a Scope names (their callbacks still choose).
// A trigger's box, when it has to be re-filed, is also stretched ahead along its motion per pass
// since its last filing (kLeadPasses passes of it), so a shot flying straight is re-filed and
// searched for new pairs every few passes instead of every pass. Trigger pairs are only
// candidates for the shape tests, and sweeps report every hit, so what a step reports stays the
// same; the trees of triggers are also searched by ray casts that ask for triggers, which take
// the nearest (two triggers hit at exactly one distance were already told apart by tree order).
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace qm {

class LayeredBroadphase : public btBroadphaseInterface {
public:
    enum Kind { kTrigger, kDynamic, kFixedSolid, kKinds };  // kFixedSolid: a static or kinematic solid
    static constexpr unsigned kAllKinds = (1u << kKinds) - 1;
    static constexpr unsigned kSolids = (1u << kDynamic) | (1u << kFixedSolid);
    static constexpr unsigned kBlockers = 1u << kFixedSolid;

    // While it lives, ray and box queries visit only the trees of `layers` (bit per layer) and
    // `kinds` (bit per Kind): what the query's callback would refuse anyway.
    class Scope {
    public:
        Scope(LayeredBroadphase& broadphase, uint32_t layers, unsigned kinds);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LayeredBroadphase& broadphase_;
        uint64_t layers_;
        unsigned kinds_;
    };

    explicit LayeredBroadphase(btOverlappingPairCache* pairs);
    ~LayeredBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // setAabb with the proxy's own box (an object still inside its filed box): it only stays
    // among the moving, without the box work.
    void Keep(btBroadphaseProxy* proxy);
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher*) override {}
    void printStats() override {}

private:
    static constexpr int kStages = 2;       // passes an unsent object stays among the moving
    static constexpr int kShared = 32;      // the trees of objects that are not on one layer
    // A trigger's box leads its motion by this many passes of it, for motions up to kMaxLeadStep
    // a pass (a longer one is a teleport, a rent from a pool: no lead).
    static constexpr float kLeadPasses = 8.f;
    static constexpr float kMaxLeadStep = 1.f;
    struct Proxy;
    struct Trees {
        btDbvt moving, fixed;
        btDbvtProxy* stages[kStages + 1] = {};  // by the pass of their last send; [kStages]: fixed
        int fixedLeft = 0;                // fixed-tree optimisation passes still owed
    };
    struct PairAdder;

    // Adds the pairs of `p`'s box with every box it meets that `before` (its box as filed until
    // now, if any) did not.
    void Collide(Proxy& p, const btDbvtVolume* before);
    // Notes whether the trees of `layer` and `kind` hold anything (queries and searches visit
    // only those) and whether a pass has work there (objects among the moving, which are all in
    // the stage lists, or fixed-tree optimisation owed).
    inline void Mark(int layer, int kind);  // defined (and only used) in the .cpp
    // Calls f(trees) for every non-empty set of trees of the given layers (bits) and kinds.
    template <class F>
    void ForEachTrees(uint64_t layers, unsigned kinds, F f);
    void MoveToFixed(Trees& t);
    // Stretches a trigger's new box ahead along its motion since it was last filed.
    void Lead(Proxy& p, btDbvtVolume& box) const;
    void RemoveParted(btDispatcher* dispatcher);

    btOverlappingPairCache* pairs_;
    Trees trees_[kShared + 1][kKinds];
    uint64_t used_[kKinds] = {};  // per kind, bit per layer whose trees hold an object
    uint64_t busy_[kKinds] = {};  // per kind, bit per layer whose trees a pass has work in
    uint64_t queryLayers_ = ~uint64_t{0};
    unsigned queryKinds_ = kAllKinds;
    int stage_ = 0;
    unsigned pass_ = 0;  // passes so far (wrapping)
    int nextId_ = 0;
    int newPairs_ = 1;
    int cleanupAt_ = 0;
    bool needCleanup_ = true;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    btNodeStack searchStack_;  // of the box searches, kept: warm searches allocate nothing
};

}  // namespace qm
