/*
 * Turns layers into 16-bit samples. Add sums each layer into a float buffer whose length is fixed
 * at construction, and Render then scales the finished mix, so all layers must be added first. The
 * noise state carries over between Add calls, which makes output repeatable but dependent on layer
 * order.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Phase counts cycles, not radians; only its fraction matters, so 2.25 reads as 0.25.
float Shape(Wave w, float phase, float noise) {
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Triangle: return 4.f * std::abs(p - 0.5f) - 1.f;
        case Wave::Square: return p < 0.5f ? 0.6f : -0.6f;  // quieter: squares sound louder
        case Wave::Saw: return (2.f * p - 1.f) * 0.7f;
        case Wave::Noise: return noise;
    }
    return 0.f;
}
}  // namespace

Synth::Synth(float seconds, bool wrap)
    : mix_(static_cast<size_t>(std::lround(seconds * kRate)), 0.f), wrap_(wrap) {}

void Synth::Add(const Layer& l) {
    const int first = static_cast<int>(std::lround(l.start * kRate));
    const int count = static_cast<int>(std::lround(l.duration * kRate));
    const int size = static_cast<int>(mix_.size());
    float phase = 0.f;
    float smooth = 0.f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = static_cast<float>(i) / static_cast<float>(count);
        // Equal times give equal pitch ratios: 400 to 80 Hz passes about 179 Hz halfway. Neither
        // end may be zero.
        float freq = l.freqFrom * std::pow(l.freqTo / l.freqFrom, u);
        if (l.vibratoHz > 0.f) freq *= 1.f + l.vibratoDepth * std::sin(kTwoPi * l.vibratoHz * t);
        // Summing per-sample steps keeps the wave continuous while the pitch moves.
        phase += freq / kRate;
        noise_ = noise_ * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 23) - 1.f;
        const float raw = Shape(l.wave, phase, white);
        smooth += l.lowpass * (raw - smooth);
        const float attack = l.attack > 0.f ? std::min(1.f, t / l.attack) : 1.f;
        // Every envelope reaches zero at the layer's end, so nothing clicks off.
        const float tail = 1.f - u;
        // With decay, the linear fade covers only the last eighth of the layer.
        const float env = attack * (l.decay > 0.f ? std::exp(-l.decay * t) * std::min(1.f, tail * 8.f) : tail);
        int at = first + i;
        if (wrap_) at %= size;
        if (at < 0 || at >= size) continue;
        mix_[static_cast<size_t>(at)] += smooth * env * l.gain;
    }
}

std::vector<int16_t> Synth::Render(float peak) const {
    float top = 0.f;
    for (float s : mix_) top = std::max(top, std::abs(s));
    // A silent mix gets scale 0, avoiding a division by zero.
    const float scale = top > 0.f ? peak * 32767.f / top : 0.f;
    std::vector<int16_t> out(mix_.size());
    std::transform(mix_.begin(), mix_.end(), out.begin(),
                   [&](float s) { return static_cast<int16_t>(std::lround(std::clamp(s * scale, -32767.f, 32767.f))); });
    return out;
}
