#pragma once
// Hand-held wobble for a follow rig. The logic shakes the camera by setting amplitudeGain (0 is
// still); the shape of the wobble is content. Smooth and repeatable: a sum of sines per axis at
// unrelated frequencies, so a shake never depends on the game's random stream.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class CameraNoise : public Component {
public:
    float amplitudeGain = 0.f;
    float frequencyGain = 1.f;
    Vec3 positionAmplitude{0.35f, 0.35f, 0.2f};  // world units at gain 1
    Vec3 rotationAmplitude{1.2f, 1.2f, 0.8f};    // degrees at gain 1
    float frequency = 9.f;                        // main wobbles per second at gain 1

    void visit(FieldVisitor& v) override;

    struct Offset {
        Vec3 position{0.f};  // in the camera's own axes
        Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    // The offset at noise time `t` (seconds the rig has run, scaled by frequencyGain there).
    Offset Sample(double t) const;
};

}  // namespace qm
