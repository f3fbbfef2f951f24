#include "engine/physics/internal/LayeredBroadphase.h"

#include <algorithm>
#include <new>

namespace qm {
namespace {

template <typename T>
void ListAppend(T* item, T*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

template <typename T>
void ListRemove(T* item, T*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Calls f(layer) for each set bit of `bits`, lowest first.
template <class F>
void ForEachBit(uint64_t bits, F f) {
    while (bits) {
        f(__builtin_ctzll(bits));
        bits &= bits - 1;
    }
}

// Cleanup looks at this share (percent) of the pairs each pass, or at least as many as formed.
constexpr int kCleanupShare = 10;
// Fixed trees are optimised by this share (percent) of their leaves after objects settle there.
constexpr int kFixedOptimiseShare = 1;

}  // namespace

struct LayeredBroadphase::Proxy : btDbvtProxy {
    Proxy(const btVector3& low, const btVector3& high, void* user, int group, int mask, int l, int k, Trees& t)
        : btDbvtProxy(low, high, user, group, mask), layer(l), kind(k), trees(&t), filedCentre((low + high) / 2) {}
    int layer, kind;  // of its trees
    Trees* trees;     // trees_[layer][kind]
    btVector3 filedCentre;  // of the box as given at its last filing (a trigger's, for its lead)
    unsigned filedPass = 0;
};

LayeredBroadphase::Scope::Scope(LayeredBroadphase& broadphase, uint32_t layers, unsigned kinds)
    : broadphase_(broadphase), layers_(broadphase.queryLayers_), kinds_(broadphase.queryKinds_) {
    broadphase.queryLayers_ = layers | (uint64_t{1} << kShared);
    broadphase.queryKinds_ = kinds;
}

LayeredBroadphase::Scope::~Scope() {
    broadphase_.queryLayers_ = layers_;
    broadphase_.queryKinds_ = kinds_;
}

template <class F>
void LayeredBroadphase::ForEachTrees(uint64_t layers, unsigned kinds, F f) {
    for (int kind = 0; kind < kKinds; ++kind)
        if (kinds & (1u << kind)) ForEachBit(used_[kind] & layers, [&](int layer) { f(trees_[layer][kind]); });
}

// Pairs `self` with each box it meets. A box that also met `self`'s box as filed before has its
// pair already (every two filed boxes that meet have theirs, where the filter lets them: a pair
// is only dropped once the boxes part), so the cache is not asked again; it still counts, as the
// share of pairs the cleanup looks at follows what the searches found.
struct LayeredBroadphase::PairAdder : btDbvt::ICollide {
    PairAdder(btOverlappingPairCache& p, int& n, Proxy& s, const btDbvtVolume* b)
        : pairs(p), added(n), self(s), before(b) {}
    void Process(const btDbvtNode* n) override {
        if (n == self.leaf) return;
        ++added;
        if (before && Intersect(n->volume, *before)) return;
        pairs.addOverlappingPair(static_cast<Proxy*>(n->data), &self);
    }
    btOverlappingPairCache& pairs;
    int& added;
    Proxy& self;
    const btDbvtVolume* before;
};

LayeredBroadphase::LayeredBroadphase(btOverlappingPairCache* pairs) : pairs_(pairs) {}

LayeredBroadphase::~LayeredBroadphase() = default;

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                  void* userPtr, int group, int mask, btDispatcher*) {
    const auto bits = static_cast<unsigned>(group);
    const int layer = bits != 0 && (bits & (bits - 1)) == 0 ? __builtin_ctz(bits) : kShared;
    // The object's kind is set before it joins, and a change of kind joins it anew.
    const auto* o = static_cast<const btCollisionObject*>(userPtr);
    const int kind = !o->hasContactResponse() ? kTrigger : !o->isStaticOrKinematicObject() ? kDynamic : kFixedSolid;
    Trees& t = trees_[layer][kind];
    auto* p = new (btAlignedAlloc(sizeof(Proxy), 16)) Proxy(aabbMin, aabbMax, userPtr, group, mask, layer, kind, t);
    p->stage = stage_;
    p->filedPass = pass_;
    p->m_uniqueId = ++nextId_;
    p->leaf = t.moving.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
    ListAppend<btDbvtProxy>(p, t.stages[stage_]);
    Mark(layer, kind);
    Collide(*p, nullptr);
    return p;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    Trees& t = *p->trees;
    (p->stage == kStages ? t.fixed : t.moving).remove(p->leaf);
    ListRemove<btDbvtProxy>(p, t.stages[p->stage]);
    pairs_->removeOverlappingPairsContainingProxy(p, dispatcher);
    Mark(p->layer, p->kind);
    p->~Proxy();
    btAlignedFree(p);
    needCleanup_ = true;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
    auto* p = static_cast<Proxy*>(proxy);
    Trees& t = *p->trees;
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    const btDbvtVolume before = p->leaf->volume;
    // A moving object stays filed while its filed box holds the new one.
    const bool refiled = p->stage == kStages || !before.Contain(box);
    const bool led = refiled && p->kind == kTrigger;
    if (led) Lead(*p, box);
    if (p->stage == kStages) {  // back among the moving
        t.fixed.remove(p->leaf);
        p->leaf = t.moving.insert(box, p);
        Mark(p->layer, p->kind);
    } else if (refiled) {
        t.moving.update(p->leaf, box);
    }
    ListRemove<btDbvtProxy>(p, t.stages[p->stage]);
    p->m_aabbMin = led ? box.Mins() : aabbMin;
    p->m_aabbMax = led ? box.Maxs() : aabbMax;
    p->stage = stage_;
    ListAppend<btDbvtProxy>(p, t.stages[stage_]);
    if (refiled) {
        needCleanup_ = true;
        Collide(*p, &before);
    }
}

void LayeredBroadphase::Keep(btBroadphaseProxy* proxy) {
    auto* p = static_cast<Proxy*>(proxy);
    if (p->stage == kStages) {  // settled among the fixed: it goes back, as setAabb takes it
        const btVector3 low = p->m_aabbMin, high = p->m_aabbMax;
        setAabb(p, low, high, nullptr);
        return;
    }
    // The filed box holds the proxy's own (it was filed with that box or a larger one).
    Trees& t = *p->trees;
    ListRemove<btDbvtProxy>(p, t.stages[p->stage]);
    p->stage = stage_;
    ListAppend<btDbvtProxy>(p, t.stages[stage_]);
}

void LayeredBroadphase::Lead(Proxy& p, btDbvtVolume& box) const {
    const btVector3 centre = box.Center();
    // Moves made between passes (logic's, before the step) count as one pass.
    const unsigned passes = std::max(1u, pass_ - p.filedPass);
    const btVector3 step = (centre - p.filedCentre) / static_cast<btScalar>(passes);
    p.filedCentre = centre;
    p.filedPass = pass_;
    if (step.length2() <= kMaxLeadStep * kMaxLeadStep) box.SignedExpand(step * kLeadPasses);
}

void LayeredBroadphase::Collide(Proxy& p, const btDbvtVolume* before) {
    PairAdder adder(*pairs_, newPairs_, p, before);
    const btDbvtVolume box = p.leaf->volume;
    const uint64_t meets = static_cast<uint32_t>(p.m_collisionFilterMask) | (uint64_t{1} << kShared);
    // Two static or kinematic solids never pair (the service's pair filter): only what needs it.
    const unsigned kinds = p.kind == kFixedSolid ? (1u << kTrigger) | (1u << kDynamic) : kAllKinds;
    ForEachTrees(meets, kinds, [&](Trees& t) {
        if (t.fixed.m_root) t.fixed.collideTVNoStackAlloc(t.fixed.m_root, box, searchStack_, adder);
        if (t.moving.m_root) t.moving.collideTVNoStackAlloc(t.moving.m_root, box, searchStack_, adder);
    });
}

inline void LayeredBroadphase::Mark(int layer, int kind) {
    const Trees& t = trees_[layer][kind];
    const uint64_t bit = uint64_t{1} << layer;
    used_[kind] = t.moving.m_root || t.fixed.m_root ? used_[kind] | bit : used_[kind] & ~bit;
    busy_[kind] = t.moving.m_root || t.fixedLeft > 0 ? busy_[kind] | bit : busy_[kind] & ~bit;
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    struct Tester : btDbvt::ICollide {
        explicit Tester(btBroadphaseRayCallback& c) : cb(c) {}
        void Process(const btDbvtNode* leaf) override { cb.process(static_cast<Proxy*>(leaf->data)); }
        btBroadphaseRayCallback& cb;
    } tester(callback);
    ForEachTrees(queryLayers_, queryKinds_, [&](Trees& t) {
        for (btDbvt* tree : {&t.moving, &t.fixed}) {
            if (!tree->m_root) continue;
            tree->rayTestInternal(tree->m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                                  callback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
        }
    });
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    struct Tester : btDbvt::ICollide {
        explicit Tester(btBroadphaseAabbCallback& c) : cb(c) {}
        void Process(const btDbvtNode* leaf) override { cb.process(static_cast<Proxy*>(leaf->data)); }
        btBroadphaseAabbCallback& cb;
    } tester(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    ForEachTrees(queryLayers_, queryKinds_, [&](Trees& t) {
        if (t.moving.m_root) t.moving.collideTV(t.moving.m_root, bounds, tester);
        if (t.fixed.m_root) t.fixed.collideTV(t.fixed.m_root, bounds, tester);
    });
}

void LayeredBroadphase::MoveToFixed(Trees& t) {
    Proxy* p = static_cast<Proxy*>(t.stages[stage_]);
    if (!p) return;
    do {
        Proxy* next = static_cast<Proxy*>(p->links[1]);
        ListRemove<btDbvtProxy>(p, t.stages[p->stage]);
        ListAppend<btDbvtProxy>(p, t.stages[kStages]);
        t.moving.remove(p->leaf);
        p->leaf = t.fixed.insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
        p->stage = kStages;
        p = next;
    } while (p);
    t.fixedLeft = t.fixed.m_leaves;
    needCleanup_ = true;
}

void LayeredBroadphase::RemoveParted(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
    if (pairs.size() == 0) {
        cleanupAt_ = 0;
        return;
    }
    int n = std::min(pairs.size(), std::max(newPairs_, pairs.size() * kCleanupShare / 100));
    for (int i = 0; i < n; ++i) {
        btBroadphasePair& pair = pairs[(cleanupAt_ + i) % pairs.size()];
        auto* a = static_cast<Proxy*>(pair.m_pProxy0);
        auto* b = static_cast<Proxy*>(pair.m_pProxy1);
        if (!Intersect(a->leaf->volume, b->leaf->volume)) {
            pairs_->removeOverlappingPair(a, b, dispatcher);
            --n;
            --i;
        }
    }
    cleanupAt_ = pairs.size() > 0 ? (cleanupAt_ + n) % pairs.size() : 0;
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Each set of trees is left alone by the others' work: one walk does it all, tree by tree,
    // over the trees with work (the others would only be looked at).
    stage_ = (stage_ + 1) % kStages;
    ++pass_;
    for (int kind = 0; kind < kKinds; ++kind) {
        ForEachBit(busy_[kind], [&](int layer) {
            Trees& t = trees_[layer][kind];
            // Bullet's pass re-inserts one leaf; a tree of one leaf stays as it is, only the path
            // the next pass takes moves on.
            if (t.moving.m_leaves == 1)
                ++t.moving.m_opath;
            else if (t.moving.m_root)
                t.moving.optimizeIncremental(1);
            if (t.fixedLeft) {
                const int count = 1 + t.fixed.m_leaves * kFixedOptimiseShare / 100;
                t.fixed.optimizeIncremental(count);
                t.fixedLeft = std::max(0, t.fixedLeft - count);
            }
            // Then what was not sent for the stages settles among the fixed.
            if (t.stages[stage_]) MoveToFixed(t);
            Mark(layer, kind);
        });
    }
    if (needCleanup_) RemoveParted(dispatcher);
    newPairs_ = 1;
    needCleanup_ = false;
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    for (const auto& layer : trees_) {
        for (const Trees& t : layer) {
            for (const btDbvt* tree : {&t.moving, &t.fixed}) {
                if (!tree->m_root) continue;
                if (any)
                    Merge(bounds, tree->m_root->volume, bounds);
                else
                    bounds = tree->m_root->volume;
                any = true;
            }
        }
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace qm
