#pragma once
// A call set up in content: "on click, run SceneChange.OnClickStartGame". The target is a
// component reference and the method a name the component's class registered in its .cpp:
//
//   QM_REGISTER_SCENE_ACTION(SceneChange, OnClickStartGame);
//
// and, on a button in a scene file:
//   "onClick": [{"target": {"path": "SceneChange", "type": "SceneChange"}, "method": "OnClickStartGame"}]
//
// A registration serves subclasses too. A target given without a type (the object's first
// component) calls the first component of that object that has the method. An empty target or an
// unknown method logs a warning when the call runs and does nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {

class FieldVisitor;

struct SceneAction {
    Handle<Component> target;
    std::string method;

    void visit(FieldVisitor& v);
    // `owner` names the object the call belongs to in warnings.
    void Invoke(std::string_view owner) const;
    static void InvokeAll(const std::vector<SceneAction>& actions, std::string_view owner);

    template <class T>
    static bool Register(std::string_view method, void (T::*fn)()) {
        Add(std::string(method), Entry{[](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
                                       [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return true;
    }
private:
    struct Entry {
        bool (*fits)(Component&);
        std::function<void(Component&)> call;
    };
    static void Add(std::string method, Entry entry);
    static const Entry* Find(Component& target, std::string_view method);
};

}  // namespace qm

#define QM_REGISTER_SCENE_ACTION(T, METHOD) \
    [[maybe_unused]] static const bool qm_action_##T##_##METHOD = ::qm::SceneAction::Register<T>(#METHOD, &T::METHOD)
