#pragma once
// A tiny additive synthesiser: layers (a waveform swept from one pitch to another under an
// attack/decay envelope, optionally low-passed and with vibrato) mixed into a buffer. Layers
// may wrap round the buffer's end, which is how the music loops stay seamless.
#include <cstdint>
#include <vector>

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Layer {
    Wave wave = Wave::Sine;
    float start = 0.f;      // seconds into the clip
    float duration = 0.1f;  // seconds
    float freqFrom = 440.f;
    float freqTo = 440.f;   // exponential sweep
    float gain = 0.5f;
    float attack = 0.005f;  // seconds
    float decay = 0.f;      // exponential decay rate per second; 0: linear fade over the duration
    float vibratoHz = 0.f;
    float vibratoDepth = 0.f;  // fraction of the pitch
    float lowpass = 1.f;       // one-pole smoothing: 1 passes everything, near 0 muffles
};

class Synth {
public:
    static constexpr int kRate = 22050;

    explicit Synth(float seconds, bool wrap);
    void Add(const Layer& layer);
    // Scales to the given peak (0..1 of full scale) and converts to 16-bit.
    std::vector<int16_t> Render(float peak) const;

private:
    std::vector<float> mix_;
    bool wrap_;
    uint32_t noise_ = 0x1234567u;
};
