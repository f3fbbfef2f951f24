#pragma once
// A celebration on the canvas (the shop's gold and key effects): when enabled, `_count` copies of
// its child image (a coin, a key; the first enable makes the copies) each pop out of the centre to its place on a ring, drifts down, then fades out,
// over `_duration` seconds of unscaled time (so it plays while the game is paused). The pieces
// never take the pointer, so the buttons under the burst stay usable while it plays. Enabled
// again (a pooled copy), it plays again from the start.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

class UiBurst : public qm::Component {
public:
    int _count = 12;         // pieces in the burst
    float _radius = 150.f;   // canvas units from the centre to the outer ring
    float _duration = 0.8f;  // the whole burst; the shop takes the copy away after 1 s
    float _popTime = 0.3f;   // out to the ring
    float _fadeTime = 0.3f;  // the last part of the burst
    float _drop = 60.f;      // drift down after the pop

    void visit(qm::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // True from the enable until every piece has faded.
    bool Playing() const;

private:
    std::vector<qm::Sequence> sequences_;
};
