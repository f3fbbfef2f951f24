#pragma once
// A hash of the shipped content folder (every file's path under it and its bytes, in path
// order): a replay is refused when the spec tables, templates or scenes it was recorded with
// have changed.
#include <cstdint>

uint64_t ContentHash();
