#pragma once

namespace qm {

// None: free cursor. Locked: held at the window's centre. Confined: kept inside the window.
enum class CursorLockMode { None, Locked, Confined };

}  // namespace qm
