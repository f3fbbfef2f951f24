#pragma once
// Controllers by name, loaded once from content/animation/<name>.json and shared. A name that
// failed to load is reported once and stays empty.
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace qm {

class AnimatorControllerLibrary {
public:
    // Null (with an error logged the first time) when the file is missing or invalid.
    static std::shared_ptr<const AnimatorController> Get(std::string_view name);
    // Puts a controller under `name` from JSON text (tools and tests); false when invalid.
    static bool Register(std::string_view name, std::string_view json);
    // Forgets everything loaded, so files are read again.
    static void Clear();
};

}  // namespace qm
