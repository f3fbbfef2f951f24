#pragma once
// The lobby's near-empty manager: it only clears `onSetUp` at creation.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {
class GameObject;
}

class LobbyManager : public qm::Component {
public:
    qm::Handle<qm::GameObject> setUp;
    bool onSetUp = false;

    void OnCreate() override;
    void visit(qm::FieldVisitor& v) override;
    void SetUp();
    void OnApplicationQuit();
};
