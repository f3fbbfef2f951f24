/*
 * Describes each sound clip as data: a length, a loop flag, a peak and a list of layers, with no
 * audio computed here. The small helpers build single layers, the two music builders place them on
 * a beat grid, and the effects come from one table. All joins them into the list that the tool's
 * main renders one by one. Layer times are in seconds from the clip's start, and music layers may
 * run past the end because looping clips wrap.
 */
#include "ClipBook.h"

#include <cmath>

namespace {
// Equal temperament around note 69 at 440 Hz: twelve steps double the pitch, so 81 gives 880 Hz
// and 57 gives 220 Hz.
float Note(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

// Attack, vibrato and lowpass keep the defaults from Layer. A decay of 0 selects the linear fade
// over the whole duration.
Layer Tone(Wave w, float start, float dur, float from, float to, float gain, float decay = 0.f) {
    Layer l;
    l.wave = w;
    l.start = start;
    l.duration = dur;
    l.freqFrom = from;
    l.freqTo = to;
    l.gain = gain;
    l.decay = decay;
    return l;
}

// The pitch does not shape noise, but the synthesiser still divides one frequency by the other, so
// both are 1 rather than 0.
Layer Noise(float start, float dur, float gain, float lowpass, float decay = 0.f) {
    Layer l = Tone(Wave::Noise, start, dur, 1.f, 1.f, gain, decay);
    l.lowpass = lowpass;
    return l;
}

// Takes the layer by value and returns the changed copy, so it can wrap a Tone call inside a table
// entry.
Layer Vibrato(Layer l, float hz, float depth) {
    l.vibratoHz = hz;
    l.vibratoDepth = depth;
    return l;
}
}  // namespace

std::vector<ClipRecipe> ClipBook::All() {
    std::vector<ClipRecipe> all{Lobby(), InGame()};
    // The reference is non-const so that each recipe, with its layers, can be moved out of the
    // temporary vector.
    for (ClipRecipe& e : Effects()) all.push_back(std::move(e));
    return all;
}

// Calm and major: four bars of I-vi-IV-V in C at 96 bpm, arpeggios over a soft bass.
ClipRecipe ClipBook::Lobby() {
    ClipRecipe r{"Lobby", 0.f, true, 0.6f, {}};
    const float beat = 60.f / 96.f;
    // 16 beats of 0.625 s make 10 s. The length must match the four bars written below, or the
    // loop would gap or overlap itself.
    r.seconds = 16 * beat;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * 4 * beat;
        r.layers.push_back(Tone(Wave::Sine, t0, 4 * beat, Note(chords[bar][0] - 24), Note(chords[bar][0] - 24), 0.5f));
        for (int step = 0; step < 8; ++step) {
            // Steps 0-2 climb the chord, 3-5 repeat it an octave higher, and 6-7 restart it. The
            // first bar plays 60, 64, 67, 72, 76, 79, 60, 64.
            const int n = chords[bar][step % 3] + (step >= 3 && step < 6 ? 12 : 0);
            // Notes start every half beat but ring for one and a half, so neighbours overlap. The
            // last starts at beat 15.5 and ends at 17, so its final beat wraps onto the start.
            r.layers.push_back(Tone(Wave::Triangle, t0 + step * beat / 2, beat * 1.5f, Note(n), Note(n), 0.25f, 3.f));
        }
    }
    return r;
}

// Driving and minor: four bars of i-VI-III-VII in A at 140 bpm with kick, hats, bass and lead.
ClipRecipe ClipBook::InGame() {
    ClipRecipe r{"InGame", 0.f, true, 0.7f, {}};
    const float beat = 60.f / 140.f;
    r.seconds = 16 * beat;
    const int roots[4] = {57, 53, 60, 55};
    // Semitones above the bar's root, the same for all four bars. With root 57 the line runs 57,
    // 60, 64, 69, 64, 60, 67, 64.
    const int lead[8] = {0, 3, 7, 12, 7, 3, 10, 7};
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            const float t = t0 + b * beat;
            r.layers.push_back(Tone(Wave::Sine, t, 0.25f, 130.f, 40.f, 0.9f, 12.f));       // kick
            r.layers.push_back(Noise(t + beat / 2, 0.06f, 0.15f, 0.9f, 40.f));            // hat
            // The bass alternates between two octaves below the root on the beat and one octave
            // below on the half beat. At 0.45 of a beat, each note stops just before the next.
            r.layers.push_back(Tone(Wave::Saw, t, beat * 0.45f, Note(roots[bar] - 24), Note(roots[bar] - 24), 0.35f));
            r.layers.push_back(Tone(Wave::Saw, t + beat / 2, beat * 0.45f, Note(roots[bar] - 12), Note(roots[bar] - 12), 0.25f));
        }
        for (int s = 0; s < 8; ++s) {
            const int n = roots[bar] + lead[s];
            r.layers.push_back(Tone(Wave::Square, t0 + s * beat / 2, beat * 0.7f, Note(n), Note(n), 0.18f, 4.f));
        }
    }
    return r;
}

