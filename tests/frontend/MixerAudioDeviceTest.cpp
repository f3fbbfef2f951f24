#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "frontend/audio/MixerAudioDevice.h"

namespace {

// Runs `f` with the process's stderr going to a file, and returns what was written.
template <class F>
std::string CaptureStderr(F f) {
    // A file of its own: two runs of the suite at once must not write into each other's.
    std::string file = ::testing::TempDir() + "mixer_stderr_XXXXXX";
    const int fd = mkstemp(file.data());
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* out = fdopen(fd, "w");
    dup2(fileno(out), 2);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(out);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(file.c_str());
    return text.str();
}

TEST(MixerAudioDeviceTest, WithoutASoundCardTheGameSaysSoInOneLineAndPlaysOnTheDummyDriver) {
    // As a player's machine without a sound card: SDL picks its driver itself and ALSA's device
    // cannot open.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string savedDriver = driver ? driver : "";
    unsetenv("SDL_AUDIODRIVER");
    setenv("AUDIODEV", "/dev/null", 1);
    qm::LogCapture log;
    std::string name;
    bool open = false;
    const std::string err = CaptureStderr([&] {
        qm::MixerAudioDevice device;
        name = device.Name();
        open = device.IsOpen();
    });
    if (driver) setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    unsetenv("AUDIODEV");
    if (name != "SDL2_mixer/dummy") GTEST_SKIP() << "a sound device opened here (" << name << ")";
    EXPECT_TRUE(open);
    int lines = 0;
    for (char c : err) lines += c == '\n';
    EXPECT_EQ(lines, 1) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_NE(err.find("no sound device"), std::string::npos) << err;
    EXPECT_EQ(log.Count(qm::LogLevel::Warning), 1);
}

}  // namespace
