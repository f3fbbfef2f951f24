#pragma once
// A panel that pops open (scale 0.8 -> 1 over 0.3 s, out-cubic, unscaled time) each time it is
// shown.
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

class UICommon : public qm::Component {
public:
    qm::Sequence mySequence;

    virtual void OnClose();
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    virtual void SetActive(bool active);
    virtual void SetUI();
};
