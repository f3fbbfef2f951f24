#pragma once
// Scene-local manager base: the instance lives and dies with its scene. Instance returns the
// stored reference unchanged: it never searches and never creates. Whichever instance ran its
// OnCreate last wins; after its scene is unloaded the reference reads as empty.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

template <class T>
class MonoSingleton : public qm::Component {
public:
    static T* Instance() { return _instance.Get(); }

protected:
    void OnCreate() override { _instance.Reset(static_cast<T*>(this)); }

    static inline qm::Handle<T> _instance;
};
