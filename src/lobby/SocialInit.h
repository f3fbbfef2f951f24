#pragma once
// The start scene's one job: initialise the social SDK, then open the lobby. When the SDK was
// already initialised (the start scene shown again), it only sends the activation event.
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class SocialInit : public qm::Component {
public:
    void OnStart() override;

private:
    // The stand-in SDK answers on a later frame: one frame, then its completion runs.
    qm::Routine AwaitSdk();
};
