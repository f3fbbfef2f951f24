#pragma once
// Puts a named content scene into a fresh world for the window commands. Until the start scene
// and the lobby exist it also does their part for the battle: the persistent spec and save
// managers, and the hero records the lobby hands over (built from the save). False (and a
// message on stderr) when the scene does not load.
#include <string>

namespace qm {
class World;
}

bool StartScene(qm::World& world, const std::string& name);
