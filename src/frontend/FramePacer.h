#pragma once
// Caps the window's frame rate: software GL (and drivers that ignore the swap interval) would
// otherwise render hundreds of frames a second at full CPU, which a phone game must not. Each
// frame has a deadline one period after the last; a frame that ran late starts a new schedule
// rather than rushing to catch up. Pure arithmetic on a clock in seconds, so it is testable.
namespace qm {

class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = 60.0) : period_(1.0 / framesPerSecond) {}

    // Seconds to wait before presenting the frame that ends at `now` (0 when already due).
    double WaitFor(double now);

private:
    double period_;
    double deadline_ = -1.0;
};

}  // namespace qm
