#pragma once
// A named virtual button ("Fire1") bound to key names. Held while any bound key is held; pressed
// and released report the frame on which that happened (a tap inside one frame counts as both).
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class InputButton {
public:
    InputButton(std::string name, std::vector<std::string> keys)
        : name_(std::move(name)), keys_(std::move(keys)) {}

    const std::string& name() const { return name_; }
    const std::vector<std::string>& keys() const { return keys_; }
    bool Binds(std::string_view key) const;

    bool held = false;
    long long pressedFrame = -1;
    long long releasedFrame = -1;
    // The frame a reader took this frame's press for itself (UI shortcuts: one click per press).
    long long takenFrame = -1;

private:
    std::string name_;
    std::vector<std::string> keys_;
};

// Key names compare without regard to case ("left ctrl" is "Left Ctrl").
bool SameKey(std::string_view a, std::string_view b);

}  // namespace qm
