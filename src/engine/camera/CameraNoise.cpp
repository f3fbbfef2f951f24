#include "engine/camera/CameraNoise.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(CameraNoise);

void CameraNoise::visit(FieldVisitor& v) {
    v.Field("amplitudeGain", amplitudeGain);
    v.Field("frequencyGain", frequencyGain);
    v.Field("positionAmplitude", positionAmplitude);
    v.Field("rotationAmplitude", rotationAmplitude);
    v.Field("frequency", frequency);
}

namespace {
// Two sines at ratios that never line up give a wobble without a visible period; each channel
// gets its own phase so the axes move independently. Result in -1..1.
float Wobble(double t, double phase) {
    return static_cast<float>(0.6 * std::sin(t * 6.2831853 + phase) + 0.4 * std::sin(t * 6.2831853 * 2.718 + phase * 1.7));
}
}  // namespace

CameraNoise::Offset CameraNoise::Sample(double t) const {
    Offset o;
    if (amplitudeGain == 0.f) return o;
    const double f = t * static_cast<double>(frequency);
    Vec3 p, r;
    for (int i = 0; i < 3; ++i) {
        p[i] = Wobble(f, 1.3 * i + 0.4) * positionAmplitude[i] * amplitudeGain;
        r[i] = Wobble(f * 0.9, 2.9 * i + 2.1) * rotationAmplitude[i] * amplitudeGain;
    }
    o.position = p;
    o.rotation = EulerToQuat(r);
    return o;
}

}  // namespace qm
