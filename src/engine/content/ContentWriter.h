#pragma once
// Writes templates and scenes in the content format, so tools can save what they change.
// Template instances are written out in full; objects marked kDontSave are left out, and so
// are unregistered components (with a warning).
#include <nlohmann/json.hpp>

namespace qm {

class GameObject;
class JsonWriter;
class Scene;

class ContentWriter {
public:
    // A template file: `root` and everything under it; references are paths from `root`.
    static nlohmann::json WriteTemplate(GameObject& root);
    // A scene file: every root object of the scene.
    static nlohmann::json WriteScene(const Scene& scene);

private:
    static nlohmann::json WriteObject(GameObject& object, JsonWriter& writer);
};

}  // namespace qm
