#pragma once
// An offscreen colour and depth buffer of a chosen size: screenshots and benchmarks render here,
// so their size does not depend on the window manager.
#include <cstdint>
#include <vector>

namespace qm {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool Create(int width, int height);  // false when the framebuffer is incomplete
    void Bind() const;
    static void BindWindow();
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA rows top first, as image files expect.
    void ReadPixels(std::vector<uint8_t>& rgba) const;

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace qm
