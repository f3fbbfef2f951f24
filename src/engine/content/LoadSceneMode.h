#pragma once

namespace qm {

// Single: the loaded scene replaces every scene but the persistent one and becomes active.
// Additive: the loaded scene joins those already loaded; the active scene stays.
enum class LoadSceneMode { Single, Additive };

}  // namespace qm
