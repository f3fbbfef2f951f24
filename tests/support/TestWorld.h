#pragma once
// A fresh world per test, with its log captured.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace qm::test {

class WorldTest : public ::testing::Test {
protected:
    LogCapture log;
    World world;
};

}  // namespace qm::test
