#pragma once
// The templates of the running game, by name. Templates are scene objects outside every scene:
// never active, their hooks never run; World::Instantiate copies them into a scene.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"

namespace qm {

class TemplateLibrary {
public:
    TemplateLibrary();
    ~TemplateLibrary();

    // A new empty template (replacing one of the same name). Build it with AddChild and
    // AddComponent like a scene object.
    GameObject& Create(const std::string& name);
    // Takes a finished tree as a template (every object in it is marked a template).
    GameObject& Adopt(std::unique_ptr<GameObject> root);
    GameObject& AddChild(GameObject& parent, const std::string& name);
    GameObject* Find(std::string_view name) const;
    bool Remove(std::string_view name);
    size_t Count() const { return templates_.size(); }

    static void MarkTemplate(GameObject& root);

private:
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
};

}  // namespace qm
