#pragma once
// Name-indexed cache of shared assets. RentalObject hands out the registered asset itself: every
// caller gets the same object, nothing is copied and nothing is given back.
// T is an asset record with a `name` and a visit(v) (Sprite, Texture).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"

template <class T>
class ResourcePool : public MonoSingleton<ResourcePool<T>> {
public:
    std::vector<T> _prefabs;

    ResourcePool() = default;
    // A copy carries the asset list only: the index points into the list it was built from.
    ResourcePool(const ResourcePool& other) : MonoSingleton<ResourcePool<T>>(other), _prefabs(other._prefabs) {}

    void visit(qm::FieldVisitor& v) override { v.List("_prefabs", _prefabs); }

    // The asset registered under `name`; none (and an error) when there is none.
    const T* RentalObject(std::string_view name) const {
        auto it = _originals.find(name);
        if (it == _originals.end()) {
            qm::Log::Error(std::string(name) + " is not existing.");
            return nullptr;
        }
        return it->second;
    }

protected:
    void OnCreate() override {
        MonoSingleton<ResourcePool<T>>::OnCreate();
        // Points into _prefabs, which content fills before on-create and nothing changes after.
        for (const T& asset : _prefabs) {
            if (_originals.contains(asset.name)) {
                qm::Log::Error(asset.name + " is already in originals.");
                continue;
            }
            _originals.emplace(asset.name, &asset);
        }
    }

    std::map<std::string, const T*, std::less<>> _originals;
};
