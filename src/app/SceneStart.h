#pragma once
// Puts a named content scene into a fresh world for the window commands. False (and a message on
// stderr) when the scene does not load.
#include <string>

namespace qm {
class World;
}

bool StartScene(qm::World& world, const std::string& name);
