#pragma once
// Persistent manager base: the first instance survives scene loads and later copies are
// discarded. Instance finds the instance in the loaded scenes, or creates a hidden one.
//
// Subclasses call DontMonoSingleton<T>::OnCreate() first and run their own steps only when
// IsKeptInstance() is true afterwards; a discarded copy has already destroyed its object.
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

template <class T>
class DontMonoSingleton : public qm::Component {
public:
    static T* Instance() {
        qm::World& world = qm::World::Current();
        if (!_instance) _instance.Reset(world.FindObjectOfType<T>());
        if (!_instance) {
            qm::GameObject& object = world.CreateObject(qm::TypeNameOf<T>());
            object.hideFlags = qm::kHideAndDontSave;
            // Adding the component runs its OnCreate, which registers it and makes it persistent.
            object.AddComponent<T>();
        }
        return _instance.Get();
    }

    void OnCreate() override {
        if (_instance && _instance.Get() != this) {
            // A later copy, for example from a scene loaded a second time: it goes at once.
            qm::World::Current().DestroyImmediate(&gameObject());
            return;
        }
        if (!_instance) {
            gameObject().name = qm::TypeNameOf<T>();
            // A child is registered but goes with its scene: only roots can be kept across loads.
            if (!gameObject().parent()) qm::World::Current().DontDestroyOnLoad(gameObject());
            _instance.Reset(static_cast<T*>(this));
        }
    }

protected:
    bool IsKeptInstance() const { return _instance.Get() == this; }

private:
    static inline qm::Handle<T> _instance;
};
