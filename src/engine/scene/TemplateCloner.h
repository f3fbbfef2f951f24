#pragma once
// Deep copies of object trees: every object and component is copied, then references that
// pointed inside the original tree are re-pointed at the matching copy. References outside the
// tree are kept as they are.
#include <memory>

namespace qm {

class GameObject;

class TemplateCloner {
public:
    // The copy is detached (no scene, inactive in the hierarchy); the caller attaches it.
    static std::unique_ptr<GameObject> Clone(const GameObject& original);

private:
    static void CopyTree(const GameObject& from, GameObject& to);
};

}  // namespace qm
