#pragma once
// The size of the screen in pixels. The window sets it from its drawable size; headless runs keep
// the portrait default, so screen-space placement (HP bars, damage numbers) is the same in tests.
namespace qm {

class Screen {
public:
    static int width();
    static int height();
    static float dpiScale();
    static void SetSize(int width, int height, float dpiScale = 1.f);
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

}  // namespace qm
