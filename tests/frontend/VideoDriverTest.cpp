/*
 * Feeds VideoDriver::Choose a table of display settings and checks the driver it picks. The
 * settings reach it through the process environment, so each case writes the variables first, and
 * a guard object puts the old ones back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "frontend/VideoDriver.h"

namespace qm {
namespace {

// Sets the display variables for one case and puts the old values back afterwards.
class DisplayEnv {
public:
    DisplayEnv() {
        for (const char* name : kNames) saved_[Index(name)] = Get(name);
    }
    ~DisplayEnv() {
        for (const char* name : kNames) Set(name, saved_[Index(name)]);
    }
    // nullopt removes the variable while an empty string leaves it set to nothing; the last case
    // of the table needs that difference.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }

private:
    static constexpr const char* kNames[3] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    static int Index(const char* name) {
        for (int i = 0; i < 3; ++i)
            if (std::string(kNames[i]) == name) return i;
        // The calls here pass names taken from kNames, so the loop finds them and this value is
        // not used.
        return 0;
    }
    static std::optional<std::string> Get(const char* name) {
        // The text is copied at once, because a later setenv may invalidate getenv's pointer.
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::optional<std::string> saved_[3];
};

struct DriverCase {
    std::optional<std::string> forced, display, wayland;
    std::optional<std::string> expected;
};

TEST(VideoDriverTest, ChoosesExplicitlyAndNeverFallsBackToOffscreen) {
    const DriverCase cases[] = {
        {std::nullopt, ":99", std::nullopt, "x11"},
        {std::nullopt, std::nullopt, "wayland-0", "wayland"},
        {std::nullopt, ":0", "wayland-0", "x11"},
        {"offscreen", ":0", std::nullopt, "offscreen"},  // asked for by name: honoured
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "", "", std::nullopt},  // set but empty counts as unset
    };
    // Must exist before the first Set, or it would save a case's values as the old ones.
    DisplayEnv restore;
    for (const DriverCase& c : cases) {
        DisplayEnv::Set("SDL_VIDEODRIVER", c.forced);
        DisplayEnv::Set("DISPLAY", c.display);
        DisplayEnv::Set("WAYLAND_DISPLAY", c.wayland);
        const VideoDriverChoice choice = VideoDriver::Choose();
        // An expected nullopt means that no driver may be chosen; a reason is required either way.
        EXPECT_EQ(choice.driver, c.expected) << choice.reason;
        EXPECT_FALSE(choice.reason.empty());
    }
}

}  // namespace
}  // namespace qm
