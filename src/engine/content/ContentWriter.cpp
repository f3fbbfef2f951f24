/*
 * Turns live objects back into content JSON by walking each tree from the top down with one
 * JsonWriter. The same visit functions that read fields also write them here, so both directions
 * share one list of fields. The function given to the writer turns an object reference into a
 * path, in the form that ContentBuilder::Resolve reads back.
 */
#include "engine/content/ContentWriter.h"

#include <optional>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/content/internal/JsonWriter.h"
#include "engine/content/ObjectFields.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace qm {
using nlohmann::json;

namespace {

// Names from `top` (excluded) down to `o`; empty when `o` is not under `top`.
std::optional<std::string> PathBelow(const GameObject& top, const GameObject& o) {
    // Climbs from `o` and puts each name in front: for Hand under Arm under `top`, "Hand" becomes
    // "Arm/Hand". `top` itself gives an empty path, which differs from no path at all.
    std::string path;
    for (const GameObject* g = &o; g; g = g->parent()) {
        if (g == &top) return path;
        path = path.empty() ? g->name : g->name + "/" + path;
    }
    return std::nullopt;
}

json WriteObject(GameObject& object, JsonWriter& writer) {
    json out = json::object();
    writer.Begin(out);
    ObjectFields::Visit(writer, object);
    // Closed before the components and children begin theirs, so one writer serves the whole tree,
    // one JSON object at a time.
    writer.End();
    json components = json::array();
    for (const auto& c : object.components()) {
        const std::string_view type = TypeNameOf(*c);
        if (type.empty()) {
            Log::Warning("An unregistered component on '" + object.name + "' is not written");
            continue;
        }
        json entry = json::object();
        writer.Begin(entry);
        c->visit(writer);
        writer.End();
        // These two keys belong to the loader, even over fields of the same names.
        entry["type"] = std::string(type);
        // Only a disabled component gets the key; the builder leaves the enabled state alone when
        // the key is absent.
        if (c->enabled()) entry.erase("enabled");
        else entry["enabled"] = false;
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);
    json children = json::array();
    for (const auto& child : object.children())
        if (!(child->hideFlags & kDontSave)) children.push_back(WriteObject(*child, writer));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

// Indented, so a saved file reads well in a diff.
constexpr int kIndent = 2;

}  // namespace

std::string ContentWriter::WriteTemplate(GameObject& root) {
    JsonWriter writer([&root](const GameObject& o) -> std::optional<std::string> {
        std::optional<std::string> path = PathBelow(root, o);
        // The root is written as "." because the builder resolves an empty path to nothing.
        if (path && path->empty()) return ".";
        return path;
    });
    return WriteObject(root, writer).dump(kIndent);
}

std::string ContentWriter::WriteScene(const Scene& scene) {
    JsonWriter writer([&scene](const GameObject& o) -> std::optional<std::string> {
        // An object of another scene, or of none, has no path in this file.
        if (o.scene() != &scene) return std::nullopt;
        const GameObject* top = &o;
        while (top->parent()) top = top->parent();
        std::optional<std::string> below = PathBelow(*top, o);
        // `top` is `o` or one of its ancestors, so `below` has a value here. Scene paths start
        // with the root's name: Gate under Arena gives "Arena/Gate".
        return below->empty() ? top->name : top->name + "/" + *below;
    });
    json objects = json::array();
    for (const auto& root : scene.roots())
        if (!(root->hideFlags & kDontSave)) objects.push_back(WriteObject(*root, writer));
    return json{{"objects", std::move(objects)}}.dump(kIndent);
}

}  // namespace qm
