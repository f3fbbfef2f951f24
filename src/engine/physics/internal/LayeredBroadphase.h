#pragma once
// The physics service's broadphase: Bullet's dynamic bounding-volume trees, one pair of trees
// (moving objects, fixed objects) per layer. An object is filed in the trees of its layer (its
// broadphase group, one bit) and searches for new pairs only in the trees of the layers its
// mask meets, so a crowd on a layer that does not meet itself, or shots flying through it,
// never walk each other's boxes. Objects whose group is not one layer bit (none, or several)
// share one more pair of trees that every search visits. Otherwise it keeps Bullet's own
// rules: a box is re-filed only when it leaves the box it was filed with, an object not sent
// for two passes moves to the fixed tree, pairs whose boxes part are removed a share at a time.
// Ray and box queries visit every tree (their callbacks choose).
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace qm {

class LayeredBroadphase : public btBroadphaseInterface {
public:
    explicit LayeredBroadphase(btOverlappingPairCache* pairs);
    ~LayeredBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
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

    // Objects filed in the trees of moving and of fixed objects, over all layers.
    int MovingCount() const;
    int FixedCount() const;

private:
    static constexpr int kStages = 2;       // passes an unsent object stays among the moving
    static constexpr int kShared = 32;      // the trees of objects that are not on one layer
    struct Proxy;
    struct Trees {
        btDbvt moving, fixed;
        btDbvtProxy* stages[kStages + 1] = {};  // by the pass of their last send; [kStages]: fixed
        int fixedLeft = 0;                // fixed-tree optimisation passes still owed
    };
    struct PairAdder;

    // Adds the pairs of `p`'s box with every box it meets.
    void Collide(Proxy& p);
    // Notes whether the trees of `layer` hold anything: queries and searches visit only those.
    void Mark(int layer);
    void MoveToFixed(Trees& t);
    void RemoveParted(btDispatcher* dispatcher);

    btOverlappingPairCache* pairs_;
    Trees trees_[kShared + 1];
    uint64_t used_ = 0;  // bit per layer whose trees hold an object
    int stage_ = 0;
    int nextId_ = 0;
    int newPairs_ = 1;
    int cleanupAt_ = 0;
    bool needCleanup_ = true;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace qm
