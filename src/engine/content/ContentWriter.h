#pragma once
// Writes templates and scenes in the content format (JSON text, indented by two), so tools can
// save what they change.
// Template instances are written out in full; objects marked kDontSave are left out, and so
// are unregistered components (with a warning).
#include <string>

namespace qm {

class GameObject;
class Scene;

class ContentWriter {
public:
    // A template file: `root` and everything under it; references are paths from `root`.
    static std::string WriteTemplate(GameObject& root);
    // A scene file: every root object of the scene.
    static std::string WriteScene(const Scene& scene);
};

}  // namespace qm