// Fields follow ClipRecipe: name, seconds, loop, peak, layers. The name also becomes the WAV
// file's name. None of these loop, so a layer running past the clip's seconds would be cut off; in
// "select" the second tone starts at 0.1 and lasts 0.2, which just fills 0.3. Rendering scales the
// whole clip to its peak, so layer gains only set the balance within a clip.
std::vector<ClipRecipe> ClipBook::Effects() {
    const Wave Si = Wave::Sine, Tr = Wave::Triangle, Sq = Wave::Square, Sw = Wave::Saw;
    return {
        {"Click", 0.06f, false, 0.7f, {Tone(Si, 0, 0.06f, 1500, 1200, 1, 40)}},
        {"select", 0.3f, false, 0.8f, {Tone(Tr, 0, 0.12f, 880, 880, 1), Tone(Tr, 0.1f, 0.2f, 1320, 1320, 1, 8)}},
        {"pause", 0.32f, false, 0.8f, {Tone(Tr, 0, 0.14f, 660, 660, 1), Tone(Tr, 0.12f, 0.2f, 440, 440, 1, 6)}},
        {"result", 1.0f, false, 0.8f,
         {Tone(Sq, 0, 0.2f, Note(72), Note(72), 0.6f), Tone(Sq, 0.15f, 0.2f, Note(76), Note(76), 0.6f),
          Tone(Sq, 0.3f, 0.2f, Note(79), Note(79), 0.6f), Tone(Tr, 0.45f, 0.55f, Note(84), Note(84), 1, 3)}},
        {"dash", 0.3f, false, 0.7f, {Noise(0, 0.3f, 1, 0.15f), Tone(Si, 0, 0.3f, 300, 900, 0.3f)}},
        {"dead", 0.8f, false, 0.8f, {Tone(Sw, 0, 0.8f, 400, 80, 1), Vibrato(Tone(Si, 0, 0.8f, 200, 50, 0.5f), 6, 0.05f)}},
        {"monDead", 0.35f, false, 0.8f, {Tone(Sq, 0, 0.35f, 300, 60, 0.8f), Noise(0, 0.2f, 0.4f, 0.4f, 15)}},
        {"key", 0.35f, false, 0.7f, {Tone(Si, 0, 0.35f, 2000, 2000, 1, 10), Tone(Si, 0, 0.3f, 3000, 3000, 0.5f, 14)}},
        {"jewel", 0.45f, false, 0.7f,
         {Tone(Tr, 0, 0.15f, 1568, 1568, 1, 10), Tone(Tr, 0.1f, 0.15f, 2093, 2093, 1, 10),
          Tone(Tr, 0.2f, 0.25f, 2637, 2637, 1, 8)}},
        {"Archer", 0.25f, false, 0.8f, {Tone(Sw, 0, 0.25f, 220, 180, 0.8f, 18), Noise(0, 0.04f, 0.6f, 0.8f)}},
        {"treant", 0.4f, false, 0.8f, {Tone(Si, 0, 0.4f, 110, 70, 1, 8), Noise(0, 0.15f, 0.5f, 0.05f, 10)}},
        {"soul", 0.5f, false, 0.7f, {Vibrato(Tone(Si, 0, 0.5f, 660, 700, 1), 7, 0.03f), Tone(Si, 0, 0.5f, 990, 1050, 0.3f)}},
        {"soulSkill", 0.9f, false, 0.8f,
         {Tone(Si, 0, 0.9f, 330, 990, 0.8f), Tone(Si, 0, 0.9f, 415, 1247, 0.6f), Tone(Si, 0, 0.9f, 495, 1485, 0.5f)}},
        {"dark", 0.5f, false, 0.8f, {Vibrato(Tone(Sq, 0, 0.5f, 110, 100, 0.9f), 12, 0.08f)}},
        {"darkSkill", 1.0f, false, 0.9f, {Tone(Sw, 0, 1.0f, 200, 50, 0.9f), Noise(0, 1.0f, 0.6f, 0.08f)}},
        {"ice", 0.4f, false, 0.7f, {Tone(Tr, 0, 0.4f, 1200, 1800, 0.9f, 5), Noise(0, 0.3f, 0.2f, 0.95f, 12)}},
        {"iceSkill", 1.0f, false, 0.7f,
         {Vibrato(Tone(Si, 0, 1.0f, 1000, 1000, 0.6f), 9, 0.02f), Vibrato(Tone(Si, 0, 1.0f, 1250, 1250, 0.5f), 7, 0.02f),
          Vibrato(Tone(Si, 0, 1.0f, 1500, 1500, 0.4f), 5, 0.02f)}},
        {"BombSkill", 1.2f, false, 0.95f, {Noise(0, 1.2f, 1, 0.1f, 2.5f), Tone(Si, 0, 1.2f, 80, 30, 1, 2)}},
        {"barskill", 0.8f, false, 0.8f, {Vibrato(Tone(Sw, 0, 0.8f, 150, 300, 0.8f), 5, 0.25f), Noise(0, 0.8f, 0.3f, 0.2f)}},
        {"bomb", 0.6f, false, 0.95f, {Noise(0, 0.6f, 1, 0.2f, 6), Tone(Si, 0, 0.4f, 120, 40, 1, 8)}},
        {"meteo", 1.0f, false, 0.7f, {Tone(Si, 0, 1.0f, 1500, 300, 0.9f), Noise(0, 1.0f, 0.15f, 0.3f)}},
        {"meteoend", 0.7f, false, 0.95f, {Noise(0, 0.7f, 1, 0.12f, 5), Tone(Si, 0, 0.7f, 60, 30, 1, 4)}},
    };
}
