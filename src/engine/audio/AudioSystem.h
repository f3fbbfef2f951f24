#pragma once
// Owns the audio device (the null device until the window installs a real one) and advances it
// with unscaled time at the start of each frame.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/System.h"

namespace qm {

class AudioSystem : public System {
public:
    static constexpr int kOrder = -90;
    AudioSystem();
    ~AudioSystem() override;

    AudioDevice& device() { return *device_; }
    // Voices of the previous device stop and read as stopped.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    void FrameBegin() override;

private:
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace qm
