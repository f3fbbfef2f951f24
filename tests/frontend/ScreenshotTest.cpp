/*
 * Runs the built program under Xvfb to draw a battle into a PNG, and compares that picture with
 * the same battle simulated inside the test. The simulation supplies world positions, the camera
 * turns them into pixels, and colour counts around those pixels show whether each thing was drawn.
 * The comparison holds only while both runs share scene, frame count, picture size and seed. The
 * other tests check exit codes and messages for bad arguments and for a start without a display.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "ProcessRun.h"
#include "actors/Actor.h"
#include "app/SceneStart.h"
#include "battle/ActorManager.h"
#include "engine/core/Random.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

constexpr int kWidth = 540, kHeight = 960;
// 12 s of battle: the first wave starts spawning 9 s in, so monsters are on their way.
constexpr int kFrames = 720;
// The random source's seed at program start: the headless replay draws the same numbers.
constexpr uint64_t kStartSeed = 0x5eed5eedULL;

// Holds a decoded image as rows of three bytes per pixel (red, green, blue), top row first. The
// pixels come from stb_image, so stbi_image_free releases them. At does no range check: callers
// keep x and y inside the picture, as Count does by clipping.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    const unsigned char* At(int x, int y) const { return pixels.get() + (static_cast<size_t>(y) * width + x) * 3; }
};

bool BrightCyan(const unsigned char* p) { return p[0] < 110 && p[1] > 185 && p[2] > 200; }
bool Bright(const unsigned char* p) { return p[0] > 190 && p[1] > 190 && p[2] > 190; }
// FIREBAT's body, lit or in shade; nothing else on the field is this red.
bool FirebatRed(const unsigned char* p) { return p[0] > 140 && p[1] < 110 && p[2] < 80 && p[0] > 2 * p[1]; }
// The goblin's and the other monsters' body greens are far brighter than the grass.
bool MonsterGreen(const unsigned char* p) { return p[1] > 130 && p[1] > p[0] + 30 && p[1] > p[2] + 60; }

// Counts pixels of a box (clipped to the picture) that pass `test`.
template <class F>
int Count(const Picture& pic, int x0, int y0, int x1, int y1, F test) {
    // x1 and y1 are exclusive, so a box from 10 to 12 covers two columns. A box that is empty,
    // reversed or wholly outside the picture counts 0.
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(pic.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(pic.width, x1); ++x) n += test(pic.At(x, y)) ? 1 : 0;
    return n;
}

class ScreenshotTest : public test::WorldTest {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so the tests use both strings
    // without checking them again.
    void SetUp() override {
        xvfb = test::XvfbPrefix();
        ASSERT_FALSE(xvfb.empty()) << "xvfb-run is not installed: the window tests cannot run (scripts/setup.sh installs xvfb and xauth)";
        binary = test::QuillmereBinary();
        ASSERT_FALSE(binary.empty()) << "quillmere is not built next to this test (build the whole tree, or set QUILLMERE_BIN)";
    }
    std::string xvfb, binary;
};

TEST_F(ScreenshotTest, TheBattleShowsTheCrystalTheHeroAMonsterAndTheHud) {
    const std::string out = ::testing::TempDir() + "quillmere_battle_shot.png";
    // A picture left by an earlier run would otherwise pass for this run's output if the program
    // wrote none.
    std::remove(out.c_str());
    const test::ProcessResult run = test::RunCommand(xvfb + test::Quote(binary) + " screenshot --scene 'SampleScene 1' --frames " +
                                                     std::to_string(kFrames) + " --size 540x960 --out " + test::Quote(out));
    ASSERT_TRUE(run.exited) << "the screenshot command crashed:\n" << run.output;
    ASSERT_EQ(run.code, 0) << run.output;

    Picture pic;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, which Picture::At depends
    // on; channels receives the file's own count.
    pic.pixels.reset(stbi_load(out.c_str(), &pic.width, &pic.height, &channels, 3));
    ASSERT_TRUE(pic.pixels) << "no PNG at " << out;
    ASSERT_EQ(pic.width, kWidth);
    ASSERT_EQ(pic.height, kHeight);

    // Neither blank nor uniform.
    std::set<int> colours;
    for (int y = 0; y < pic.height; y += 3)
        for (int x = 0; x < pic.width; x += 3) {
            const unsigned char* p = pic.At(x, y);
            // Packs the three bytes into one int so that equal colours fall together in the set:
            // 255, 128, 0 becomes 0xFF8000.
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 200u);

    // The same battle, headless, tells where everything must be.
    Screen::SetSize(kWidth, kHeight);
    // Seeding comes before the scene starts, so that numbers drawn during the start already belong
    // to the shared sequence.
    Random::Seed(kStartSeed);
    ASSERT_TRUE(StartScene(world, "SampleScene 1"));
    world.RunFrames(kFrames, 1.f / 60.f);
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    // Projects a world point and counts matching pixels twice, in a box around it and over the
    // whole picture. The second count must stay below 540 * 960 / 50 = 10368, or a hit near the
    // point would say little.
    auto expectAt = [&](const std::string& what, const Vec3& at, int half, int atLeast, auto test) {
        const Vec3 s = cam->WorldToScreenPoint(at);
        // Screen points count y upwards from the bottom while picture rows count down from the
        // top: a screen y of 700 is row 260.
        const int cx = static_cast<int>(s.x), cy = kHeight - static_cast<int>(s.y);
        const int near = Count(pic, cx - half, cy - half, cx + half, cy + half, test);
        const int everywhere = Count(pic, 0, 0, kWidth, kHeight, test);
        EXPECT_GE(near, atLeast) << what << " expected around (" << cx << ", " << cy << ")";
        EXPECT_LT(everywhere, kWidth * kHeight / 50) << what << ": its colour is all over, the check would prove nothing";
    };
    GameObject* crystal = world.FindObject("Intact");
    ASSERT_TRUE(crystal);
    // Half 14 makes a box of 28 by 28 = 784 pixels, of which a quarter, 196, must be cyan.
    expectAt("the crystal", crystal->transform().position(), 14, 28 * 28 / 4, BrightCyan);
    GameObject* hero = world.FindObject("FIREBAT");
    ASSERT_TRUE(hero && hero->activeInHierarchy());
    // Aims one unit above the object's position. The box is 24 by 24 = 576 pixels and 20 red ones
    // are enough, so a change of pose does not fail the check easily.
    expectAt("FIREBAT", hero->transform().position() + Vec3(0, 1, 0), 12, 20, FirebatRed);
    const ActorManager* manager = ActorManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_FALSE(manager->_monster.empty()) << "wave 1 has begun: a monster is on the field";
    const Actor* monster = manager->_monster.front().Get();
    ASSERT_TRUE(monster);
    expectAt(monster->gameObject().name, monster->transform().position() + Vec3(0, 0.8f, 0), 12, 6, MonsterGreen);

    GameObject* text = world.FindObject("Label");
    ASSERT_TRUE(text);
    const Rect r = text->GetComponent<RectTransform>()->rect();
    const UiSystem& ui = world.GetSystem<UiSystem>();
    // Canvas y grows upwards, so the top edge is r.y + r.h. With the corners swapped, Count would
    // get a reversed box and return 0.
    const Vec2 tl = ui.CanvasToWindow({r.x, r.y + r.h});
    const Vec2 br = ui.CanvasToWindow({r.x + r.w, r.y});
    const int textPixels = Count(pic, static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x), static_cast<int>(br.y), Bright);
    EXPECT_GT(textPixels, 100) << "no text drawn on the HUD's skill button";
}

TEST_F(ScreenshotTest, BadArgumentsAndUnknownScenesFailWithAMessage) {
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    // Under the test's own temporary folder: none of these may write, but a fault would.
    const std::string out = test::Quote(::testing::TempDir() + "bad_arguments_shot.png");
    // Malformed options must end with 2 and a scene that does not load with 1, so a caller can
    // tell the two apart.
    const Case cases[] = {
        {"screenshot --scene 'SampleScene 1' --size 12x --out " + out, 2, "--size must look like"},
        {"screenshot --scene 'SampleScene 1' --frames 0 --out " + out, 2, "--frames must be at least 1"},
        {"screenshot --scene NoSuchScene --frames 1 --out " + out, 1, "did not load"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult r = test::RunCommand(xvfb + test::Quote(binary) + " " + c.args);
        EXPECT_TRUE(r.exited) << c.args << " crashed:\n" << r.output;
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(ScreenshotTest, WithoutADisplayTheGameSaysSoAndExitsNonZero) {
    // Runs without the Xvfb prefix and with both display variables removed, so the result is the
    // same when the tests are started from a desktop. SDL_VIDEODRIVER goes too, since a driver
    // named there could do without a display.
    const test::ProcessResult r =
        test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER AUDIODEV=/dev/null " + test::Quote(binary));
    EXPECT_TRUE(r.exited) << "crashed:\n" << r.output;
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace qm
